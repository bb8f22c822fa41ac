/*
 * Edits the general options in the controls and, on OK, moves them into the shared CSettings
 * object and the registry. The constructor only builds the controls; OnInitDialog fills them and
 * remembers the distance texts, with which accept later compares the fields to tell what was
 * typed. The radio button handlers keep the creation method in m_nAddNoteMethode until OK, and it
 * is loaded and stored only where CreationMethodIsOffered holds. A refused distance ends accept
 * early, which keeps the dialog open, and a host, if there is one, is told of changes as they are
 * stored.
 */
#include "DlgConfig.h"

#include "common/StringTable.h"
#include "dialogs/DlgMin.h"
#include "dialogs/OpenDialogs.h"
#include "DlgControls.h"
#include "platform/Autostart.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/WinVersion.h"
#include "settings/RegKeys.h"
#include "settings/Settings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 26;
// Limits in characters: the horizontal field can hold up to 9999 and the vertical one up to 999,
// so only a horizontal distance can be typed above kMaxAttrac.
constexpr int kXAttracLength = 4;
constexpr int kYAttracLength = 3;
// What is read back from a distance field, as much as the initial text could hold.
constexpr int kReadLength = 7;

/** The text's leading decimal digits as a 16-bit number; none gives 0. */
int16_t LeadingDigits16(const QString& text)
{
    uint32_t value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Keeping 24 bits stops the next multiplication from overflowing, however long the text
        // is. Seven digits give at most 9999999, which the mask leaves unchanged. "12a" gives 12,
        // and "-5" gives 0 because the sign is not a digit.
        value = (value * 10u + static_cast<uint32_t>(c.unicode() - '0')) & 0xFFFFFFu;
    }
    // The low 16 bits are read as signed, so 40000 would come back as -25536. The length limits of
    // the fields keep typed values at 9999 or less, where nothing is lost.
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFFu));
}

bool CreationMethodIsOffered()
{
    return g_nWinVersion == OSV_WIN32S || g_nWinVersion == OSV_NT3;
}

} // namespace

// Bound to this dialog's entry in the flags of COpenDialogs and passed by reference to CDlgSingle,
// so all instances work on the same flag.
int32_t& CDlgConfig::s_bOpen = COpenDialogs::Flag(COpenDialogs::Config);

