#pragma once

#include "RegKeys.h"

#include <QSet>
#include <QString>

#include <cstdint>

class CRegistry;

/** What the first-run dialog is given and gives back. */
struct SFirstRunData
{
    QString strName;
    QString strRealName;
    QString strSharedDir;
    int16_t nNetConfigured = 0;
};

/**
 * Every global setting of the program, as read from the root key of the registry, with
 * the members derived from them. The main window is a CSettings; notes and dialogs read
 * and write these members through it.
 *
 * The first-run dialog and message boxes are reached through virtual operations so that
 * the rules can run without windows.
 */
class CSettings
{
public:
    explicit CSettings(CRegistry& registry);
    virtual ~CSettings() = default;

    /** Creates or opens the five keys in order; false at the first that fails. */
    bool OpenKeys();

    /** Reads the settings in their fixed order; may run the first-run dialog. */
    void LoadSettings();
    /** Reads "Style" and "Color", the default background of new notes. */
    void LoadBackgroundDefaults();
    /** Writes the own [Users] entry into USERS.INI of the shared directory when it differs. */
    void PublishOwnUser();

    /** True when a personal code is stored. */
    bool HasPersonalCode() const { return !m_strYourCode.isEmpty(); }
    /** True when typed is the stored personal code (false when none is stored). */
    bool CheckPersonalCode(const QString& typed) const;
    /** Stores typed as the personal code (as a password hash); empty clears it. */
    bool SetPersonalCode(const QString& typed);
    /** Removes the stored personal code. */
    bool ClearPersonalCode();

    CRegistry& Registry() const { return m_registry; }

    // Settings, named after their registry values.
    int32_t m_bNotifyOn = 0;
    QString m_strNotePath;
    int16_t m_nCommMode = 0;
    QString m_strSharedDir;
    QString m_strYourName;
    QString m_strYourRealName;
    /** The stored password hash of the personal code; empty when the user has none. */
    QString m_strYourCode;
    int32_t m_nReceiveNotesInConfidential = 0;
    uint32_t m_dwDoubleClickSpeed = 400;
    int16_t m_nRefreshPeriod = 3000;
    int16_t m_nRepeatAlarmTime = 0;
    int32_t m_nAlarmType = 0;
    QString m_strAlarmWaveFile;
    int32_t m_nReceiveAlarmType = -1;
    QString m_strReceiveWaveFile;
    int32_t m_bKeepLocalCopy = 1;
    int32_t m_bNotifyWhenDisplayed = 1;
    int32_t m_bNotifyWhenRead = 0;
    int32_t m_bSendWithBackground = 0;
    int32_t m_bConfidentialNote = 0;
    int16_t m_nTmpTime = -1;
    int32_t m_bAttractionOn = 1;
    int16_t m_nXAttrac = 75;
    int16_t m_nYAttrac = 20;
    int16_t m_nAddNoteMethode = 1;
    int32_t m_bAddIconOnTop = 1;
    int32_t m_bSaveIconPos = 0;
    int32_t m_nIconPosLeft = -100;
    int32_t m_nIconPosTop = -100;
    int32_t m_bDisplayNbNotes = 1;
    int16_t m_nStyle = 1;
    uint32_t m_crColor = 8454143;

    // Derived at load.
    QString m_strUserIni;
    QString m_strUsersIni;
    int32_t m_bFirstRun = 0;

    /** Note numbers given out in this run, never given twice even when the counter
     * could not be written back. */
    QSet<int16_t> m_aGivenIds;

protected:
    /** Runs the first-run dialog modally with data pre-filled; true when it ends with OK. */
    virtual bool RunFirstRunDialog(SFirstRunData& data) = 0;
    /** Shows a message box; flags are the MB_ values of platform/MessageFlags.h. */
    virtual int ShowMessage(const QString& text, unsigned flags) = 0;
    /** Hook for the notification list, which shows or hides itself from "NotifyOn". */
    virtual void ApplyNotifyOn() {}

private:
    uint32_t ReadDword(const QString& name, uint32_t def) const;
    QString ReadText(const QString& name, const QString& def, int bufferSize = 1024) const;

    CRegistry& m_registry;
};
