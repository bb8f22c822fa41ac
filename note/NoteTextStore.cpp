#include "note/NoteTextStore.h"

#include "note/WndNote.h"

#include "editor/RtfEdit.h"
#include "platform/Clock.h"
#include "platform/PrivateFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextDocument>

#include <algorithm>

CNoteTextStore::CNoteTextStore(CWndNote& note) : m_note(note)
{
}

bool CNoteTextStore::SaveText(const QString& path, QString* failure)
{
    // Whatever saves the note saves its text: an idle save still to come has no more to do.
    m_idleSaveTimer.stop();
    if (!m_note.m_pTextChild)
        return true;
    // A text unchanged since it was loaded from or saved to this very file is already
    // there: a note saves at every deactivation, and every note at start-up.
    // A stored note without a text file reads as the empty default note and stays
    // without one until its text changes; so does a note whose file could not be read.
    QTextDocument* doc = m_note.m_pTextChild->document();
    if (!doc->isModified() && path == m_strTextOnDisk &&
        (m_bTextFileUnreadable ||
         (PrivateFile::Examine(path) == PrivateFile::Done) != m_bNoTextFile))
        return true;
    // A file that could not be read and could not be moved aside is never saved over.
    if (path == m_strKeptTextPath) {
        *failure = QCoreApplication::translate(
            "CWndNote", "its text file could not be read and is kept as it is");
        return false;
    }
    if (!m_note.m_pTextChild->SaveText(path, QString(), CRtfEdit::NoteStorage, failure))
        return false;
    doc->setModified(false);
    m_strTextOnDisk = path;
    m_bNoTextFile = false;
    m_bTextFileUnreadable = false;
    return true;
}

void CNoteTextStore::TextEdited()
{
    // Loading a text changes it too, but leaves nothing to save; a note closing or not yet
    // made saves at its own moment, and so does an arrival until it is taken in.
    if (!m_note.m_bWindowMade || m_note.Record().m_bCreating || m_note.m_bDestroying ||
        m_note.m_bClosing || !m_note.m_pTextChild ||
        !m_note.m_pTextChild->document()->isModified() ||
        m_note.Record().m_nOrigin == OriginArrived)
        return;
    // The save waits for a pause in the typing, so a long text is not written at every key;
    // typing that never pauses is still saved now and then.
    const uint32_t now = Platform::Clock().TickCount();
    if (!m_idleSaveTimer.isActive())
        m_dwFirstUnsavedTick = now;
    const uint32_t waited = now - m_dwFirstUnsavedTick; // the tick count wraps
    m_nIdleSaveDelayMs =
        waited >= uint32_t(CWndNote::IDLE_SAVE_LONGEST_MS)
            ? 0
            : std::min(CWndNote::IDLE_SAVE_PAUSE_MS, CWndNote::IDLE_SAVE_LONGEST_MS - int(waited));
    m_idleSaveTimer.start(m_nIdleSaveDelayMs, Qt::CoarseTimer, &m_note);
}

bool CNoteTextStore::OnTimer(int timerId)
{
    if (timerId != m_idleSaveTimer.timerId())
        return false;
    m_idleSaveTimer.stop();
    if (m_note.m_pTextChild && m_note.m_pTextChild->document()->isModified() &&
        !m_note.m_bDestroying)
        m_note.Record().Save();
    return true;
}

void CNoteTextStore::Load(QStringList* messages)
{
    // A text file that cannot be read is never saved over: it is moved aside, and the note
    // starts empty. Files in the shared directory are not the note's to move.
    const bool ownFile = m_note.Record().m_nOrigin != OriginArrived;
    auto keep = [this, ownFile](CRtfEdit::ELoad result) -> QString {
        // The message says what becomes of the text: no second message at the first save.
        m_note.m_saveReport.MarkTold();
        if (result == CRtfEdit::LoadRefused)
            return QCoreApplication::translate(
                "CWndNote", "It was left alone: the note starts empty, and its text "
                            "cannot be saved until that file is removed.");
        if (!ownFile)
            return QString();
        const QString aside =
            PrivateFile::MoveAside(m_note.Record().m_strTextPath, QStringLiteral(".damaged"));
        if (aside.isEmpty()) {
            m_strKeptTextPath = m_note.Record().m_strTextPath;
            return QCoreApplication::translate(
                "CWndNote", "It could not be moved aside and stays as it is: the note "
                            "starts empty, and its text is not saved over that file.");
        }
        return QCoreApplication::translate("CWndNote",
                                           "The file was kept as %1; the note starts empty.")
            .arg(QDir::toNativeSeparators(aside));
    };
    CRtfEdit::ELoad result = CRtfEdit::LoadMissing;
    const bool loaded = m_note.m_pTextChild->LoadText(
        m_note.Record().m_strTextPath, CRtfEdit::NoteStorage, &result, keep, messages);
    // A missing file is the empty note: nothing to write while it stays empty.
    m_bNoTextFile = m_note.Record().m_nOrigin == OriginOwn && result == CRtfEdit::LoadMissing;
    if (!loaded) {
        // The empty note; a file that was opened, even refused, drops the paragraph
        // defaults still to come, as a load does.
        m_note.m_pTextChild->StartEmpty();
        if (result != CRtfEdit::LoadMissing)
            m_note.m_pTextChild->ClearParagraphDefaultsPending();
    }
    if (loaded || m_bNoTextFile) {
        m_note.m_pTextChild->document()->setModified(false);
        m_strTextOnDisk = m_note.Record().m_strTextPath;
    } else if (result != CRtfEdit::LoadMissing) {
        // The note starts empty, and nothing is written until the user changes it.
        m_note.m_pTextChild->document()->setModified(false);
        m_strTextOnDisk = m_note.Record().m_strTextPath;
        m_bTextFileUnreadable = true;
    }
}