CDlgConfig::CDlgConfig(CSettings& settings, CDialogHost* host, QWidget* parent)
    : CDlgSingle(s_bOpen, parent), m_settings(settings), m_pHost(host)
{
    setWindowTitle(tr("Plumtak Configuration"));
    setObjectName(QStringLiteral("108"));

    m_pAttraction = Named(new QCheckBox(tr("Activate &attraction")), "1020");
    m_pXAttrac = Named(new QLineEdit, "1021");
    m_pYAttrac = Named(new QLineEdit, "1022");
    auto* attraction = new QGroupBox(tr("  Attraction :  "));
    auto* attractionForm = new QFormLayout(attraction);
    attractionForm->addRow(m_pAttraction);
    auto* xLabel = new QLabel(tr("&Horizontal attrac. :"));
    xLabel->setBuddy(m_pXAttrac);
    attractionForm->addRow(xLabel, m_pXAttrac);
    auto* yLabel = new QLabel(tr("&Vertical attrac. :"));
    yLabel->setBuddy(m_pYAttrac);
    attractionForm->addRow(yLabel, m_pYAttrac);

    m_pDisplayNbNotes =
        Named(new QCheckBox(tr("Display the # of notes in active wnd. title bar")), "1067");
    auto* display = new QGroupBox(tr("  Display option :  "));
    auto* displayLayout = new QVBoxLayout(display);
    displayLayout->addWidget(m_pDisplayNbNotes);

    m_pKeyMethod = Named(new QRadioButton(tr("&Key Alt + ²")), "1060");
    m_pIconMethod = Named(new QRadioButton(tr("&Icon 'Add Note'")), "1061");
    m_pCreateGroup = Named(new QGroupBox(tr("  Create Note by :  ")), "1064");
    auto* createLayout = new QVBoxLayout(m_pCreateGroup);
    createLayout->addWidget(m_pKeyMethod);
    createLayout->addWidget(m_pIconMethod);

    m_pIconOnTop = Named(new QCheckBox(tr("&Display always in top-most")), "1058");
    m_pSaveIconPos = Named(new QCheckBox(tr("&Save the icon position")), "1059");
    m_pIconGroup = Named(new QGroupBox(tr("  Add Note icon :  ")), "1062");
    auto* iconLayout = new QVBoxLayout(m_pIconGroup);
    iconLayout->addWidget(m_pIconOnTop);
    iconLayout->addWidget(m_pSaveIconPos);

    m_pStartAtLogin = Named(new QCheckBox(tr("Start Plumtak when I &log in")), "StartAtLogin");
    m_pDesktopNotifications =
        Named(new QCheckBox(tr("Desktop &notifications for alarms and arrived notes")),
              "DesktopNotifications");
    auto* desktop = new QGroupBox(tr("  Desktop :  "));
    auto* desktopLayout = new QVBoxLayout(desktop);
    desktopLayout->addWidget(m_pStartAtLogin);
    desktopLayout->addWidget(m_pDesktopNotifications);

    auto* ok = MakeButton("1", tr("&OK"));
    // MakeButton switches auto-default off, so OK has to be made the default explicitly for Enter
    // to press it.
    ok->setDefault(true);
    auto* cancel = MakeButton("2", tr("&Cancel"));
    auto* help = MakeButton("1057", tr("&Help"));

    auto* creation = new QHBoxLayout;
    creation->addWidget(m_pCreateGroup);
    creation->addWidget(m_pIconGroup);

    auto* options = new QVBoxLayout;
    options->addWidget(attraction);
    options->addWidget(display);
    options->addLayout(creation);
    options->addWidget(desktop);

    auto* buttons = MakeButtonColumn({ok, cancel, help});

    // Installing the layout on the dialog makes the dialog the parent of the widgets created above
    // without one, so they are deleted with it.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(options, 1);
    layout->addLayout(buttons);

    connect(m_pKeyMethod, &QRadioButton::clicked, this, &CDlgConfig::OnKeyMethod);
    connect(m_pIconMethod, &QRadioButton::clicked, this, &CDlgConfig::OnIconMethod);
    connect(ok, &QPushButton::clicked, this, &CDlgConfig::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgConfig::reject);
    connect(help, &QPushButton::clicked, this, [] { Platform::ShowHelp(kHelpContext); });
}

