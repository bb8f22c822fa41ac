/*
 * Sends a note from the command line without opening a window. Run turns the arguments into a
 * request with Parse, sets up an offscreen Qt application and passes the request to Send. Send
 * checks the user's settings and the shared folder, matches every recipient against the known
 * users and makes the text, and only then sends, so an error in any of these steps leaves nothing
 * sent. Failures are printed on the standard error output and show in the exit code, which tells
 * bad usage from a failed send.
 */
#include "SendCommand.h"

#include "common/StringTable.h"
#include "common/Translations.h"
#include "dialogs/DlgResume.h"
#include "editor/RtfCodec.h"
#include "editor/TextFormat.h"
#include "exchange/NoteSender.h"
#include "exchange/SharedFolder.h"
#include "exchange/UserDirectory.h"
#include "note/NoteRecord.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "platform/SharedFiles.h"
#include "settings/HeadlessSettings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <memory>

namespace {

const QString kSend = QStringLiteral("--send");
const QString kTitle = QStringLiteral("--title");
const QString kText = QStringLiteral("--text");
const QString kRtf = QStringLiteral("--rtf");
// In milliseconds; the message about a locked file divides the wait by 1000 and so says 5 seconds.
constexpr int kSendLockWaitMs = 5000;

void PrintError(const QString& text)
{
    std::fprintf(stderr, "plumtak: %s\n", text.toLocal8Bit().constData());
}

/** The note's text as RTF, made the way a typed or loaded note text is made. */
std::optional<QByteArray> NoteText(const SendCommand::SRequest& request, CRegistry& registry,
                                   QString* error)
{
    // The text starts in the default font, as a new note's text does; no window is made.
    QTextDocument document;
    QTextCursor cursor(&document);
    // Must come before the text is inserted, which takes on the format the cursor has by then.
    TextFormat::StartEmpty(document, cursor, TextFormat::ReadDefaultFont(registry));
    if (request.text) {
        cursor.insertText(*request.text);
        return RtfCodec::Write(document);
    }
    // Parse lets a request through only with exactly one of text and rtfFile, so without a text
    // the file name is there.
    const QString& path = *request.rtfFile;
    QByteArray rtf;
    QString why;
    // RtfCodec::MaxInputBytes is passed as the limit for what is read from the file.
    if (!SharedFiles::ReadRegularFile(path, RtfCodec::MaxInputBytes, &rtf)) {
        *error = Translations::Early("SendCommand", "The file %1 cannot be read.").arg(path);
        return std::nullopt;
    }
    if (!RtfCodec::Read(rtf, &document, &why)) {
        *error = Translations::Early("SendCommand", "The file %1 is not a readable RTF text%2")
                     .arg(path, why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why);
        return std::nullopt;
    }
    // The document is written out anew instead of passing on the file's bytes, so what is sent is
    // RTF as this program writes it, holding what the codec took from the file.
    return RtfCodec::Write(document);
}

int Send(const SendCommand::SRequest& request)
{
    const QString noHome = Paths::MissingHomeReason();
    if (!noHome.isEmpty()) {
        PrintError(noHome);
        return SendCommand::ExitFailed;
    }
    const QString registryPath = CRegistry::DefaultPath();
    // Tested before the registry is opened, so that a user who never started the program is told
    // to do so instead of getting the message about settings that cannot be opened.
    if (!QFileInfo::exists(registryPath)) {
        PrintError(Translations::Early("SendCommand",
                                       "Plumtak has not been set up for this user yet: start it "
                                       "once and give your name and shared folder."));
        return SendCommand::ExitFailed;
    }
    CRegistry registry;
    CHeadlessSettings settings(registry);
    if (!registry.Open(registryPath) || !settings.OpenKeys()) {
        PrintError(Translations::Early("SendCommand", "The settings in %1 cannot be opened.")
                       .arg(registryPath));
        return SendCommand::ExitFailed;
    }
    settings.LoadSettings();
    settings.LoadBackgroundDefaults();
    if (settings.m_strYourName.isEmpty()) {
        PrintError(LoadString(IDS_PARAMS_MISSING));
        return SendCommand::ExitFailed;
    }
    // Only mode 1, receiving through a shared folder, can send from here.
    if (settings.m_nCommMode != 1) {
        PrintError(Translations::Early("SendCommand",
                                       "Receiving notes in a shared folder is not configured, so "
                                       "no note can be sent."));
        return SendCommand::ExitFailed;
    }
    const CSharedFolder folder(settings.m_strSharedDir);
    // An empty message means that the check found nothing to complain of.
    const QString folderMessage = folder.CheckMessage();
    if (!folderMessage.isEmpty()) {
        PrintError(folderMessage);
        return SendCommand::ExitFailed;
    }

    // The recipients the send dialog would offer: the user cache, brought up to date.
    CUserDirectory users(settings);
    users.SyncUsers(false, false);
    const QStringList known = users.ListUsers();
    QStringList recipients;
    for (const QString& name : request.aRecipients) {
        // Parse has put the names in upper case, while the directory may spell them otherwise, so
        // case is ignored here and the directory's own spelling is what goes on to SendNote.
        auto same = [&name](const QString& k) { return k.compare(name, Qt::CaseInsensitive) == 0; };
        const auto found = std::find_if(known.cbegin(), known.cend(), same);
        // One unknown name ends the command before anything is sent, so the known recipients get
        // nothing either.
        if (found == known.cend()) {
            PrintError(Translations::Early("SendCommand",
                                           "%1 is not a known user of the shared folder %2.")
                           .arg(name, folder.Dir()));
            return SendCommand::ExitFailed;
        }
        recipients.append(*found);
    }

    QString error;
    const std::optional<QByteArray> rtf = NoteText(request, registry, &error);
    if (!rtf) {
        PrintError(error);
        return SendCommand::ExitFailed;
    }

    const QScreen* screen = QGuiApplication::primaryScreen();
    // The note is placed on the area of all screens together, or on 1024 by 768 when Qt reports no
    // screen.
    CNoteRecord note(settings, screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768), -1,
                     OriginOwn);
    // Parse accepts an empty title; the note then carries a single blank.
    note.m_strResume = request.strTitle.isEmpty() ? QStringLiteral(" ") : request.strTitle;
    // The note's number is the first field of every receipt the recipients write back:
    // a number of the user's own counter, as a note of hers would have, makes each
    // receipt a line of its own. No record is stored under it.
    note.AllocateId();

