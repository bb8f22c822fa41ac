/*
 * Keeps a running list of text lines in a modeless window that is hidden, not destroyed, when
 * closed. Every way of closing it ends in accept(), which also clears the caller's flag, so that
 * variable must outlive the dialog.
 */
#include "DlgNotify.h"

#include "DlgControls.h"
#include "platform/HelpViewer.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int kHelpContext = 31;

} // namespace

CDlgNotify::CDlgNotify(int32_t& shownFlag, QWidget* parent) : QDialog(parent), m_rShown(shownFlag)
{
    setWindowTitle(tr("Notifications list"));
    setObjectName(QStringLiteral("118"));
    setModal(false);

    m_pList = new QListWidget;
    m_pList->setAccessibleName(windowTitle());
    m_pList->setObjectName(QStringLiteral("1049"));
    // Unsorted, a new item lands at the end, which AddLine() relies on when it takes the old count
    // as the new row.
    m_pList->setSortingEnabled(false);

    auto* close = MakeButton("1", tr("Close"));
    close->setDefault(true);
    auto* help = MakeButton("1057", tr("&Help"));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(MakeButtonColumn({close, help}));
    resize(460, 160);

    connect(close, &QPushButton::clicked, this, &CDlgNotify::accept);
    connect(help, &QPushButton::clicked, this, [] { Platform::ShowHelp(kHelpContext); });
}

bool CDlgNotify::AddLine(const QString& line)
{
    const int before = m_pList->count();
    m_pList->addItem(line);
    if (m_pList->count() != before + 1)
        return false;
    m_pList->scrollToItem(m_pList->item(before), QAbstractItemView::PositionAtTop);
    return true;
}

QStringList CDlgNotify::Lines() const
{
    QStringList lines;
    for (int i = 0; i < m_pList->count(); ++i)
        lines.append(m_pList->item(i)->text());
    return lines;
}

void CDlgNotify::accept()
{
    // QDialog::accept() is not called, so no result is set and no accepted signal is sent.
    m_rShown = 0;
    hide();
}

void CDlgNotify::reject()
{
    // Escape and the window's close button do as "Close" does.
    accept();
}
