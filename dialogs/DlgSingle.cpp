#include "DlgSingle.h"

#include "common/StringTable.h"
#include "platform/MessageBox.h"

CDlgSingle::CDlgSingle(int32_t& openFlag, QWidget* parent) : QDialog(parent), m_rOpenFlag(openFlag)
{
    // A note's dialog blocks that note only: the other notes stay usable meanwhile.
    if (parent)
        setWindowModality(Qt::WindowModal);
}

CDlgSingle::~CDlgSingle()
{
    if (m_bHoldsFlag)
        m_rOpenFlag = 0;
}

bool CDlgSingle::Initialise()
{
    m_bInitialised = true;
    m_bRefused = 0;
    if (m_rOpenFlag) {
        Platform::MessageBox(parentWidget(), LoadString(IDS_ONE_DIALOG), MB_OK | MB_SYSTEMMODAL);
        m_bRefused = 1;
        // Ends as cancelled without passing through reject(): the flag is the open
        // dialog's, not ours.
        QDialog::done(QDialog::Rejected);
        m_bInitialised = false;
        return false;
    }
    m_rOpenFlag = 1;
    m_bHoldsFlag = true;
    OnInitDialog();
    return true;
}

int CDlgSingle::exec()
{
    // A refused dialog has ended before any event loop runs; entering one would block.
    if (!m_bInitialised && !Initialise())
        return QDialog::Rejected;
    return QDialog::exec();
}

void CDlgSingle::setVisible(bool visible)
{
    if (visible && !m_bInitialised && !Initialise())
        return; // refused: never shown
    QDialog::setVisible(visible);
}

void CDlgSingle::EndOpen()
{
    if (!m_bRefused && m_bHoldsFlag) {
        m_bHoldsFlag = false;
        m_rOpenFlag = 0;
    }
    m_bRefused = 0;
    m_bInitialised = false;
}

void CDlgSingle::accept()
{
    EndOpen();
    QDialog::accept();
}

void CDlgSingle::reject()
{
    EndOpen();
    QDialog::reject();
}