    // The options the send dialog remembers, with its rules: a note shown for a time is
    // neither confidential nor reported as read.
    SSendOptions options;
    options.bNotifyReceived = settings.m_bNotifyWhenDisplayed;
    options.bNotifyRead = settings.m_bNotifyWhenRead;
    options.bConfidential = settings.m_bConfidentialNote;
    options.nDisplaySeconds = settings.m_nTmpTime;
    // A display time holds only from 1 to 60 seconds and only without the other two options. With
    // 30 set, the note is shown for 30 seconds, but if read receipts are on the value becomes -1,
    // as it does for 0 or 61.
    if (options.bConfidential || options.bNotifyRead || options.nDisplaySeconds < 1 ||
        options.nDisplaySeconds > 60)
        options.nDisplaySeconds = -1;

    // One failure is enough for ExitFailed, even if other recipients got the note. The loop still
    // goes on, so that each failed recipient is reported.
    int status = SendCommand::ExitSent;
    for (const SSendReport& report : SendNote(note, rtf, recipients, options)) {
        if (report.status == SendDone)
            continue;
        status = SendCommand::ExitFailed;
        const QString exchangeFile = folder.ExchangeFile(report.strRecipient);
        // A failed entry is blamed on a lock if the exchange file is the one recorded as busy or
        // if another program holds it at this moment. Any other failure gets the general text for
        // its report.
        if (report.status == SendEntryFailed && !exchangeFile.isEmpty() &&
            (ProfileFile::BusyPath() == exchangeFile || ProfileFile::IsLockedByOther(exchangeFile)))
            PrintError(Translations::Early("SendCommand",
                                           "The file %1 stayed locked by another program for %2 "
                                           "seconds, so the note was not sent to %3.")
                           .arg(exchangeFile)
                           .arg(ProfileFile::LockWait() / 1000)
                           .arg(report.strRecipient));
        else
            PrintError(SendErrorText(report, folder.Dir()));
    }
    return status;
}

} // namespace

