/*
 * Shows a note's author, path and time above fixed facts about the program. The constructor builds
 * the labels with placeholders, and OnInitDialog replaces those of the note with the values the
 * caller has put in the members, so these must be set before the dialog is initialised. Nothing
 * can be edited, and both ways of closing just pass to CDlgSingle.
 */
#include "DlgInfos.h"

#include "common/StringTable.h"
#include "dialogs/OpenDialogs.h"
#include "DlgControls.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 1;

QLabel* MakeLabel(const char* id, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(id));
    // Author and path may come from another user: never read as markup.
    label->setTextFormat(Qt::PlainText);
    // Lets the user select the text with the mouse and copy it, for instance a long path.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Refers to this dialog's entry in COpenDialogs, so the open state belongs to the program and not
// to one instance.
int32_t& CDlgInfos::s_bOpen = COpenDialogs::Flag(COpenDialogs::Infos);

CDlgInfos::CDlgInfos(QWidget* parent) : CDlgSingle(s_bOpen, parent)
{
    setWindowTitle(tr("Infos"));
    setObjectName(QStringLiteral("107"));

    const QString unknown = QStringLiteral("???");
    m_pAuthor = MakeLabel("1016", unknown);
    m_pTextPath = MakeLabel("1017", unknown);
    // Two lines high: a long path wraps at its separators or anywhere.
    m_pTextPath->setWordWrap(true);
    // Measured in the label's own font, so that two lines fit whatever font is in use. A short
    // path leaves the second line empty, which is why the text is aligned to the top.
    m_pTextPath->setMinimumHeight(2 * m_pTextPath->fontMetrics().lineSpacing());
    m_pTextPath->setMinimumWidth(260);
    m_pTextPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pMoment = MakeLabel("1018", unknown);

    auto* note = new QGroupBox(tr("  Infos on this note :  "));
    auto* noteForm = new QFormLayout(note);
    noteForm->addRow(tr("Author :"), m_pAuthor);
    noteForm->addRow(tr("Path and name :"), m_pTextPath);
    noteForm->addRow(tr("Creation or received time :"), m_pMoment);

    auto* program = new QGroupBox(tr("  Program infos :  "));
    auto* programForm = new QFormLayout(program);
    programForm->addRow(tr("Name :"), MakeLabel("1045", QStringLiteral("Plumtak - 16/32 bits")));
    programForm->addRow(tr("Version :"), MakeLabel("1047", tr("1.0 for Linux")));
    programForm->addRow(tr("Date :"), MakeLabel("1046", QStringLiteral("2026")));
    programForm->addRow(tr("Author :"), MakeLabel("1048", tr("The Plumtak developers")));

    auto* close = MakeButton("1", tr("&Close"));
    // Close has to be made the default explicitly, because MakeButton switches auto-default off.
    close->setDefault(true);
    // Escape ends the dialog through it, as through any cancel button.
    auto* cancel = MakeButton("2", tr("Annu&ler"));
    cancel->hide();
    auto* help = MakeButton("1057", tr("Plumtak &Help"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(cancel);
    buttons->addWidget(help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(program);
    layout->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, &CDlgInfos::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgInfos::reject);
    connect(help, &QPushButton::clicked, this, [] { Platform::ShowHelp(kHelpContext); });
}

// The placeholders are replaced even by empty values, so an unknown author shows as an empty label
// unless the caller supplies a text for it.
void CDlgInfos::OnInitDialog()
{
    m_pAuthor->setText(m_strAuthor);
    m_pTextPath->setText(m_strTextPath);
    QString moment;
    m_dtMoment.FormatDateTime(&moment); // an invalid moment gives an empty text
    m_pMoment->setText(moment);
}

void CDlgInfos::accept()
{
    CDlgSingle::accept();
}

void CDlgInfos::reject()
{
    CDlgSingle::reject();
}
