#pragma once

#include "DlgSingle.h"

#include <QString>

#include <cstdint>

class CSettings;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

/**
 * "Your configuration": who the user is to the others (short name, real name, personal
 * code, notes received locked), how the program communicates (not at all, or through a
 * shared folder looked at one of three rates) and how an arriving note is announced
 * (nothing, a beep or a wave file). OK writes the settings to the registry; the caller
 * reloads them. Only one can be open at a time.
 *
 * The personal code is kept only as a hash, so it cannot be shown: while one is stored the
 * code field shows a mask of eight characters. A field left untouched keeps the stored
 * code; any edit replaces the mask by what the user typed, and a field the user emptied
 * removes the code.
 */
class CDlgReceiveConfig : public CDlgSingle
{
    Q_OBJECT
public:
    /** settings holds the registry and the in-memory settings written on OK. */
    explicit CDlgReceiveConfig(CSettings& settings, QWidget* parent = nullptr);

    /** 0 no communications, 1 shared folder; -1 while the stored mode is neither. */
    int16_t m_nCommMode = -1;
    /** 0 low, 1 medium, 2 high. */
    int16_t m_nRefreshRate = 2;
    /** The wave file that Test plays and that OK compares with the setting. */
    QString m_strReceiveWavePath;
    /** -1 none, 0 beep, 1 wave file. */
    int16_t m_nReceiveAlarmType = -1;

    /** 1 while an accepted configuration dialog is open, program-wide. */
    static int32_t& s_bOpen;
    /** The short name shown when the dialog was last opened; empty at program start. */
    static QString s_strPreviousName;

    static constexpr int kMaxName = 8;
    static constexpr int kMaxRealName = 50;
    static constexpr int kMaxCode = 8;
    static constexpr int kMaxPath = 255;

    /** OK: checks the fields and writes the settings; a refused field keeps it open. */
    void accept() override;
    void reject() override;

private:
    void OnInitDialog() override;
    void SetWaveControlsEnabled(bool enabled);
    void OnBrowseFolder();
    void OnBrowseWave();
    void OnTest();
    /** The shared folder as the field gives it, as it would be stored. */
    QString SharedDirTyped() const;
    /** Tells the user when the user list does not hold the name just published. */
    void TellUnpublishedName(const QString& name, const QString& realName);
    bool eventFilter(QObject* watched, QEvent* event) override;
    /** Clears the code field's mask, leaving an empty field for the new code. */
    void DropCodeMask();
    QString ReadText(const QString& name, const QString& def) const;
    void WriteText(const QString& name, const QString& value);
    void WriteDword(const QString& name, uint32_t value);

    CSettings& m_settings;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pRealName = nullptr;
    QLineEdit* m_pCode = nullptr;
    QCheckBox* m_pConfidential = nullptr;
    QRadioButton* m_pNoComm = nullptr;
    QRadioButton* m_pSharedComm = nullptr;
    QLineEdit* m_pSharedDir = nullptr;
    QPushButton* m_pBrowseFolder = nullptr;
    QRadioButton* m_pHigh = nullptr;
    QRadioButton* m_pMedium = nullptr;
    QRadioButton* m_pLow = nullptr;
    QRadioButton* m_pAlarmNone = nullptr;
    QRadioButton* m_pAlarmBeep = nullptr;
    QRadioButton* m_pAlarmWave = nullptr;
    QGroupBox* m_pWaveGroup = nullptr;
    QLabel* m_pWaveLabel = nullptr;
    QLineEdit* m_pWaveFile = nullptr;
    QPushButton* m_pBrowseWave = nullptr;
    QPushButton* m_pTest = nullptr;
    QButtonGroup* m_pCommGroup = nullptr;
    QButtonGroup* m_pRateGroup = nullptr;
    QButtonGroup* m_pAlarmGroup = nullptr;
    /** True while the code field shows the mask of a stored code, untouched. */
    bool m_bCodeMasked = false;
    /** True once the user edited the code field. */
    bool m_bCodeEdited = false;
};
