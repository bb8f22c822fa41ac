/*
 * Lets the user edit one note's alarm together with the repeat time and sound that apply to all
 * notes. The constructor builds and connects the controls, OnInitDialog fills them from the
 * members and m_settings, and accept reads them back, checks them and writes the general options
 * to the registry. Typing and the presets change m_dtAlarm or m_bAlarmOn at once, so these members
 * can differ from the values given even after a cancel. The text fields have the last word on the
 * moment, because accept parses both again.
 */
#include "DlgAlarm.h"

#include "common/StringTable.h"
#include "dialogs/DlgControls.h"
#include "dialogs/OpenDialogs.h"
#include "platform/FileDialogs.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/Sound.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 6;
// Ten characters hold a full date in the default pattern, such as 31/12/2024.
constexpr int kMomentLength = 10;
constexpr int kMomentReadLength = 28;
// Two characters let 10 to 99 be typed; accept refuses them by the range below.
constexpr int kRepeatLength = 2;
constexpr int kWavePathLength = 255;
constexpr int kMinRepeat = 1;
constexpr int kMaxRepeat = 6;

// Offsets of the date presets after "Today", in seconds; a month is 30 days.
constexpr int64_t kDateOffsets[] = {0, 86400, 172800, 604800, 2592000};
// The time presets: "Now", in one and two hours, then fixed hours of today.
constexpr int64_t kTimeOffsets[] = {0, 3600, 7200};
// OnTimePreset continues its index from kTimeOffsets into this table, so the order and number of
// entries in both must match the items of the time list.
constexpr int kTimeHours[] = {8, 9, 10, 12, 14, 16, 18};

