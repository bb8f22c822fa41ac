#include "note/NoteTextChild.h"

#include "note/WndNote.h"
#include "note/WndNoteAccessible.h"

#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"
#include "editor/RtfEdit.h"
#include "platform/Metrics.h"
#include "settings/Settings.h"

#include <QFile>
#include <QTextDocument>

CNoteTextChild::CNoteTextChild(CWndNote& note) : m_note(note)
{
}

bool CNoteTextChild::Make(bool forText)
{
    CNoteRecord& record = m_note.m_record;
    const SRect& c = record.m_rcChild;
    const int frame = record.m_bReduced ? SM_CXBORDER : SM_CXFRAME;
    // Shown once its text and colour are in: a text loaded into a child not yet shown is
    // laid out once, when it is.
    m_note.m_pTextChild =
        new CRtfEdit(&m_note, QRect(c.left + frame, c.top + frame, c.Width(), c.Height()),
                     CWndNote::IDC_TEXT_CHILD, record.Settings().Registry(),
                     forText ? CRtfEdit::StartForText : CRtfEdit::StartHidden);
    QObject::connect(m_note.m_pTextChild->document(), &QTextDocument::contentsChanged, &m_note,
                     &CWndNote::OnTextEdited);
    CWndNoteAccessible::TitleChanged(m_note);
    // "Select back&ground..." of the text's menu comes to the note as a right press there.
    QObject::connect(m_note.m_pTextChild, &CRtfEdit::BackgroundRequested, &m_note,
                     &CWndNote::RightPressAt);
    return m_note.m_pTextChild != nullptr;
}

bool CNoteTextChild::Create(QStringList* messages)
{
    Layout();
    if (!Make(true))
        return false;
    m_note.LoadNoteText(messages);
    ApplyBackground();
    // Said either way: a child neither shown nor hidden shows with its window.
    m_note.m_pTextChild->setVisible(!m_note.m_record.m_bConfidential);
    return true;
}

void CNoteTextChild::ApplyBackground()
{
    if (!m_note.m_pTextChild)
        return;
    const CNoteRecord& record = m_note.m_record;
    const bool useSystem =
        record.m_nBgKind == 0 || (record.m_nBgKind == 100 && record.Settings().m_nStyle == 0);
    m_note.m_pTextChild->SetBackgroundColor(useSystem, record.m_crBg);
}

void CNoteTextChild::Layout()
{
    CNoteRecord& record = m_note.m_record;
    const int frame = record.m_bReduced ? SM_CXBORDER : SM_CXFRAME;
    const int clientWidth = m_note.width() - 2 * frame;
    const int clientHeight = m_note.height() - 2 * frame;
    const bool button = !record.m_bReduced && m_note.HasBottomButton();
    record.m_rcChild = SRect{0, CWndNote::STRIP_HEIGHT, clientWidth,
                             clientHeight - (button ? CWndNote::BOTTOM_BUTTON_HEIGHT : 0)};
}

void CNoteTextChild::Place()
{
    Layout();
    const CNoteRecord& record = m_note.m_record;
    const int frame = record.m_bReduced ? SM_CXBORDER : SM_CXFRAME;
    m_note.m_pTextChild->setGeometry(record.m_rcChild.left + frame, record.m_rcChild.top + frame,
                                     record.m_rcChild.Width(), record.m_rcChild.Height());
}

void CNoteTextChild::UpdateFocus()
{
    CRtfEdit* child = m_note.m_pTextChild;
    if (!child)
        return;
    // Text out of sight (reduced) or locked takes no keys and gives nothing to copy.
    const bool usable = !m_note.m_record.m_bReduced && !m_note.m_record.m_bConfidential;
    child->setFocusPolicy(usable ? Qt::StrongFocus : Qt::NoFocus);
    if (!usable && m_note.focusWidget() == child) {
        child->clearFocus();
        m_note.setFocus(Qt::OtherFocusReason);
    }
}

std::optional<QByteArray> CNoteTextChild::TextForSending() const
{
    if (m_note.m_pTextChild)
        return RtfCodec::Write(*m_note.m_pTextChild->document());
    const CNoteRecord& record = m_note.m_record;
    if (!record.m_bChildPending)
        return std::nullopt; // a note without a text area
    // A note restored reduced has its text only in its file until it is enlarged.
    QFile file(record.m_strTextPath);
    QByteArray rtf;
    if (!file.open(QIODevice::ReadOnly) ||
        !NoteTextFile::VerifyDestin(file, record.Settings().m_strYourName) ||
        !NoteTextFile::ReadStream(file, NoteTextFile::NoteStorage, &rtf))
        return QByteArray();
    return rtf;
}
