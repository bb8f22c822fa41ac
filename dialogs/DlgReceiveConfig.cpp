/*
 * Lets the user edit name, code, communication mode and arrival alarm, and saves them to the
 * registry and to the shared CSettings object. OnInitDialog() loads the widgets and the matching
 * members together; clicks on the mode and rate buttons then update the members, while accept()
 * reads the other widgets directly. accept() checks the input, saves it, and publishes the user's
 * entry in the user list of the configured folder. The code field shows a row of stars for a
 * stored code, and two flags record whether those stars are still there and whether the user has
 * edited the field.
 */
#include "DlgReceiveConfig.h"

#include "common/ShortName.h"
#include "common/StringTable.h"
#include "dialogs/OpenDialogs.h"
#include "DlgControls.h"
#include "exchange/UserDirectory.h"
#include "platform/FileDialogs.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "platform/SharedFiles.h"
#include "platform/Sound.h"
#include "platform/WinVersion.h"
#include "settings/Settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kHelpContext = 49;
// Texts of the registry are read into buffers of this many bytes.
constexpr int kReadBuffer = 1024;
// What is read back from the folder and wave fields.
constexpr int kReadPath = 254;

QLabel* Buddy(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

/** True for a key press that types into a line edit or deletes from it. */
bool EditsText(const QKeyEvent& key)
{
    static const QKeySequence::StandardKey deletions[] = {QKeySequence::Paste,
                                                          QKeySequence::Delete,
                                                          QKeySequence::DeleteStartOfWord,
                                                          QKeySequence::DeleteEndOfWord,
                                                          QKeySequence::DeleteEndOfLine,
                                                          QKeySequence::DeleteCompleteLine};
    // Backspace is tested by key, so it counts with any modifier; the other deletions and paste
    // are matched through the platform's own shortcuts.
    if (key.key() == Qt::Key_Backspace ||
        std::any_of(std::begin(deletions), std::end(deletions),
                    [&key](QKeySequence::StandardKey k) { return key.matches(k); }))
        return true;
    const QString text = key.text();
    // Shift is allowed, since it only makes capitals and symbols. Ctrl+C or an arrow key is no
    // edit and must leave the mask in place.
    return !text.isEmpty() && text.front().isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

/**
 * What a paste or drop by the mouse put into the mask: the clipboard's or the
 * selection's text when it stands just before the cursor, else the characters that are
 * not stars.
 */
QString InsertedOverMask(const QString& text, int cursor)
{
    // With "**ab**", the cursor at 4 and "ab" on the clipboard, the two characters from position 2
    // match and "ab" is returned. The comparison comes first because it keeps stars that belong to
    // the pasted text, such as "a*b"; the fallback below would strip them.
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        const QString clip = QGuiApplication::clipboard()->text(mode);
        if (!clip.isEmpty() && cursor >= clip.size() &&
            QStringView(text).mid(cursor - clip.size(), clip.size()) == clip)
            return clip;
    }
    QString typed = text;
    return typed.remove(QLatin1Char('*'));
}

// Stands for a stored code in the code field: the code itself is known only as a hash.
const QString& CodeMask()
{
    // The length is fixed, so the field does not show how long the stored code is.
    static const QString mask(CDlgReceiveConfig::kMaxCode, QLatin1Char('*'));
    return mask;
}

} // namespace

int32_t& CDlgReceiveConfig::s_bOpen = COpenDialogs::Flag(COpenDialogs::ReceiveConfig);
// The name as it was when the dialog opened. accept() compares the typed name with it to see
// whether an old entry in the user list has to be marked gone.
QString CDlgReceiveConfig::s_strPreviousName;