void CDlgConfig::OnInitDialog()
{
    // The limits have to be in place before the texts are read back below, because they cut what
    // the fields hold: a stored vertical distance of 1500 is shown and remembered as "150".
    m_pXAttrac->setMaxLength(kXAttracLength);
    m_pYAttrac->setMaxLength(kYAttracLength);

    m_pAttraction->setChecked(m_settings.m_bAttractionOn != 0);
    // A stored distance longer than its field is cut when shown; what the field shows is
    // what counts as unchanged, so OK without typing leaves the stored value alone.
    m_pXAttrac->setText(QString::number(m_settings.m_nXAttrac));
    m_pYAttrac->setText(QString::number(m_settings.m_nYAttrac));
    m_strXAttrac = m_pXAttrac->text();
    m_strYAttrac = m_pYAttrac->text();

    // Everything is enabled first, then narrowed by version: OSV_WIN32S keeps both methods,
    // OSV_NT3 loses the key method, and any other version loses the whole choice.
    m_pCreateGroup->setEnabled(true);
    m_pKeyMethod->setEnabled(true);
    m_pIconMethod->setEnabled(true);
    m_pIconGroup->setEnabled(true);
    m_pIconOnTop->setEnabled(true);
    m_pSaveIconPos->setEnabled(true);
    if (g_nWinVersion == OSV_NT3) {
        // Set before the method is loaded below, so that the icon button is the one checked while
        // the key button is disabled. Only the copy in the settings changes here, not the
        // registry.
        m_settings.m_nAddNoteMethode = 1;
        m_pKeyMethod->setEnabled(false);
    } else if (g_nWinVersion != OSV_WIN32S) {
        m_pCreateGroup->setEnabled(false);
        m_pKeyMethod->setEnabled(false);
        m_pIconMethod->setEnabled(false);
        m_pIconGroup->setEnabled(false);
        m_pIconOnTop->setEnabled(false);
        m_pSaveIconPos->setEnabled(false);
    }

    if (CreationMethodIsOffered()) {
        m_nAddNoteMethode = m_settings.m_nAddNoteMethode;
        // setChecked does not emit clicked, so the handlers do not run and the icon options must
        // be switched here. A stored method other than 0 or 1 checks neither button.
        if (m_nAddNoteMethode == 0) {
            m_pKeyMethod->setChecked(true);
            SetIconOptionsEnabled(false);
        } else if (m_nAddNoteMethode == 1) {
            m_pIconMethod->setChecked(true);
            SetIconOptionsEnabled(true);
        }
        m_pIconOnTop->setChecked(m_settings.m_bAddIconOnTop != 0);
        m_pSaveIconPos->setChecked(m_settings.m_bSaveIconPos != 0);
    }

    m_pDisplayNbNotes->setChecked(m_settings.m_bDisplayNbNotes != 0);

    m_pStartAtLogin->setChecked(Autostart::IsChosen(m_settings.Registry(), RegKeys::Root));
    // Starts at 1 so that the box is ticked when the query fills in no value.
    uint32_t notifications = 1;
    m_settings.Registry().QueryDword(RegKeys::Root, QLatin1String(RegKeys::kDesktopNotifications),
                                     &notifications);
    m_pDesktopNotifications->setChecked(notifications != 0);
}

// Qt keeps a child that was disabled by its own call disabled when its group is enabled again, so
// the group and both boxes are always switched together.
void CDlgConfig::SetIconOptionsEnabled(bool enabled)
{
    m_pIconGroup->setEnabled(enabled);
    m_pIconOnTop->setEnabled(enabled);
    m_pSaveIconPos->setEnabled(enabled);
}

// Changes only the dialog's own copy of the method; the settings keep the old one until
// StoreCreationMethod compares the two.
void CDlgConfig::OnKeyMethod()
{
    m_nAddNoteMethode = 0;
    SetIconOptionsEnabled(false);
}

void CDlgConfig::OnIconMethod()
{
    m_nAddNoteMethode = 1;
    SetIconOptionsEnabled(true);
}

void CDlgConfig::WriteDword(const QString& name, uint32_t value)
{
    m_settings.Registry().SetDword(RegKeys::Root, name, value);
}

bool CDlgConfig::StoreDistance(QLineEdit* edit, const QString& shown, const QString& name,
                               int16_t fallback, int16_t* value)
{
    const QString text = edit->text().left(kReadLength);
    // An unchanged text is neither checked nor written, so a stored distance outside the range
    // does not block OK until the user edits it.
    if (text == shown)
        return true;
    int16_t n = LeadingDigits16(text);
    // An emptied field reads as 0 and is out of range too. With attraction on, 3000 brings the
    // message and returns false; with attraction off, it is replaced by the fallback, 50 for the
    // horizontal distance.
    if (n < kMinAttrac || n > kMaxAttrac) {
        if (m_settings.m_bAttractionOn) {
            Platform::MessageBox(this, LoadString(IDS_ATTRACTION_RANGE), MB_OK | MB_SYSTEMMODAL);
            edit->setFocus();
            return false;
        }
        n = fallback;
    }
    *value = n;
    WriteDword(name, static_cast<uint32_t>(static_cast<uint16_t>(n)));
    return true;
}

