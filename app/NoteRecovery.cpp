#include "NoteRecovery.h"

#include "common/NoteTitle.h"
#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"
#include "note/NoteRecord.h"
#include "platform/PrivateFile.h"
#include "platform/Registry.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <map>

namespace {

// Recovered notes are laid out in steps from the default place, so that none hides another.
constexpr int kCascadeStep = 24;
constexpr int kCascadeCount = 10;

} // namespace

QString CNoteRecovery::TitleOf(const QString& plainText)
{
    return NoteTitle::FromText(plainText);
}

CNoteRecovery::SReport CNoteRecovery::Recover(CSettings& settings, const QString& noteDir,
                                              const QRect& screen)
{
    SReport report;
    CRegistry& registry = settings.Registry();
    static const QRegularExpression s_name(QStringLiteral("^NOTE([1-9][0-9]{0,4})$"));
    std::map<int, QString> files; // by number, so the notes come back in their order
    for (const QString& name : QDir(noteDir).entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        const QRegularExpressionMatch match = s_name.match(name);
        const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
        if (number > 0 && number <= 32767)
            files.emplace(number, noteDir + QLatin1Char('/') + name);
    }

    int highest = 0;
    registry.BeginBatch();
    for (const auto& [number, path] : files) {
        int type = 0;
        if (registry.QueryValue(RegKeys::Notes, QString::number(number), 1 << 20, &type, nullptr))
            continue; // the store knows it already
        QFile file;
        if (PrivateFile::OpenForReading(path, &file).eStatus != PrivateFile::Done)
            continue; // not a regular file: not a note of the user's
        QByteArray rtf;
        QTextDocument doc;
        QString title;
        // Whoever the text was for, it is the user's: the reader's name is not checked.
        NoteTextFile::EError header = NoteTextFile::NoError;
        NoteTextFile::VerifyDestin(file, QString(), &header);
        if ((header == NoteTextFile::NoError || header == NoteTextFile::NotAdmitted) &&
            NoteTextFile::ReadStream(file, NoteTextFile::NoteStorage, &rtf) &&
            (rtf.isEmpty() || RtfCodec::Read(rtf, &doc))) {
            title = TitleOf(doc.toPlainText());
        } else {
            // Kept as it is: the note says it cannot read it when it opens.
            title = QStringLiteral("NOTE%1").arg(number);
            ++report.nUnreadable;
        }

        CNoteRecord record(settings, screen, -1, OriginOwn);
        const int offset = (report.nRecovered % kCascadeCount) * kCascadeStep;
        record.m_rcNormal =
            SRect{record.m_rcNormal.left + offset, record.m_rcNormal.top + offset,
                  record.m_rcNormal.right + offset, record.m_rcNormal.bottom + offset};
        record.m_rcReduced = record.m_rcNormal;
        record.m_rcWork = record.m_rcNormal;
        record.m_strResume = title;
        record.m_nId = int16_t(number);
        QString text;
        record.FormatRecord(&text, QString());
        if (registry.SetString(RegKeys::Notes, QString::number(number), text)) {
            ++report.nRecovered;
            highest = std::max(highest, number);
        }
    }
    if (report.nRecovered > 0) {
        QString counter;
        const int next = highest >= 32767 ? CNoteRecord::FirstId : highest + 1;
        if (!registry.QueryString(RegKeys::Root, QStringLiteral("nNewId"), 1024, &counter) ||
            counter.toInt() < next)
            registry.SetString(RegKeys::Root, QStringLiteral("nNewId"),
                               QString::number(std::max<int>(next, CNoteRecord::FirstId)));
        registry.SetDword(RegKeys::Root, QStringLiteral("DeliveredNotes"), 1);
    }
    if (!registry.EndBatch())
        report.nRecovered = 0;
    return report;
}