// Only builds and connects the widgets; the values come in OnInitDialog(). The settings are held
// by reference and must outlive the dialog.
CDlgReceiveConfig::CDlgReceiveConfig(CSettings& settings, QWidget* parent)
    : CDlgSingle(s_bOpen, parent), m_settings(settings)
{
    setWindowTitle(tr("Your configuration"));
    setObjectName(QStringLiteral("105"));

    m_pName = Named(new QLineEdit, "1007");
    MakeUpperCase(m_pName);
    m_pRealName = Named(new QLineEdit, "1012");
    m_pCode = Named(new QLineEdit, "1008");
    m_pCode->setEchoMode(QLineEdit::Password);
    m_pConfidential = Named(new QCheckBox(tr("Receive notes &in confidential mode")), "1040");
    auto* general = new QGroupBox(tr("  General :  "));
    auto* generalForm = new QFormLayout(general);
    generalForm->addRow(Buddy(tr("Your &name :"), m_pName), m_pName);
    generalForm->addRow(Buddy(tr("&Real name :"), m_pRealName), m_pRealName);
    generalForm->addRow(Buddy(tr("Your cod&e :"), m_pCode), m_pCode);
    generalForm->addRow(m_pConfidential);

    m_pNoComm = Named(new QRadioButton(tr("No comm&unications")), "1013");
    m_pSharedComm = Named(new QRadioButton(tr("Receive note in a &shared directory : ")), "1009");
    m_pSharedDir = Named(new QLineEdit, "1010");
    m_pBrowseFolder = MakeButton("1011", QStringLiteral("..."));
    // Off until OnInitDialog() has looked at the Windows version.
    m_pBrowseFolder->setEnabled(false);
    m_pHigh = Named(new QRadioButton(tr("Hi&gh")), "1014");
    m_pMedium = Named(new QRadioButton(tr("&Medium")), "1015");
    m_pLow = Named(new QRadioButton(tr("&Low")), "1016");
    m_pCommGroup = new QButtonGroup(this);
    // The ids are the mode numbers themselves: the click handler copies them into m_nCommMode, and
    // accept() saves 0 or 1 as "CommMode".
    m_pCommGroup->addButton(m_pNoComm, 0);
    m_pCommGroup->addButton(m_pSharedComm, 1);
    m_pRateGroup = new QButtonGroup(this);
    // These ids are the numbers saved as "RefreshRate". They run from low to high, the reverse of
    // the order on screen.
    m_pRateGroup->addButton(m_pLow, 0);
    m_pRateGroup->addButton(m_pMedium, 1);
    m_pRateGroup->addButton(m_pHigh, 2);
    auto* comm = new QGroupBox(tr("  Communication mode :  "));
    auto* commLayout = new QGridLayout(comm);
    commLayout->addWidget(m_pNoComm, 0, 0, 1, 3);
    commLayout->addWidget(m_pSharedComm, 1, 0, 1, 3);
    commLayout->addWidget(Buddy(tr("&Directory :"), m_pSharedDir), 2, 0);
    commLayout->addWidget(m_pSharedDir, 2, 1);
    commLayout->addWidget(m_pBrowseFolder, 2, 2);
    auto* rates = new QHBoxLayout;
    rates->addWidget(m_pHigh);
    rates->addWidget(m_pMedium);
    rates->addWidget(m_pLow);
    rates->addStretch(1);
    commLayout->addLayout(rates, 3, 1, 1, 2);

    m_pAlarmNone = Named(new QRadioButton(tr("N&one")), "1038");
    m_pAlarmBeep = Named(new QRadioButton(tr("&Bip")), "1033");
    m_pAlarmWave = Named(new QRadioButton(tr("&Wave file :")), "1051");
    m_pAlarmGroup = new QButtonGroup(this);
    // QButtonGroup takes -1 as a request to pick an id itself, so this button ends up with another
    // negative one. That does no harm, because the click handler only compares with 1 and accept()
    // asks the buttons, not the group.
    m_pAlarmGroup->addButton(m_pAlarmNone, -1);
    m_pAlarmGroup->addButton(m_pAlarmBeep, 0);
    m_pAlarmGroup->addButton(m_pAlarmWave, 1);
    m_pWaveFile = Named(new QLineEdit, "1035");
    m_pWaveLabel = Named(Buddy(tr("&File :"), m_pWaveFile), "5001");
    m_pBrowseWave = MakeButton("1036", QStringLiteral("..."));
    m_pTest = MakeButton("1037", tr("&Test"));
    m_pWaveGroup = Named(new QGroupBox, "5000");
    auto* waveLayout = new QHBoxLayout(m_pWaveGroup);
    waveLayout->addWidget(m_pWaveLabel);
    waveLayout->addWidget(m_pWaveFile, 1);
    waveLayout->addWidget(m_pBrowseWave);
    waveLayout->addWidget(m_pTest);
    auto* alarm = new QGroupBox(tr("  Alarm when a note arrives :  "));
    auto* alarmLayout = new QGridLayout(alarm);
    alarmLayout->addWidget(m_pAlarmNone, 0, 0);
    alarmLayout->addWidget(m_pAlarmBeep, 1, 0);
    alarmLayout->addWidget(m_pAlarmWave, 2, 0);
    alarmLayout->addWidget(m_pWaveGroup, 2, 1);

    auto* ok = MakeButton("1", tr("&OK"));
    ok->setDefault(true);
    auto* cancel = MakeButton("2", tr("&Cancel"));
    auto* help = MakeButton("1057", tr("&Help"));

    auto* fields = new QVBoxLayout;
    fields->addWidget(general);
    fields->addWidget(comm);
    fields->addWidget(alarm);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(MakeButtonColumn({ok, cancel, help}));

    // The radio buttons only set the members; they enable nothing else, except the
    // alarm choice, which enables the wave file controls.
    connect(m_pCommGroup, &QButtonGroup::idClicked, this,
            [this](int id) { m_nCommMode = static_cast<int16_t>(id); });
    // idClicked follows clicks, not setChecked(), so OnInitDialog() has to set the member along
    // with the button.
    connect(m_pRateGroup, &QButtonGroup::idClicked, this,
            [this](int id) { m_nRefreshRate = static_cast<int16_t>(id); });
    connect(m_pAlarmGroup, &QButtonGroup::idClicked, this,
            [this](int id) { SetWaveControlsEnabled(id == 1); });
    // Keys that would edit the mask clear it first, so that they act on an empty field;
    // pastes and drops by the mouse come through textEdited.
    m_pCode->installEventFilter(this);
    // textEdited is sent for the user's changes only, so the setText() calls here and in
    // OnInitDialog() do not come back to this handler or mark the code as edited.
    connect(m_pCode, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_bCodeEdited = true;
        if (!m_bCodeMasked)
            return;
        // Must be worked out before the mask is dropped: clearing the field also loses the cursor
        // position that tells where the inserted text ends.
        const QString inserted = InsertedOverMask(text, m_pCode->cursorPosition());
        DropCodeMask();
        m_pCode->setText(inserted.left(kMaxCode));
    });
    connect(m_pBrowseFolder, &QPushButton::clicked, this, &CDlgReceiveConfig::OnBrowseFolder);
    connect(m_pBrowseWave, &QPushButton::clicked, this, &CDlgReceiveConfig::OnBrowseWave);
    connect(m_pTest, &QPushButton::clicked, this, &CDlgReceiveConfig::OnTest);
    connect(ok, &QPushButton::clicked, this, &CDlgReceiveConfig::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgReceiveConfig::reject);
    connect(help, &QPushButton::clicked, this, [] { Platform::ShowHelp(kHelpContext); });
}

