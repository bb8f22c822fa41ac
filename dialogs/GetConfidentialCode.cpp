#include "GetConfidentialCode.h"

#include "common/StringTable.h"
#include "dialogs/OpenDialogs.h"
#include "DlgControls.h"
#include "platform/MessageBox.h"
#include "settings/Settings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

int32_t& CGetConfidentialCode::s_bOpen = COpenDialogs::Flag(COpenDialogs::ConfidentialCode);

CGetConfidentialCode::CGetConfidentialCode(CSettings& settings, QWidget* parent)
    : CDlgSingle(s_bOpen, parent), m_settings(settings)
{
    setWindowTitle(tr("Enter your confidential code..."));
    setObjectName(QStringLiteral("112"));

    m_pCode = new QLineEdit;
    m_pCode->setObjectName(QStringLiteral("1008"));
    m_pCode->setEchoMode(QLineEdit::Password);
    m_pCode->setMaxLength(kMaxCode);
    auto* label = new QLabel(tr("Your code :"));
    label->setBuddy(m_pCode);
    auto* hint = new QLabel(tr("(if you have no code, just click on OK)"));
    // Hidden until a code typed is refused; a refused code would otherwise look like a
    // note that failed to open.
    m_pWrong = new QLabel(tr("This code is wrong: type it again or cancel."));
    m_pWrong->setObjectName(QStringLiteral("wrong"));
    m_pWrong->hide();

    auto* ok = MakeButton("1", tr("OK"));
    ok->setDefault(true);
    auto* cancel = MakeButton("2", tr("Cancel"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_pCode, 0, 1);
    layout->addWidget(ok, 0, 2);
    layout->addWidget(hint, 1, 0, 1, 2);
    layout->addWidget(cancel, 1, 2);
    layout->addWidget(m_pWrong, 2, 0, 1, 3);

    connect(ok, &QPushButton::clicked, this, &CGetConfidentialCode::accept);
    connect(cancel, &QPushButton::clicked, this, &CGetConfidentialCode::reject);
}

void CGetConfidentialCode::OnInitDialog()
{
    m_pCode->setMaxLength(kMaxCode);
    m_bAccepted = 0;
    m_pCode->clear();
    m_pWrong->hide();
    m_pCode->setFocus();
}

void CGetConfidentialCode::accept()
{
    const QString typed = m_pCode->text().left(kMaxCode);
    // The code is kept only as a hash: the typed text is checked against it, exactly
    // (case counts). Without a code, only an empty entry matches.
    if (m_settings.HasPersonalCode())
        m_bAccepted = m_settings.CheckPersonalCode(typed) ? 1 : 0;
    else
        m_bAccepted = typed.isEmpty() ? 1 : 0;
    if (!m_bAccepted) {
        // The dialog stays open with the entry selected, so the next try replaces it.
        m_pWrong->show();
        m_pCode->setFocus(Qt::OtherFocusReason);
        m_pCode->selectAll();
        return;
    }
    m_pCode->clear();
    m_pWrong->hide();
    CDlgSingle::accept();
}

void CGetConfidentialCode::reject()
{
    m_pCode->clear();
    m_pWrong->hide();
    CDlgSingle::reject();
}
