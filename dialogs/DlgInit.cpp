/*
 * Asks for the three values the program needs before it can run: a short name, a real name and a
 * shared directory. The caller fills the string members with what it already has and runs the
 * dialog; the first show copies them into the fields and locks those that are not empty. OK reads
 * the fields back into the same members, checks them from top to bottom and closes only when all
 * pass. The shared directory alone may stay empty, which m_nNetConfigured then reports as 0.
 */
#include "DlgInit.h"

#include "common/StringTable.h"
#include "DlgControls.h"
#include "platform/FileDialogs.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"
#include "platform/Screens.h"
#include "platform/WinVersion.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 53;

QLineEdit* MakeEdit(const char* id, int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(id));
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

CDlgInit::CDlgInit(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Plumtak initialization..."));
    setObjectName(QStringLiteral("120"));

    m_pName = MakeEdit("1007", 8);
    m_pRealName = MakeEdit("1008", 50);
    m_pSharedDir = MakeEdit("1010", 255);
    m_pBrowse = new QPushButton(QStringLiteral("..."));
    m_pBrowse->setObjectName(QStringLiteral("1011"));
    m_pBrowse->setEnabled(false);
    // An auto-default button would take over Enter while it has the focus; without that, Enter
    // still means OK.
    m_pBrowse->setAutoDefault(false);
    m_pBrowse->setFixedWidth(m_pBrowse->fontMetrics().horizontalAdvance(QStringLiteral("....")) +
                             24);

    // The short name is always written in capitals.
    MakeUpperCase(m_pName);

    auto* group = new QGroupBox(tr("  Plumtak need these informations :  "));
    auto* form = new QFormLayout(group);
    auto* nameLabel = new QLabel(tr("&Name (short name) :"));
    nameLabel->setBuddy(m_pName);
    auto* realLabel = new QLabel(tr("&Real name :"));
    realLabel->setBuddy(m_pRealName);
    auto* dirLabel = new QLabel(tr("&Shared directory :"));
    dirLabel->setBuddy(m_pSharedDir);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(m_pSharedDir, 1);
    dirRow->addWidget(m_pBrowse);
    form->addRow(nameLabel, m_pName);
    form->addRow(realLabel, m_pRealName);
    form->addRow(dirLabel, dirRow);

    auto* ok = new QPushButton(tr("&OK"));
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("&Cancel"));
    cancel->setObjectName(QStringLiteral("2"));
    auto* help = new QPushButton(tr("&Help"));
    help->setObjectName(QStringLiteral("1057"));
    help->setAutoDefault(false);
    auto* buttons = MakeButtonColumn({ok, cancel, help});

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CDlgInit::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgInit::reject);
    connect(help, &QPushButton::clicked, this, [] { Platform::ShowHelp(kHelpContext); });
    connect(m_pBrowse, &QPushButton::clicked, this, &CDlgInit::OnBrowse);
    resize(520, sizeHint().height());
}

void CDlgInit::showEvent(QShowEvent* event)
{
    // A show event comes each time the dialog is shown. The flag keeps a later one from moving the
    // window again and refilling fields the user has edited.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CDlgInit::OnInitDialog()
{
    // On the monitor the user is at.
    const QRect area = Screens::PointerArea();
    const QSize size = frameGeometry().size();
    // Centred with whole numbers: on an area starting at x = 1920 and 1920 wide, a 520 wide dialog
    // goes to 1920 + 960 - 260 = 2620.
    move(area.x() + area.width() / 2 - size.width() / 2,
         area.y() + area.height() / 2 - size.height() / 2);

    // Only the values still missing can be typed.
    const struct
    {
        QLineEdit* edit;
        // A reference to the member, not a copy, so the table must not outlive this call.
        const QString& value;
    } fields[] = {
        {m_pName, m_strName}, {m_pRealName, m_strRealName}, {m_pSharedDir, m_strSharedDir}};
    for (const auto& f : fields) {
        if (!f.value.isEmpty()) {
            f.edit->setText(f.value);
            f.edit->setEnabled(false);
        }
    }
    m_pBrowse->setEnabled(g_nWinVersion == OSV_WIN95 || g_nWinVersion >= OSV_NT4);
    // The first field that can still be typed in gets the focus, in the order on screen. When
    // every value was given, the focus stays where Qt puts it.
    for (QLineEdit* edit : {m_pName, m_pRealName, m_pSharedDir}) {
        if (edit->isEnabled()) {
            edit->setFocus();
            break;
        }
    }
}

void CDlgInit::OnBrowse()
{
    // An empty result means no folder was chosen and leaves the field as it was.
    const QString dir = Platform::BrowseForFolder(this, m_pSharedDir->text());
    if (!dir.isEmpty())
        m_pSharedDir->setText(dir);
}

// Each failed check returns before QDialog::accept(), so the dialog stays open with the focus
// where the correction is due. The members are overwritten before they are checked; they are
// meaningful to the caller only once the dialog has ended as accepted.
void CDlgInit::accept()
{
    m_strName = m_pName->text().left(8);
    if (m_strName.isEmpty()) {
        Platform::MessageBox(this, LoadString(IDS_ENTER_PARAMETER), MB_OK | MB_SYSTEMMODAL);
        m_pName->setFocus();
        return;
    }
    // The short name names the user's exchange file: it must be able to name a file.
    if (!RefuseShortNamePath(this, m_pName, m_strName, MB_OK | MB_SYSTEMMODAL)) {
        m_pName->selectAll(); // here the whole name is typed again
        return;
    }
    m_strRealName = m_pRealName->text().left(50);
    if (m_strRealName.isEmpty()) {
        Platform::MessageBox(this, LoadString(IDS_ENTER_PARAMETER), MB_OK | MB_SYSTEMMODAL);
        m_pRealName->setFocus();
        return;
    }
    m_strSharedDir = m_pSharedDir->text().left(254);
    if (!m_strSharedDir.isEmpty()) {
        // A folder typed or chosen here is checked at once; one given before was checked
        // when it was given.
        if (m_pSharedDir->isEnabled() &&
            !KeepSharedFolder(this, m_pSharedDir, m_strSharedDir, MB_OK | MB_SYSTEMMODAL))
            return;
        m_nNetConfigured = 1;
    } else {
        // A missing folder is told to the user but not refused: the dialog still closes as
        // accepted, with networking marked as not configured.
        Platform::MessageBox(this, LoadString(IDS_NO_SHARED_DIR), MB_OK | MB_SYSTEMMODAL);
        m_nNetConfigured = 0;
    }
    QDialog::accept();
}