// Gives the default when the query fails, so callers need no separate test for a value that is not
// there.
QString CDlgReceiveConfig::ReadText(const QString& name, const QString& def) const
{
    QString value;
    return m_settings.Registry().QueryString(RegKeys::Root, name, kReadBuffer, &value) ? value
                                                                                       : def;
}

void CDlgReceiveConfig::WriteText(const QString& name, const QString& value)
{
    m_settings.Registry().SetString(RegKeys::Root, name, value);
}

void CDlgReceiveConfig::WriteDword(const QString& name, uint32_t value)
{
    m_settings.Registry().SetDword(RegKeys::Root, name, value);
}

void CDlgReceiveConfig::OnInitDialog()
{
    m_pBrowseFolder->setEnabled(g_nWinVersion == OSV_WIN95 || g_nWinVersion >= OSV_NT4);

    // The stored name is kept as well as shown, because accept() needs the old one after the field
    // has been changed.
    s_strPreviousName = ReadText(QStringLiteral("YourName"), QStringLiteral("???"));
    m_pName->setText(s_strPreviousName);
    m_pRealName->setText(ReadText(QStringLiteral("YourRealName"), QStringLiteral("???")));

    m_bCodeEdited = false;
    // The stars are shown only when there is a code to stand for; without one the field is empty
    // and typing starts a new code directly.
    m_bCodeMasked = m_settings.HasPersonalCode();
    m_pCode->setText(m_bCodeMasked ? CodeMask() : QString());

    uint32_t confidential = 0;
    m_settings.Registry().QueryDword(RegKeys::Root, QStringLiteral("ReceiveNotesInConfidential"),
                                     &confidential);
    // Only the low 16 bits count: 0x00010000 leaves the box unticked, 0x00010001 ticks it.
    m_pConfidential->setChecked((confidential & 0xFFFFu) != 0);

    // setMaxLength() also shortens text already in the field, so a longer name from the registry
    // is cut here.
    m_pName->setMaxLength(kMaxName);
    // Room after the mask for a whole code pasted by the mouse, which is then all kept.
    m_pCode->setMaxLength(m_bCodeMasked ? 2 * kMaxCode : kMaxCode);
    m_pRealName->setMaxLength(kMaxRealName);
    m_pSharedDir->setMaxLength(kMaxPath);
    m_pWaveFile->setMaxLength(kMaxPath);

    // With no mode stored, the shared directory mode is preselected.
    const QString commMode = ReadText(QStringLiteral("CommMode"), QStringLiteral("1"));
    m_pSharedDir->setText(ReadText(QStringLiteral("SharedDir"), QStringLiteral(".")));

    // Anything but "0" or "1", a missing value included, counts as the high rate.
    const QString rate = ReadText(QStringLiteral("RefreshRate"), QStringLiteral("2"));
    if (rate == QLatin1String("0")) {
        m_pLow->setChecked(true);
        m_nRefreshRate = 0;
    } else if (rate == QLatin1String("1")) {
        m_pMedium->setChecked(true);
        m_nRefreshRate = 1;
    } else {
        m_pHigh->setChecked(true);
        m_nRefreshRate = 2;
    }

    if (commMode == QLatin1String("1")) {
        m_nCommMode = 1;
        m_pSharedComm->setChecked(true);
    } else if (commMode == QLatin1String("0")) {
        m_nCommMode = 0;
        m_pNoComm->setChecked(true);
    } else {
        // Neither button: OK then leaves the stored mode, folder and rate as they are.
        m_nCommMode = -1;
        // An exclusive group does not let its checked button be unchecked, so exclusiveness is
        // lifted while both are cleared and then restored for the user's clicks.
        m_pCommGroup->setExclusive(false);
        m_pNoComm->setChecked(false);
        m_pSharedComm->setChecked(false);
        m_pCommGroup->setExclusive(true);
    }

    // The low 16 bits are taken as a signed number: a setting of -1 gives 65535 after the mask and
    // becomes -1 again.
    m_nReceiveAlarmType = static_cast<int16_t>(m_settings.m_nReceiveAlarmType & 0xFFFF);
    if (m_nReceiveAlarmType == 1) {
        m_pAlarmWave->setChecked(true);
        SetWaveControlsEnabled(true);
    } else {
        // A type other than 0 or 1 is shown as no alarm.
        SetWaveControlsEnabled(false);
        (m_nReceiveAlarmType == 0 ? m_pAlarmBeep : m_pAlarmNone)->setChecked(true);
    }

    // Kept beside the field's text because OnTest() plays this member; accept() replaces it with
    // what the field holds.
    m_strReceiveWavePath = m_settings.m_strReceiveWaveFile;
    m_pWaveFile->setText(m_strReceiveWavePath);
    m_pName->setFocus();
}

