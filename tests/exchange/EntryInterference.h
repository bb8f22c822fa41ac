#pragma once

// Another machine's doings between a sender's write of its [Notes] entry and its read-back,
// played through the sender's hook on the folder the other machine sees.

#include "exchange/NoteSender.h"
#include "ExchangeWorld.h"
#include "note/NoteRecord.h"
#include "platform/ProfileFile.h"
#include "platform/SharedFiles.h"

#include <QList>
#include <QString>
#include <QTest>

/** What happens to the entry after one of the sender's writes. */
enum EInterference
{
    Untouched,
    Lost,    ///< a stale copy of the exchange file, without the entry, replaces it
    CutOff,  ///< the entry ends in the middle of its record
    TakenIn, ///< the recipient took the note in: entry and note file are gone
};

/**
 * Installs the sender's hook: after write k, rounds[k] is done to the entry in the folder
 * otherDir (the same folder seen from another machine, or the sender's own). Counts the
 * writes in *writes.
 */
inline void InterfereWithEntries(const QString& otherDir, const QList<int>& rounds, int* writes)
{
    *writes = 0;
    SetEntryWrittenHookForTests([=](const QString& file, int16_t n, int round) {
        ++*writes;
        const QString ini = otherDir + "/" + file.section('/', -1);
        const QString key = QString::number(n);
        const int what = round < rounds.size() ? rounds[round] : Untouched;
        if (what == Lost || what == TakenIn)
            ProfileFile::DeleteKey(ini, "Notes", key);
        if (what == TakenIn)
            SharedFiles::RemoveFile(otherDir + "/NOTE" + key);
        if (what == CutOff) {
            const QString record = ProfileFile::ReadString(ini, "Notes", key, QString(), 4096);
            ProfileFile::WriteString(ini, "Notes", key, record.left(record.size() / 2));
        }
    });
}

/**
 * sender sends a note (with a text or without) to CARL while the other machine does rounds
 * to the entry in otherDir; then checks the report, the number of writes and what is left
 * of the entry and the note file.
 */
inline void SendThroughInterference(SWorldUser& sender, const QString& otherDir, bool withText,
                                    const QList<int>& rounds, bool done, int writes, bool entryLeft)
{
    const QString carlIni = otherDir + "/CARL.INI";
    int written = 0;
    InterfereWithEntries(otherDir, rounds, &written);
    CNoteRecord note(sender.Settings(), QRect(0, 0, 1024, 768), -1, OriginOwn);
    note.m_strResume = "Read back";
    const std::optional<QByteArray> rtf =
        withText ? std::optional<QByteArray>(RtfOf("the text")) : std::nullopt;
    const QList<SSendReport> reports = SendNote(note, rtf, {"CARL"}, {});
    SetEntryWrittenHookForTests({});
    QCOMPARE(reports.size(), 1);
    QCOMPARE(written, writes);
    QCOMPARE(reports[0].status, done ? SendDone : SendEntryFailed);

    const QString key = QString::number(reports[0].nNote);
    if (entryLeft) {
        // The entry in the file is the whole record the note makes.
        QString record;
        note.FormatRecord(&record, "0,0,0,-1");
        QCOMPARE(ProfileFile::KeyList(carlIni, "Notes"), QStringList{key});
        QCOMPARE(ProfileFile::ReadString(carlIni, "Notes", key, QString(), 4096), record);
    } else {
        QCOMPARE(ProfileFile::KeyList(carlIni, "Notes"), QStringList());
    }
    if (!done) {
        // Reported as failed: nothing of it is left to arrive as a note without its text.
        QVERIFY(!SendErrorText(reports[0], otherDir).isEmpty());
        QCOMPARE(QDir(otherDir).entryList({"NOTE*"}, QDir::Files), QStringList());
    }
}