// With a buddy set, Qt sends the focus to that widget when the label's & letter is pressed. The
// buddy has to exist before its label is made.
QLabel* Buddy(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

/** The text's leading decimal digits; none gives 0. */
int LeadingDigits(const QString& text)
{
    // Stops at the first other character: "5a" gives 5 and "a5" gives 0. The sum is not guarded
    // against overflow; the repeat field keeps it at 99 or below by its two-character limit.
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

/** The present, moved by offset seconds through the count of seconds. */
CDateTime PresentPlus(int64_t offset)
{
    // Going through the count carries the ends of days, months and years: noon on 31 January plus
    // 86400 becomes 1 February. Adding to the fields directly would leave a day 32.
    CDateTime moment;
    moment.SetNow();
    if (offset != 0) {
        int64_t seconds = 0;
        if (moment.GetSeconds(&seconds))
            moment.SetFromSeconds(seconds + offset);
    }
    return moment;
}

} // namespace

// A reference, so the base class works on the very flag that COpenDialogs hands out and not on a
// copy.
int32_t& CDlgAlarm::s_bOpen = COpenDialogs::Flag(COpenDialogs::Alarm);

CDlgAlarm::CDlgAlarm(CSettings& settings, QWidget* parent)
    : CDlgSingle(s_bOpen, parent), m_settings(settings)
{
    setWindowTitle(tr("Alarm settings"));
    setObjectName(QStringLiteral("110"));

    // The controls are made without a parent. The layouts give them one when they are attached to
    // the dialog, and Qt then deletes them with it.
    m_pAlarmOn = Named(new QCheckBox(tr("&Alarm ON")), "1038");
    // The desktop session takes the place of the system's start and end.
    m_pWindowsEnd = Named(new QCheckBox(tr("at the &end of the session")), "1065");
    m_pWindowsStart = Named(new QCheckBox(tr("when the session starts")), "1066");
    // The user cannot change this box, so accept reads back the state that OnInitDialog gave it.
    m_pWindowsStart->setEnabled(false);
    auto* special = new QGroupBox(tr("  Special : also ring...  "));
    auto* specialLayout = new QVBoxLayout(special);
    specialLayout->addWidget(m_pWindowsEnd);
    specialLayout->addWidget(m_pWindowsStart);

    m_pDate = Named(new QLineEdit, "1031");
    m_pTime = Named(new QLineEdit, "1032");
    m_pDatePresets = Named(new QComboBox, "1041");
    // The items follow kDateOffsets one for one, since OnDatePreset uses the item's index in that
    // table.
    m_pDatePresets->addItems(
        {tr("Today"), tr("Tomorrow"), tr("Day after tomorrow"), tr("In a week"), tr("In a month")});
    m_pTimePresets = Named(new QComboBox, "1042");
    // Three offsets and seven fixed hours take items 0 to 9; the two empty ones at the end, 10 and
    // 11, match no entry and do nothing.
    m_pTimePresets->addItems({tr("Now"), tr("In 1 hour"), tr("In 2 hours"), tr("At 8 o'clock am"),
                              tr("At 9 o'clock am"), tr("At 10 o'clock am"), tr("At midday"),
                              tr("At 2 o'clock pm"), tr("At 4 o'clock pm"), tr("At 6 o'clock pm"),
                              QString(), QString()});
    auto* moment = new QGroupBox(tr("  Time definition :  "));
    auto* momentGrid = new QGridLayout(moment);
    momentGrid->addWidget(Buddy(tr("&Date :"), m_pDate), 0, 0);
    momentGrid->addWidget(m_pDate, 0, 1);
    momentGrid->addWidget(Buddy(tr("Set at :"), m_pDatePresets), 0, 2);
    momentGrid->addWidget(m_pDatePresets, 0, 3);
    momentGrid->addWidget(Buddy(tr("&Time :"), m_pTime), 1, 0);
    momentGrid->addWidget(m_pTime, 1, 1);
    momentGrid->addWidget(Buddy(tr("Set at :"), m_pTimePresets), 1, 2);
    momentGrid->addWidget(m_pTimePresets, 1, 3);

    m_pRepeat = Named(new QCheckBox(tr("&Repeat alarm")), "1043");
    m_pRepeatTime = Named(new QLineEdit, "1044");
    m_pRepeatTime->setMaximumWidth(40);
    auto* options = new QGroupBox(tr("  Options (general for all notes) :  "));
    auto* optionsLayout = new QHBoxLayout(options);
    optionsLayout->addWidget(m_pRepeat);
    optionsLayout->addStretch(1);
    optionsLayout->addWidget(Buddy(tr("Time in &mn between repeat :"), m_pRepeatTime));
    optionsLayout->addWidget(m_pRepeatTime);

    m_pBeep = Named(new QRadioButton(tr("&Beep")), "1033");
    m_pWave = Named(new QRadioButton(tr("&Wave file :")), "1034");
    m_pWavePath = Named(new QLineEdit, "1035");
    m_pBrowse = MakeButton("1036", QStringLiteral("..."));
    m_pTest = MakeButton("1037", tr("&Test"));
    m_pWaveLabel = Named(Buddy(tr("&File :"), m_pWavePath), "5001");
    m_pWaveGroup = Named(new QGroupBox(tr("  Wave settings :  ")), "5000");
    auto* waveLayout = new QHBoxLayout(m_pWaveGroup);
    waveLayout->addWidget(m_pWaveLabel);
    waveLayout->addWidget(m_pWavePath, 1);
    waveLayout->addWidget(m_pBrowse);
    waveLayout->addWidget(m_pTest);
    auto* style = new QGroupBox(tr("  Alarm style :  "));
    // Both radio buttons become children of this group through its layout, and sharing a parent is
    // what makes Qt uncheck one when the other is checked.
    auto* styleLayout = new QVBoxLayout(style);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(m_pBeep);
    styleRow->addWidget(m_pWave);
    styleRow->addStretch(1);
    styleLayout->addLayout(styleRow);
    styleLayout->addWidget(m_pWaveGroup);

    auto* ok = MakeButton("1", tr("&OK"));
    ok->setDefault(true);
    auto* cancel = MakeButton("2", tr("&Cancel"));
    auto* help = MakeButton("1057", tr("&Help"));

    auto* top = new QHBoxLayout;
    top->addWidget(m_pAlarmOn);
    top->addWidget(special, 1);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addWidget(moment);
    body->addWidget(options);
    body->addWidget(style);
    auto* layout = new QHBoxLayout(this);
    // This brings the groups into the dialog's window. It has to come before the tab order is set,
    // as Qt orders only widgets of the same window.
    layout->addLayout(body, 1);
    layout->addLayout(MakeButtonColumn({ok, cancel, help}));

    // From the path to its buttons, whatever the layout's order.
    setTabOrder(m_pWavePath, m_pBrowse);
    setTabOrder(m_pBrowse, m_pTest);

    // textChanged also comes from setText, so a preset that alters the text turns the alarm on
    // just as typing does. OnInitDialog blocks this with m_bInitialised while it fills the fields.
    connect(m_pDate, &QLineEdit::textChanged, this, &CDlgAlarm::OnMomentTyped);
    connect(m_pTime, &QLineEdit::textChanged, this, &CDlgAlarm::OnMomentTyped);
    // activated comes only from the user's choice, so the handlers can set the list back to -1
    // without being called again.
    connect(m_pDatePresets, &QComboBox::activated, this, &CDlgAlarm::OnDatePreset);
    connect(m_pTimePresets, &QComboBox::activated, this, &CDlgAlarm::OnTimePreset);
    // clicked is not sent by setChecked, which is why OnInitDialog has to enable or disable the
    // wave controls itself.
    connect(m_pBeep, &QRadioButton::clicked, this, [this] { SetWaveControlsEnabled(false); });
    connect(m_pWave, &QRadioButton::clicked, this, [this] { SetWaveControlsEnabled(true); });
    connect(m_pBrowse, &QPushButton::clicked, this, &CDlgAlarm::OnBrowse);
    connect(m_pTest, &QPushButton::clicked, this, &CDlgAlarm::OnTest);
    connect(ok, &QPushButton::clicked, this, &CDlgAlarm::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgAlarm::reject);
    connect(help, &QPushButton::clicked, this, [] { Platform::ShowHelp(kHelpContext); });
}

void CDlgAlarm::OnInitDialog()
{
    // Must be 0 before the first setText below; otherwise filling the fields would count as typing
    // and switch on an alarm that is off.
    m_bInitialised = 0;
    m_pDatePresets->setCurrentIndex(-1);
    m_pTimePresets->setCurrentIndex(-1);
    m_pDate->setMaxLength(kMomentLength);
    m_pTime->setMaxLength(kMomentLength);
    m_pRepeatTime->setMaxLength(kRepeatLength);
    m_pWavePath->setMaxLength(kWavePathLength);

    m_pAlarmOn->setChecked(m_bAlarmOn == 1);

    // No moment yet: the present is offered.
    if (!m_dtAlarm.IsValid())
        m_dtAlarm.SetNow();
    QString text;
    m_dtAlarm.FormatDate(&text);
    m_pDate->setText(text);
    m_dtAlarm.FormatTime(&text);
    m_pTime->setText(text);

    m_pWindowsEnd->setChecked(m_bWindowsEndRing != 0);
    m_pWindowsStart->setChecked(m_bWindowsStartRing != 0);

    // A stored time of 0 means no repeat, and the box and its field are then left alone.
    if (m_settings.m_nRepeatAlarmTime > 0) {
        m_pRepeat->setChecked(true);
        m_pRepeatTime->setText(QString::number(m_settings.m_nRepeatAlarmTime));
    }

    // Style 0 is the beep; any other value selects the wave file.
    m_nAlarmStyle = static_cast<int16_t>(m_settings.m_nAlarmType);
    if (m_nAlarmStyle == 0)
        m_pBeep->setChecked(true);
    else
        m_pWave->setChecked(true);
    SetWaveControlsEnabled(m_nAlarmStyle != 0);

    m_strWavePath = m_settings.m_strAlarmWaveFile;
    m_pWavePath->setText(m_strWavePath);

    m_bInitialised = 1;
}

void CDlgAlarm::OnMomentTyped()
{
    if (!m_bInitialised)
        return;
    m_bAlarmOn = 1;
    m_pAlarmOn->setChecked(true);
}

void CDlgAlarm::OnDatePreset(int item)
{
    if (item < 0 || item >= int(std::size(kDateOffsets)))
        return;
    const CDateTime present = PresentPlus(kDateOffsets[item]);
    // A valid moment gets only the new date and keeps its time. After accept has refused a field
    // the moment is invalid, and the whole present is taken, which makes it valid again.
    if (m_dtAlarm.IsValid()) {
        m_dtAlarm.m_nYear = present.m_nYear;
        m_dtAlarm.m_nMonth = present.m_nMonth;
        m_dtAlarm.m_nDay = present.m_nDay;
    } else {
        m_dtAlarm = present;
    }
    QString text;
    m_dtAlarm.FormatDate(&text);
    m_pDate->setText(text);
    // Back to no item, so the list does not go on naming a preset after the date has been edited
    // by hand.
    m_pDatePresets->setCurrentIndex(-1);
}

void CDlgAlarm::OnTimePreset(int item)
{
    CDateTime present;
    const int offsets = int(std::size(kTimeOffsets));
    if (item >= 0 && item < offsets) {
        present = PresentPlus(kTimeOffsets[item]);
    } else if (item >= offsets && item < offsets + int(std::size(kTimeHours))) {
        // Gives the moment a date and makes it valid, which is needed when it is copied whole
        // below.
        present.SetNow();
        // Item 6, "At midday", gives index 6 - 3 = 3 and so hour 12.
        present.m_nHour = static_cast<uint8_t>(kTimeHours[item - offsets]);
        present.m_nMinute = 0;
        present.m_nSecond = 0;
    } else {
        return; // the empty items
    }
    // Only the time is replaced here; the date already chosen stays.
    if (m_dtAlarm.IsValid()) {
        m_dtAlarm.m_nHour = present.m_nHour;
        m_dtAlarm.m_nMinute = present.m_nMinute;
        m_dtAlarm.m_nSecond = present.m_nSecond;
    } else {
        m_dtAlarm = present;
    }
    QString text;
    m_dtAlarm.FormatTime(&text);
    m_pTime->setText(text);
    m_pTimePresets->setCurrentIndex(-1);
}

void CDlgAlarm::SetWaveControlsEnabled(bool enabled)
{
    // The casts give the list a single element type, without which the loop would not compile.
    for (QWidget* w : {static_cast<QWidget*>(m_pWaveGroup), static_cast<QWidget*>(m_pWaveLabel),
                       static_cast<QWidget*>(m_pWavePath), static_cast<QWidget*>(m_pBrowse),
                       static_cast<QWidget*>(m_pTest)})
        w->setEnabled(enabled);
}

void CDlgAlarm::OnBrowse()
{
    const QString path = Platform::GetOpenFileName(this, LoadString(IDS_WAVE_FILTER));
    if (path.isEmpty())
        return;
    // Kept here as well as in the field, because OnTest plays this member.
    m_strWavePath = path;
    m_pWavePath->setText(path);
}

void CDlgAlarm::OnTest()
{
    // The stored file or the one last chosen with "...", not text typed by hand.
    if (!m_strWavePath.isEmpty())
        Platform::PlayWave(m_strWavePath);
}

void CDlgAlarm::RefuseMoment(int stringId, QLineEdit* field)
{
    Platform::MessageBox(this, LoadString(stringId), MB_OK | MB_SYSTEMMODAL);
    // The alarm goes off together with its box. Correcting the text turns both on again through
    // OnMomentTyped.
    m_pAlarmOn->setChecked(false);
    m_bAlarmOn = 0;
    // Comes after the message box has closed, so the user lands in the field to correct.
    field->setFocus();
}

void CDlgAlarm::accept()
{
    CRegistry& registry = m_settings.Registry();

    // The style is kept at once, even when a field is refused below and the user cancels.
    m_nAlarmStyle = m_pBeep->isChecked() ? 0 : 1;
    if (m_nAlarmStyle != m_settings.m_nAlarmType) {
        m_settings.m_nAlarmType = m_nAlarmStyle;
        registry.SetDword(RegKeys::Root, QStringLiteral("AlarmType"), uint32_t(m_nAlarmStyle));
    }

    m_dtAlarm.ParseDate(m_pDate->text().left(kMomentReadLength));
    // Has to be tested before ParseTime, which sets the same valid flag and would hide a bad date
    // behind a good time. A text with fewer than three pieces, such as 12/5, is refused.
    if (!m_dtAlarm.IsValid()) {
        RefuseMoment(IDS_DATE_INVALID, m_pDate);
        return;
    }
    // Keeps the date just read. The seconds are required, so 10:30 is refused.
    m_dtAlarm.ParseTime(m_pTime->text().left(kMomentReadLength));
    if (!m_dtAlarm.IsValid()) {
        RefuseMoment(IDS_TIME_INVALID, m_pTime);
        return;
    }

    // Read only after both fields have passed: the moment must be readable even when the alarm is
    // being switched off.
    m_bAlarmOn = m_pAlarmOn->isChecked() ? 1 : 0;
    m_bWindowsEndRing = m_pWindowsEnd->isChecked() ? 1 : 0;
    m_bWindowsStartRing = m_pWindowsStart->isChecked() ? 1 : 0;

    const int minutes = LeadingDigits(m_pRepeatTime->text());
    if (m_pRepeat->isChecked()) {
        // An empty field gives 0 and is refused here too, but only while the box is ticked.
        if (minutes < kMinRepeat || minutes > kMaxRepeat) {
            Platform::MessageBox(this, LoadString(IDS_REPEAT_RANGE), MB_OK | MB_SYSTEMMODAL);
            m_settings.m_nRepeatAlarmTime = 0;
            m_pRepeatTime->setFocus();
            return;
        }
        m_settings.m_nRepeatAlarmTime = static_cast<int16_t>(minutes);
    } else {
        // Whatever the field holds, an unticked box stores 0, which CAlarmRules::Repeat also takes
        // as no repeat.
        m_settings.m_nRepeatAlarmTime = 0;
    }
    registry.SetDword(RegKeys::Root, QStringLiteral("RepeatAlarmTime"),
                      uint32_t(m_settings.m_nRepeatAlarmTime));

    // A path typed by hand reaches the member only here, and the registry is written only when it
    // differs from the stored one.
    m_strWavePath = m_pWavePath->text().left(kWavePathLength);
    if (m_strWavePath != m_settings.m_strAlarmWaveFile) {
        m_settings.m_strAlarmWaveFile = m_strWavePath;
        registry.SetString(RegKeys::Root, QStringLiteral("AlarmWaveFile"), m_strWavePath);
    }

    // Reached only when no field was refused; each earlier return leaves the dialog open.
    CDlgSingle::accept();
}