void CDlgReceiveConfig::SetWaveControlsEnabled(bool enabled)
{
    // The list's type is written out because the pointers are of different widget classes, from
    // which no common type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pWaveGroup, m_pWaveLabel, m_pWaveFile,
                                                      m_pBrowseWave, m_pTest})
        w->setEnabled(enabled);
}

void CDlgReceiveConfig::OnBrowseFolder()
{
    const QString dir = Platform::BrowseForFolder(this, m_pSharedDir->text());
    if (!dir.isEmpty())
        m_pSharedDir->setText(dir);
}

void CDlgReceiveConfig::OnBrowseWave()
{
    const QString path = Platform::GetOpenFileName(this, LoadString(IDS_WAVE_FILTER));
    if (path.isEmpty())
        return;
    // Both are set, so that "Test" plays the new file at once and OK finds it in the field.
    m_strReceiveWavePath = path;
    m_pWaveFile->setText(path);
}

void CDlgReceiveConfig::OnTest()
{
    // The file chosen or stored, not text typed by hand into the field.
    if (!m_strReceiveWavePath.isEmpty())
        Platform::PlayWave(m_strReceiveWavePath);
}

// The filter sees the key before the field does. With the mask gone, the key is passed on and acts
// on an empty field: "a" gives the code "a", and Backspace leaves it empty, which accept() takes
// as removing the code.
bool CDlgReceiveConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pCode && m_bCodeMasked && event->type() == QEvent::KeyPress &&
        EditsText(*static_cast<QKeyEvent*>(event))) {
        m_bCodeEdited = true;
        DropCodeMask();
    }
    return CDlgSingle::eventFilter(watched, event);
}

