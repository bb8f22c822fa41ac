#include "note/NoteSaveReport.h"

#include "note/WndNote.h"

#include "platform/MessageBox.h"

#include <QCoreApplication>

#include <cstdio>

CNoteSaveReport::CNoteSaveReport(CWndNote& note) : m_note(note)
{
}

void CNoteSaveReport::Report(const QString& failure)
{
    if (failure.isEmpty()) {
        m_bFailureTold = false;
        return;
    }
    const QString text =
        QCoreApplication::translate(
            "CWndNote", "The note \"%1\" could not be saved: %2.\n\nWhat was saved before is "
                        "kept. Plumtak tries again at the next save.")
            .arg(m_note.m_record.m_strResume.trimmed(), failure);
    if (m_note.m_bClosing) {
        // The note goes away with the program: what it could not save is lost now, and no
        // one would see a box any more.
        ++CWndNote::s_nUnsavedAtClose;
        std::fprintf(stderr, "plumtak: %s\n", qPrintable(text.section(QLatin1Char('\n'), 0, 0)));
        return;
    }
    // Told once; the note tries again at every save and is told again only after a save
    // that worked.
    if (m_bFailureTold)
        return;
    m_bFailureTold = true;
    CWndNote* note = &m_note;
    QMetaObject::invokeMethod(
        note,
        [note, text] {
            if (note->m_bDestroying)
                return;
            const CWndNote::CModalScope scope(*note);
            Platform::MessageBox(note, text, MB_OK | MB_ICONEXCLAMATION);
        },
        Qt::QueuedConnection);
}