void CDlgConfig::StoreCreationMethod()
{
    // Only a change of method gets in here. For a change to the icon, the host is asked to provide
    // its icon window before it is told the stacking further down.
    if (m_nAddNoteMethode != m_settings.m_nAddNoteMethode) {
        if (m_nAddNoteMethode == 1) {
            if (m_pHost)
                m_pHost->EnsureCreationIcon();
            m_settings.m_nAddNoteMethode = 1;
            WriteDword(QStringLiteral("AddNoteMethode"), 1);
        } else {
            // A change away from the icon is answered with this message and not stored. The return
            // also skips the icon options, while accept carries on with the remaining options.
            Platform::MessageBox(this, tr("Cannot use Alt+² for creating notes : use the icon !"),
                                 MB_OK);
            return;
        }
    }
    // Also reached when the icon method was already in use, so its two options are stored at each
    // such OK.
    if (m_nAddNoteMethode == 1) {
        m_settings.m_bAddIconOnTop = m_pIconOnTop->isChecked() ? 1 : 0;
        WriteDword(QStringLiteral("AddIconOnTop"),
                   static_cast<uint32_t>(m_settings.m_bAddIconOnTop));
        if (m_pHost)
            m_pHost->SetCreationIconOnTop(m_settings.m_bAddIconOnTop != 0);
        m_settings.m_bSaveIconPos = m_pSaveIconPos->isChecked() ? 1 : 0;
        WriteDword(QStringLiteral("SaveIconPos"), static_cast<uint32_t>(m_settings.m_bSaveIconPos));
    }
}

void CDlgConfig::StoreDesktopOptions()
{
    WriteDword(QLatin1String(RegKeys::kDesktopNotifications),
               m_pDesktopNotifications->isChecked() ? 1u : 0u);
    const bool on = m_pStartAtLogin->isChecked();
    // Compared before StoreChoice overwrites the stored choice; afterwards the two would no longer
    // differ. A ticked box applies the entry at each OK, an unticked one only when it was ticked
    // before.
    const bool changed = on != Autostart::IsChosen(m_settings.Registry(), RegKeys::Root);
    Autostart::StoreChoice(m_settings.Registry(), RegKeys::Root, on);
    // An entry the user made by hand is left alone while the box stays off.
    if (!on && !changed)
        return;
    QString failure;
    if (Autostart::Apply(on, Paths::ProgramFile(), &failure) == Autostart::Failed)
        Platform::MessageBox(this, Autostart::FailureText(on, failure), MB_OK | MB_ICONSTOP);
}

void CDlgConfig::accept()
{
    // Must come before the distances: StoreDistance reads this setting to decide between refusing
    // an out-of-range value and replacing it.
    m_settings.m_bAttractionOn = m_pAttraction->isChecked() ? 1 : 0;
    WriteDword(QStringLiteral("AttractionOn"), static_cast<uint32_t>(m_settings.m_bAttractionOn));

    if (!StoreDistance(m_pXAttrac, m_strXAttrac, QStringLiteral("XAttrac"), kFallbackXAttrac,
                       &m_settings.m_nXAttrac))
        return;
    if (!StoreDistance(m_pYAttrac, m_strYAttrac, QStringLiteral("YAttrac"), kFallbackYAttrac,
                       &m_settings.m_nYAttrac))
        return;

    // Where the method is not offered, m_nAddNoteMethode was never loaded and is still 0. Against
    // a stored 1, that would pass for a change and bring up the refusal message.
    if (CreationMethodIsOffered())
        StoreCreationMethod();

    m_settings.m_bDisplayNbNotes = m_pDisplayNbNotes->isChecked() ? 1 : 0;
    WriteDword(QStringLiteral("DisplayNbNotes"),
               static_cast<uint32_t>(m_settings.m_bDisplayNbNotes));
    // The call carries no value, so the new setting has to be in place before the host is told.
    if (m_pHost)
        m_pHost->UpdateNbNotesTimer();
    StoreDesktopOptions();

    // The callback comes last, when the new distances are stored and the dialog has ended. Members
    // are still used after the base call, so the dialog object must outlive it. An empty
    // std::function would throw if called, hence the test.
    CDlgSingle::accept();
    if (m_fnAfterOk)
        m_fnAfterOk();
}

void CDlgConfig::reject()
{
    CDlgSingle::reject();
}
