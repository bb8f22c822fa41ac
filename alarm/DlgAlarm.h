#pragma once

#include "alarm/DateTime.h"
#include "dialogs/DlgSingle.h"

#include <QString>

#include <cstdint>

class CSettings;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

/**
 * "Alarm settings": one note's alarm (on or off, its date and time, typed or chosen from
 * presets, and whether it also rings at the end of the session), together with three
 * options shared by all notes and kept in the settings: repetition and its minutes, and
 * beep or wave file with the file's path.
 *
 * The caller sets m_bAlarmOn, m_dtAlarm, m_bWindowsEndRing and m_bWindowsStartRing, runs
 * the dialog, and copies them back only when it ends with OK. The shared options are
 * written to the registry by the dialog itself. Only one can be open at a time in the
 * whole program; a second one is refused with a message and ends as cancelled.
 */
class CDlgAlarm : public CDlgSingle
{
    Q_OBJECT
public:
    /** settings holds the shared options and the registry they are written to. */
    explicit CDlgAlarm(CSettings& settings, QWidget* parent = nullptr);

    /** OK: stores the options and the note's values; a refused field keeps it open. */
    void accept() override;

    /** 0 until the end of initialisation: edits made before have no side effect. */
    int32_t m_bInitialised = 0;
    /** In: the note's alarm is on; out: "&Alarm ON". */
    int32_t m_bAlarmOn = 0;
    /** 0 beep, 1 wave file. */
    int16_t m_nAlarmStyle = 0;
    /** In: the note's alarm moment (may be invalid); out: the moment typed or chosen. */
    CDateTime m_dtAlarm;
    /** The wave file that Test plays and that OK compares with the setting. */
    QString m_strWavePath;
    /** In/out: also ring at the end of the session. */
    int32_t m_bWindowsEndRing = 0;
    /** In/out: also ring when the session starts (offered disabled; passed through). */
    int32_t m_bWindowsStartRing = 0;

    /** 1 while an accepted alarm dialog is open, program-wide. */
    static int32_t& s_bOpen;

private:
    void OnInitDialog() override;
    void OnMomentTyped();
    void OnDatePreset(int item);
    void OnTimePreset(int item);
    void SetWaveControlsEnabled(bool enabled);
    void OnBrowse();
    void OnTest();
    /** A field refused at OK: its message, the alarm switched off, the field focused. */
    void RefuseMoment(int stringId, QLineEdit* field);

    CSettings& m_settings;
    QCheckBox* m_pAlarmOn = nullptr;
    QCheckBox* m_pWindowsEnd = nullptr;
    QCheckBox* m_pWindowsStart = nullptr;
    QLineEdit* m_pDate = nullptr;
    QComboBox* m_pDatePresets = nullptr;
    QLineEdit* m_pTime = nullptr;
    QComboBox* m_pTimePresets = nullptr;
    QCheckBox* m_pRepeat = nullptr;
    QLineEdit* m_pRepeatTime = nullptr;
    QRadioButton* m_pBeep = nullptr;
    QRadioButton* m_pWave = nullptr;
    QGroupBox* m_pWaveGroup = nullptr;
    QLabel* m_pWaveLabel = nullptr;
    QLineEdit* m_pWavePath = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QPushButton* m_pTest = nullptr;
};