namespace SendCommand {

// Only tells whether the command line is meant for Parse, without checking it. The equals sign is
// part of the comparison, so a longer word such as "--sender" does not match.
bool IsSendRequest(const QStringList& args)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == kSend || args[i].startsWith(kSend + QLatin1Char('=')))
            return true;
    }
    return false;
}

// Takes each option as "--title X" or "--title=X", in any order, and stops at the first error,
// which it puts in error. The checks on the whole request come after the loop, when all options
// are known.
std::optional<SRequest> Parse(const QStringList& args, QString* error)
{
    SRequest request;
    std::optional<QString> send;
    std::optional<QString> title;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString option = args[i];
        std::optional<QString> value;
        // Only the first equals sign separates: "--text=a=b" gives the option "--text" and the
        // value "a=b". With nothing after the sign the value is empty but still counts as given.
        const qsizetype eq = option.indexOf(QLatin1Char('='));
        if (option.startsWith(QLatin1String("--")) && eq > 0) {
            value = option.mid(eq + 1);
            option.truncate(eq);
        }
        // Points at the place where the value belongs, so that the checks for a missing value and
        // for a repeated option are written once for all four.
        std::optional<QString>* target = option == kSend    ? &send
                                         : option == kTitle ? &title
                                         : option == kText  ? &request.text
                                         : option == kRtf   ? &request.rtfFile
                                                            : nullptr;
        if (!target) {
            *error =
                Translations::Early("SendCommand", "Unknown option %1 with --send.").arg(args[i]);
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                *error = Translations::Early("SendCommand", "%1 needs a value.").arg(option);
                return std::nullopt;
            }
            // The next word is taken as it stands, even if it begins with two dashes: "--text
            // --rtf" gives the text "--rtf". Advancing i keeps it from being read as an option.
            value = args[++i];
        }
        if (target->has_value()) {
            *error = Translations::Early("SendCommand", "%1 is given twice.").arg(option);
            return std::nullopt;
        }
        *target = value;
    }
    if (!send || !title) {
        *error =
            Translations::Early("SendCommand", "--send needs --title and one of --text or --rtf.");
        return std::nullopt;
    }
    // The two are equal when both are given or neither is, and both cases are refused.
    if (request.text.has_value() == request.rtfFile.has_value()) {
        *error = Translations::Early("SendCommand", "Give exactly one of --text and --rtf.");
        return std::nullopt;
    }
    for (const QString& name : send->split(QLatin1Char(','))) {
        // Upper case makes the comparison below ignore case: "bob, Ann,BOB" gives BOB and ANN. A
        // trailing comma leaves an empty name, which refuses the whole request.
        const QString trimmed = name.trimmed().toUpper();
        if (trimmed.isEmpty()) {
            *error = Translations::Early("SendCommand", "An empty user name in --send.");
            return std::nullopt;
        }
        // A name given twice (in any case) is one recipient: one note each.
        if (!request.aRecipients.contains(trimmed))
            request.aRecipients.append(trimmed);
    }
    // The limits of the title dialog.
    if (title->size() > CDlgResume::kMaxResume) {
        *error = Translations::Early("SendCommand", "The title may have at most %1 characters.")
                     .arg(CDlgResume::kMaxResume);
        return std::nullopt;
    }
    if (title->contains(QLatin1Char(','))) {
        *error = LoadString(IDS_NO_COMMAS);
        return std::nullopt;
    }
    request.strTitle = *title;
    return request;
}

int Run(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    QString error;
    const std::optional<SRequest> request = Parse(args, &error);
    // Bad usage ends here, before a Qt application is made or any setting is read.
    if (!request) {
        PrintError(error);
        return ExitBadUsage;
    }
    // No window nor widget is made: the text is made in a document of its own, offscreen
    // whatever the session offers.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set by now, since QGuiApplication chooses its platform while
    // it is constructed. Qt gets the program name alone and so never sees the options meant for
    // Parse. It keeps a reference to qtArgc, which must therefore live as long as app.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    Translations::Install(&app);
    // Nobody watches a window here, so a peer's lock is waited for longer than in the
    // program, and still gives up: a script must not hang for ever.
    ProfileFile::SetLockWait(kSendLockWaitMs);
    // Runs while app exists, because the text document needs a QGuiApplication for its fonts.
    return Send(*request);
}

} // namespace SendCommand