void CDlgReceiveConfig::DropCodeMask()
{
    // As a whole: what the user types after it is the new code, stars and all.
    m_bCodeMasked = false;
    // Back to the plain limit; it is doubled only while the mask takes up half of the room.
    m_pCode->setMaxLength(kMaxCode);
    m_pCode->clear();
}

// Finds out whether publishing worked by reading the user list again and comparing the entry with
// the real name. It stays silent when communications are off, when the name is not a valid short
// name, when the entry matches, or when the folder cannot be used. Call it after PublishOwnUser(),
// with the settings already updated.
void CDlgReceiveConfig::TellUnpublishedName(const QString& name, const QString& realName)
{
    // A folder that cannot be used has been told about already.
    const QString& users = m_settings.m_strUsersIni;
    if (m_settings.m_nCommMode != 1 || !IsValidShortName(name) ||
        ProfileFile::ReadString(users, QStringLiteral("Users"), name, QString(), 256) == realName ||
        SharedFiles::CheckFolder(m_settings.m_strSharedDir) != SharedFiles::FolderUsable)
        return;
    // The reason is added only when the last busy file reported is this very user list; otherwise
    // %2 is empty.
    const QString why =
        ProfileFile::BusyPath() == users ? tr(" (another program keeps it locked)") : QString();
    Platform::MessageBox(this,
                         tr("Your name could not be entered in the user list %1%2: "
                            "nobody can send you notes until it is. Plumtak tries "
                            "again at its next start.")
                             .arg(users, why),
                         MB_OK);
}

