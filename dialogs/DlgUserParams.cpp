/*
 * Builds a two-field form, fills it when the base class lets the dialog open, and on OK writes the
 * checked fields to the user cache. The caller sets m_nAddMode and, to change a user, m_strName
 * before showing it, because OnInitDialog() reads both. OK and Cancel finish in CDlgSingle, which
 * gives the open flag back; a refused field returns earlier, so the dialog stays open and keeps
 * the flag.
 */
#include "DlgUserParams.h"

#include "common/StringTable.h"
#include "dialogs/OpenDialogs.h"
#include "DlgControls.h"
#include "exchange/UserDirectory.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"
#include "settings/Settings.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kHelpContext = 56;

// Characters a short name cannot hold as a key of comma-separated lists; what it cannot
// hold as the name of a file in the shared folder is told apart, with its reason.
const QString kListSeparators = QStringLiteral(", \t");

} // namespace

// Bound to the shared table's own element, not a copy, so COpenDialogs::AnyOpen() sees this dialog
// too.
int32_t& CDlgUserParams::s_bOpen = COpenDialogs::Flag(COpenDialogs::UserParams);

CDlgUserParams::CDlgUserParams(CSettings& settings, QWidget* parent)
    : CDlgSingle(s_bOpen, parent), m_settings(settings)
{
    setWindowTitle(tr("User parameters"));
    setObjectName(QStringLiteral("104"));

    m_pName = new QLineEdit;
    m_pName->setObjectName(QStringLiteral("1007"));
    MakeUpperCase(m_pName);
    m_pRealName = new QLineEdit;
    m_pRealName->setObjectName(QStringLiteral("1008"));

    auto* group = new QGroupBox(tr("  User info :  "));
    auto* form = new QFormLayout(group);
    auto* nameLabel = new QLabel(tr("&User name :"));
    nameLabel->setBuddy(m_pName);
    auto* realLabel = new QLabel(tr("&Real name :"));
    realLabel->setBuddy(m_pRealName);
    form->addRow(nameLabel, m_pName);
    form->addRow(realLabel, m_pRealName);

    auto* ok = MakeButton("1", tr("&OK"));
    ok->setDefault(true);
    auto* cancel = MakeButton("2", tr("&Cancel"));
    auto* help = MakeButton("1057", tr("&Help"));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(MakeButtonColumn({ok, cancel, help}));

    connect(ok, &QPushButton::clicked, this, &CDlgUserParams::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgUserParams::reject);
    connect(help, &QPushButton::clicked, this, [] { Platform::ShowHelp(kHelpContext); });
}

void CDlgUserParams::OnInitDialog()
{
    if (m_nAddMode) {
        // This is ordinary text: left as it is, it is stored as the real name.
        m_pRealName->setText(QStringLiteral("???"));
    } else {
        m_strPreviousName = m_strName;
        m_pName->setText(m_strName);
        const QString cached = CUserDirectory(m_settings).LookupUser(m_strName);
        // The real name is the part before the first comma. A name that is not cached leaves the
        // field empty.
        if (!cached.isEmpty())
            m_pRealName->setText(cached.section(QLatin1Char(','), 0, 0));
    }
    // Set after the text, so a longer name is cut here: of nine letters the field keeps eight,
    // while m_strPreviousName keeps nine, and OK then counts as a rename.
    m_pName->setMaxLength(kMaxName);
    m_pRealName->setMaxLength(kMaxRealName);
    m_pName->setFocus();
}

void CDlgUserParams::accept()
{
    const QString name = m_pName->text().left(kMaxName);
    if (!RefuseCharacters(this, m_pName, name, kListSeparators, IDS_NO_COMMAS_SPACES) ||
        !RefuseShortNamePath(this, m_pName, name, MB_OK))
        return;
    const QString realName = m_pRealName->text().left(kMaxRealName);
    // A comma would cut the name short when the entry is read back.
    if (!RefuseCharacters(this, m_pRealName, realName, QStringLiteral(","), IDS_NO_COMMAS))
        return;
    CUserDirectory users(m_settings);
    if (m_nAddMode) {
        if (!users.LookupUser(name).isEmpty()) {
            Platform::MessageBox(this, tr("That user already exists !"), MB_OK,
                                 tr("Error adding user"));
            m_pName->clear();
            m_pName->setFocus();
            return;
        }
    }
    m_strName = name;
    m_strRealName = realName;
    // An empty short name names no user: nothing is stored for it.
    if (!name.isEmpty()) {
        // The new entry is written before the old one goes. Changing ANN to ANNA caches ANNA, then
        // removes ANN; with the name unchanged, the entry is just written again and must not be
        // removed.
        users.CacheUser(name, realName);
        if (!m_nAddMode && name != m_strPreviousName && !m_strPreviousName.isEmpty())
            users.UncacheUser(m_strPreviousName);
    }
    CDlgSingle::accept();
}

void CDlgUserParams::reject()
{
    m_strName.clear();
    CDlgSingle::reject();
}
