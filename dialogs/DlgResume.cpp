/*
 * Asks for a note's one-line title and places the prompt against the note's window. The caller
 * fills m_strResume, m_bAllowCancel and m_rcOwner before showing the dialog; OnInitDialog then
 * loads them into the controls built by the constructor and makes the first placement. accept
 * writes the checked text back to m_strResume, or keeps the dialog open. setVisible and moveEvent
 * both lead to PlaceAgainIfFrameChanged, which repeats the placement when the frame turns out to
 * have another size.
 */
#include "DlgResume.h"

#include "common/StringTable.h"
#include "dialogs/OpenDialogs.h"
#include "DlgControls.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kHelpContext = 27;
constexpr int kGap = 5; // pixels between the note and the dialog

} // namespace

int32_t& CDlgResume::s_bOpen = COpenDialogs::Flag(COpenDialogs::Resume);

CDlgResume::CDlgResume(QWidget* parent) : CDlgSingle(s_bOpen, parent)
{
    setWindowTitle(tr("Note resume..."));
    setObjectName(QStringLiteral("106"));

    m_pResume = new QLineEdit;
    m_pResume->setObjectName(QStringLiteral("1015"));
    auto* label = new QLabel(tr("&Resume :"));
    label->setBuddy(m_pResume);

    auto* ok = MakeButton("1", tr("&OK"));
    ok->setDefault(true);
    m_pCancel = MakeButton("2", tr("&Cancel creation"));
    // Stays off until OnInitDialog reads m_bAllowCancel, which the caller can set only after
    // construction.
    m_pCancel->setEnabled(false);
    auto* help = MakeButton("1057", QStringLiteral("&?"));
    help->setFixedWidth(help->fontMetrics().horizontalAdvance(QStringLiteral("?")) + 24);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_pResume, 1);
    layout->addWidget(ok);
    layout->addWidget(m_pCancel);
    layout->addWidget(help);

    connect(ok, &QPushButton::clicked, this, &CDlgResume::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CDlgResume::reject);
    connect(help, &QPushButton::clicked, this, [] { Platform::ShowHelp(kHelpContext); });

    // A fixed size, known before the first showing, so that the dialog can be placed
    // against its note before it appears.
    const QSize hint = sizeHint();
    setFixedSize(qMax(hint.width(), 460), hint.height());
}

// An owner at (100, 200) sized 300 x 150 and a 480 x 80 dialog give x = 100 + (300 - 480) / 2 = 10
// and y = 200 - 80 - 5 = 115. With the owner at y = 50, y would be -35, so the dialog goes below,
// at 200 + 5 = 205.
QPoint CDlgResume::PlaceNearOwner(const QRect& rcOwner, const QSize& size, const QRect& rcDesktop)
{
    // Right and bottom are exclusive here, as in the note's window rectangle.
    const int left = rcOwner.x();
    const int right = rcOwner.x() + rcOwner.width();
    const int top = rcOwner.y();
    const int bottom = rcOwner.y() + rcOwner.height();
    const int desktopRight = rcDesktop.x() + rcDesktop.width();

    int x = left + ((right - left) - size.width()) / 2;
    if (x < rcDesktop.x())
        x = rcDesktop.x();
    if (x + size.width() > desktopRight)
        x = desktopRight - size.width();

    int y = top - size.height() - kGap;
    if (y < rcDesktop.y())
        y = bottom + kGap;
    return {x, y};
}

void CDlgResume::setVisible(bool visible)
{
    // The base call comes first: PlaceAgainIfFrameChanged does nothing until isVisible() is true.
    CDlgSingle::setVisible(visible);
    if (m_bRefused)
        return; // never shown
    if (visible)
        PlaceAgainIfFrameChanged();
    else
        m_bPlacePending = false;
}

void CDlgResume::OnInitDialog()
{
    m_pCancel->setEnabled(m_bAllowCancel != 0);

    PlaceDialog();

    m_pResume->setMaxLength(kMaxResume);
    m_pResume->setText(m_strResume);
    m_pResume->selectAll();
    m_pResume->setFocus();
}

void CDlgResume::PlaceDialog()
{
    // Cleared before move(), which can call moveEvent at once; a pending flag there could start a
    // nested placement.
    m_bPlacePending = false;
    QRect rcOwner = m_rcOwner;
    if (rcOwner.isNull() && parentWidget())
        rcOwner = parentWidget()->window()->frameGeometry();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (rcOwner.isNull() || !screen)
        return;
    m_sizePlaced = frameGeometry().size();
    // The virtual geometry spans the monitors of the desktop, so a note on a second one keeps its
    // dialog beside it.
    move(PlaceNearOwner(rcOwner, m_sizePlaced, screen->virtualGeometry()));
    m_bPlacePending = true;
}

void CDlgResume::PlaceAgainIfFrameChanged()
{
    if (m_bPlacePending && isVisible() && frameGeometry().size() != m_sizePlaced)
        PlaceDialog();
}

void CDlgResume::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    PlaceAgainIfFrameChanged();
}

void CDlgResume::accept()
{
    QString resume = m_pResume->text().left(kMaxResume);
    if (resume.isEmpty())
        resume = QStringLiteral(" ");
    // The resume is a field of the comma-separated note record.
    const qsizetype comma = resume.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        Platform::MessageBox(this, LoadString(IDS_NO_COMMAS), MB_OK);
        m_pResume->setFocus();
        // Selects the first comma, index 2 in "ab,cd", so that the next key typed replaces it.
        m_pResume->setSelection(static_cast<int>(comma), 1);
        return;
    }
    m_strResume = resume;
    CDlgSingle::accept();
}

void CDlgResume::reject()
{
    CDlgSingle::reject();
}