// accept() uses this form both to compare with the stored folder and to save it, so typing
// "/srv/notes/" where "/srv/notes" is stored does not count as a new folder.
QString CDlgReceiveConfig::SharedDirTyped() const
{
    QString dir = m_pSharedDir->text().left(kReadPath);
    // One trailing separator goes; a lone "/" stays the root.
    if (dir.size() > 1 && (dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/'))))
        dir.chop(1);
    return dir;
}

// A refused input returns before CDlgSingle::accept(), so the dialog stays open for a correction.
// The order of the steps matters: the old name has to be marked before m_strUsersIni moves to the
// new folder, and the own entry is published only after the settings hold the new values.
void CDlgReceiveConfig::accept()
{
    const QString comma = QStringLiteral(",");
    const QString name = m_pName->text().left(kMaxName);
    // Despite their names, these helpers return true when the text is acceptable and false when it
    // was refused.
    if (!RefuseCharacters(this, m_pName, name, comma, IDS_NO_COMMAS) ||
        !RefuseShortNamePath(this, m_pName, name, MB_OK))
        return;
    // A shared folder chosen now is checked before anything is written.
    const QString chosenDir = SharedDirTyped();
    // Only a changed folder is checked, so an unchanged one does not block other changes while it
    // cannot be reached. The default here is empty, not the "." shown in the field: with nothing
    // stored, even an untouched "." is checked.
    if (m_nCommMode == 1 && chosenDir != ReadText(QStringLiteral("SharedDir"), QString()) &&
        !KeepSharedFolder(this, m_pSharedDir, chosenDir, MB_OK))
        return;
    // The old name is marked gone in the user list the program uses now.
    if (!s_strPreviousName.isEmpty() && s_strPreviousName != name)
        CUserDirectory(m_settings).MarkUserDeleted(s_strPreviousName);
    const QString realName = m_pRealName->text().left(kMaxRealName);
    if (!RefuseCharacters(this, m_pRealName, realName, comma, IDS_NO_COMMAS))
        return;
    const QString code = m_pCode->text().left(kMaxCode);
    // An unedited field holds the mask or nothing, and neither is a code to check.
    if (m_bCodeEdited && !RefuseCharacters(this, m_pCode, code, comma, IDS_NO_COMMAS))
        return;

    m_settings.m_strYourName = name;
    m_settings.m_strYourRealName = realName;
    WriteText(QStringLiteral("YourName"), name);
    WriteText(QStringLiteral("YourRealName"), realName);
    // Both flags are needed: the stars of an untouched mask must not be saved as if they were the
    // code, and a field nobody edited must not remove or replace anything.
    if (m_bCodeEdited && !m_bCodeMasked)
        m_settings.SetPersonalCode(code); // an emptied field removes the code

    WriteDword(QStringLiteral("ReceiveNotesInConfidential"), m_pConfidential->isChecked() ? 1 : 0);

    // The mode decides what is stored: folder and rate are written only in shared mode. Switching
    // communications off leaves them in the registry, so they are shown again the next time the
    // dialog opens.
    if (m_nCommMode == 1) {
        WriteText(QStringLiteral("CommMode"), QStringLiteral("1"));
        m_settings.m_strSharedDir = chosenDir;
        WriteText(QStringLiteral("SharedDir"), chosenDir);
        // Saved as text, as OnInitDialog() reads it; a rate other than 0 or 1 becomes "2".
        WriteText(QStringLiteral("RefreshRate"), m_nRefreshRate == 0   ? QStringLiteral("0")
                                                 : m_nRefreshRate == 1 ? QStringLiteral("1")
                                                                       : QStringLiteral("2"));
    } else if (m_nCommMode == 0) {
        WriteText(QStringLiteral("CommMode"), QStringLiteral("0"));
    }
    // A mode of -1, where no button was chosen, is not copied, so the setting in memory stays as
    // it was, like the one in the registry.
    if (m_nCommMode == 0 || m_nCommMode == 1)
        m_settings.m_nCommMode = m_nCommMode;

    // The own entry goes into the user list of the folder now configured.
    m_settings.m_strUsersIni = m_settings.m_strSharedDir + QStringLiteral("/USERS.INI");
    // m_strUsersIni has to be set first: TellUnpublishedName() reads the entry back from that
    // file.
    m_settings.PublishOwnUser();
    TellUnpublishedName(name, realName);

    // Asked from the buttons, since the group's id for "None" is not -1.
    m_nReceiveAlarmType = m_pAlarmBeep->isChecked() ? 0 : m_pAlarmWave->isChecked() ? 1 : -1;
    if (m_nReceiveAlarmType != m_settings.m_nReceiveAlarmType) {
        m_settings.m_nReceiveAlarmType = m_nReceiveAlarmType;
        // Widened with its sign, -1 is stored as 0xFFFFFFFF, whose low 16 bits OnInitDialog()
        // turns into -1 again.
        WriteDword(QStringLiteral("ReceiveAlarmType"),
                   static_cast<uint32_t>(static_cast<int32_t>(m_nReceiveAlarmType)));
    }
    // Taken from the field, so a path typed by hand is saved although "Test" does not play it.
    m_strReceiveWavePath = m_pWaveFile->text().left(kReadPath);
    if (m_strReceiveWavePath != m_settings.m_strReceiveWaveFile) {
        m_settings.m_strReceiveWaveFile = m_strReceiveWavePath;
        WriteText(QStringLiteral("ReceiveWaveFile"), m_strReceiveWavePath);
    }
    CDlgSingle::accept();
}

void CDlgReceiveConfig::reject()
{
    CDlgSingle::reject();
}
