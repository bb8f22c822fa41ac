/*
 * Reads each shipped language's Qt Linguist file from the source tree and checks its messages
 * against their English sources, then installs the language and compares the program's windows
 * with the same windows made in English. ReadCatalogue feeds both halves; TextsOf lists a window's
 * texts in widget order, and FaultInTheLanguage pairs two such lists by index. The installed
 * language is shared by the whole application, so the order of installing and building windows
 * decides what a test sees, and cleanup() goes back to English after each one. Texts that depend
 * on the environment at start are checked in child processes.
 */
#include "alarm/DlgAlarm.h"
#include "app/MainWindow.h"
#include "app/TrayMenu.h"
#include "app/WndFind.h"
#include "common/StringTable.h"
#include "common/Translations.h"
#include "dialogs/DlgBgChoice.h"
#include "dialogs/DlgConfig.h"
#include "dialogs/DlgInfos.h"
#include "dialogs/DlgInit.h"
#include "dialogs/DlgMin.h"
#include "dialogs/DlgNotify.h"
#include "dialogs/DlgReceiveConfig.h"
#include "dialogs/DlgResume.h"
#include "dialogs/DlgSendNote.h"
#include "dialogs/DlgUserParams.h"
#include "dialogs/GetConfidentialCode.h"
#include "editor/FormatMenu.h"
#include "exchange/NoteSender.h"
#include "note/NoteRecord.h"
#include "note/WndNote.h"
#include "platform/FontDialog.h"
#include "platform/HelpViewer.h"
#include "tests/exchange/ExchangeWorld.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NoteTestKit.h"
#include "tests/support/SettingsWorld.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

// The German and French catalogues: complete, faithful to what the program fills in and
// presses, and dialogs that still fit their texts in those languages.
class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void everyTextHasATranslation_data();
    void everyTextHasATranslation();
    void catalogueFollowsTheSources_data();
    void catalogueFollowsTheSources();
    void translationsKeepWhatTheProgramFillsIn_data();
    void translationsKeepWhatTheProgramFillsIn();
    void storedNamesAreNeverTranslated();
    void exchangeFilesAreTheSameInEveryLanguage();

    void chosenLanguage_data();
    void chosenLanguage();
    void installedLanguageSpeaks_data();
    void installedLanguageSpeaks();
    void languageOfTheEnvironment_data();
    void languageOfTheEnvironment();

    void terminalTextsInTheLanguage_data();
    void terminalTextsInTheLanguage();

    void dialogsInTheLanguage_data();
    void dialogsInTheLanguage();
    void fontDialogInTheLanguage_data();
    void fontDialogInTheLanguage();
    void buttonsUnderTheTextFit_data();
    void buttonsUnderTheTextFit();
    void formatMenuInTheLanguage_data();
    void formatMenuInTheLanguage();
    void trayMenuInTheLanguage_data();
    void trayMenuInTheLanguage();
    void findWindowInTheLanguage_data();
    void findWindowInTheLanguage();
    void menuEntryInTheLanguage_data();
    void menuEntryInTheLanguage();
    void helpOpensInTheLanguage_data();
    void helpOpensInTheLanguage();
    void helpAndWelcomeNotesInTheLanguage_data();
    void helpAndWelcomeNotesInTheLanguage();
};

namespace {

// One message of a catalogue, with the name of the context it stands in. A source text identifies
// a message only within its context, so lookups by source filter on the context first.
struct SMessage
{
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty for a finished one
};

QString CataloguePath(const QString& language)
{
    return QStringLiteral(PLUMTAK_SOURCE_DIR "/res/translations/plumtak_%1.ts").arg(language);
}

/** The text of the element the reader is at, control characters (<byte value="xd"/>) included. */
QString ElementText(QXmlStreamReader& xml)
{
    QString text;
    // Copied, since the reader's name changes with every readNext(). The reader must be at the
    // element's start tag and is left at its end tag.
    const QString element = xml.name().toString();
    while (!xml.atEnd()) {
        // A control character comes as a byte element whose value is "x" and a hexadecimal number:
        // for "xd", mid(1) leaves "d", which is 13, a carriage return. A parse error makes atEnd()
        // true and so ends the loop as well.
        xml.readNext();
        if (xml.isCharacters())
            text += xml.text();
        else if (xml.isStartElement() && xml.name() == QLatin1String("byte"))
            text +=
                QChar(xml.attributes().value(QLatin1String("value")).mid(1).toUInt(nullptr, 16));
        else if (xml.isEndElement() && xml.name() == element)
            break;
    }
    return text;
}

/** The messages of a Qt Linguist file; empty when it cannot be read. */
QList<SMessage> ReadCatalogue(const QString& path)
{
    // The context's name comes before its messages and is carried into each of them. A message is
    // added when its translation is read, by which time its source is known.
    QList<SMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    SMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = ElementText(xml);
        } else if (xml.name() == QLatin1String("message")) {
            // Started afresh, so that no text of the message before it remains.
            message = SMessage{context, QString(), QString(), QString()};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = ElementText(xml);
        } else if (xml.name() == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            message.translation = ElementText(xml);
            messages.append(message);
        }
    }
    // An error part way discards everything read, so a damaged file can't pass for a short but
    // complete catalogue.
    return xml.hasError() ? QList<SMessage>() : messages;
}

/** The letters marked as mnemonics (a single "&" before them), lower-cased. */
QString Mnemonics(const QString& text)
{
    // "&Save && E&xit" gives "sx": the doubled "&" is a literal one and is stepped over whole. A
    // lone "&" at the very end marks nothing, as the loop stops one character earlier.
    QString letters;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        letters += text[i + 1].toLower();
    }
    return letters;
}

/** The text as the widget shows it: mnemonic marks taken out. */
QString Shown(QString text)
{
    // Takes out each "&" not followed by another. In "Save && E&xit" that is the second of the
    // pair and the one before the x, leaving "Save & Exit". The second replacement matters for
    // longer runs: "&&&x" becomes "&&x" here and "&x" there.
    text.replace(QRegularExpression(QStringLiteral("&(?!&)")), QString());
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Works on its own copy, for comparing two lists whatever their order.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

QStringList Placeholders(const QString& text)
{
    // Sorted, because a translation may put %2 before %1. Repeats are kept, so a value used twice
    // in the source must be used twice in the translation.
    QStringList found;
    auto it = QRegularExpression(QStringLiteral("%\\d+")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    return Sorted(found);
}

QString Leading(const QString& text)
{
    // The white space at the start, measured by what removing it takes away: "  Note" has 6
    // characters, 4 without it, so the first 2 are returned.
    return text.left(text.size() -
                     QString(text).remove(QRegularExpression(QStringLiteral("^\\s+"))).size());
}

QString Trailing(const QString& text)
{
    // The same at the end: "Title:\n" has 7 characters, 6 without the line end, so the last one is
    // returned.
    return text.right(text.size() -
                      QString(text).remove(QRegularExpression(QStringLiteral("\\s+$"))).size());
}

/** Every dialog of the program that shows texts, made for the settings. */
using FMakeDialog = std::function<QWidget*(CSettings&)>;

// Each entry makes a new dialog that the caller owns. Functions rather than finished dialogs,
// since a test makes the same dialog once in English and once in the language. The index into this
// list is the test data of dialogsInTheLanguage.
const QList<QPair<const char*, FMakeDialog>>& Dialogs()
{
    static const QList<QPair<const char*, FMakeDialog>> dialogs = {
        {"alarm", [](CSettings& s) -> QWidget* { return new CDlgAlarm(s); }},
        {"background", [](CSettings& s) -> QWidget* { return new CDlgBgChoice(s); }},
        {"config", [](CSettings& s) -> QWidget* { return new CDlgConfig(s); }},
        {"infos", [](CSettings&) -> QWidget* { return new CDlgInfos; }},
        {"init", [](CSettings&) -> QWidget* { return new CDlgInit; }},
        {"notifications",
         [](CSettings&) -> QWidget* {
             // Static, so that it is still there after the lambda has returned and while the
             // dialog lives.
             static int32_t shown = 0;
             return new CDlgNotify(shown);
         }},
        {"your config", [](CSettings& s) -> QWidget* { return new CDlgReceiveConfig(s); }},
        {"resume", [](CSettings&) -> QWidget* { return new CDlgResume; }},
        {"send", [](CSettings& s) -> QWidget* { return new CDlgSendNote(s); }},
        {"user", [](CSettings& s) -> QWidget* { return new CDlgUserParams(s); }},
        {"code", [](CSettings& s) -> QWidget* { return new CGetConfidentialCode(s); }},
        {"create note", [](CSettings&) -> QWidget* { return new CDlgMin(0, -100, -100); }},
    };
    return dialogs;
}

/** The texts a dialog shows, in the order of its widgets: title, labels, buttons, boxes. */
QList<QPair<QWidget*, QString>> TextsOf(QWidget* dialog)
{
    // The widget is kept beside its text for measuring. The order is that of findChildren, which
    // is the same for two dialogs built alike; that is what lets their lists be paired by index.
    QList<QPair<QWidget*, QString>> texts{{dialog, dialog->windowTitle()}};
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // Rich text labels are left out: their text is markup, not what is shown. A list box that
        // can't be edited adds one entry for each item, so differing item counts make two lists
        // differ in length.
        if (auto* label = qobject_cast<QLabel*>(w); label && label->textFormat() != Qt::RichText)
            texts.append({w, label->text()});
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts.append({w, button->text()});
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            texts.append({w, box->title()});
        else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable())
            for (int i = 0; i < combo->count(); ++i)
                texts.append({w, combo->itemText(i)});
    }
    return texts;
}

/** Why the widget does not show all of its text; empty when it does. */
QString CutText(QWidget* w, const QString& text)
{
    // A hidden widget is passed over, so the dialog has to be on the screen before its texts are
    // measured.
    if (!w->isVisible() || text.isEmpty())
        return QString();
    // Measured in the widget's own font and without the mnemonic marks, which take no room.
    const int needed = w->fontMetrics().horizontalAdvance(Shown(text));
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A wrapping label breaks its text into lines, so the width of the whole text says nothing
        // about it.
        if (label->wordWrap())
            return QString();
        if (label->sizeHint().width() < needed || label->contentsRect().width() < needed)
            return QStringLiteral("label %1 px wide for %2 px of text")
                .arg(label->contentsRect().width())
                .arg(needed);
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        // A push button may be narrower than the width the style likes for buttons, as
        // long as its text and the margins around it fit.
        const int margins = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin);
        // With 60 px of text, margins of 12 and a hint of 90, the button needs min(90, 72) = 72
        // px: 75 passes and 70 is reported.
        if (button->sizeHint().width() < needed ||
            button->width() < qMin(button->sizeHint().width(), needed + margins))
            return QStringLiteral("button %1 px wide for %2 px of text")
                .arg(button->width())
                .arg(needed);
    } else if (auto* abstractButton = qobject_cast<QAbstractButton*>(w)) {
        // Other buttons, such as check boxes, share their width with an indicator, so they must
        // have the full width they ask for.
        if (abstractButton->sizeHint().width() < needed ||
            abstractButton->width() < abstractButton->sizeHint().width())
            return QStringLiteral("button %1 px wide, %2 px asked for %3 px of text")
                .arg(abstractButton->width())
                .arg(abstractButton->sizeHint().width())
                .arg(needed);
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        // The box must hold its title and also the least width it asks for itself.
        if (box->width() < needed || box->width() < box->minimumSizeHint().width())
            return QStringLiteral("group %1 px wide for %2 px of title")
                .arg(box->width())
                .arg(needed);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Judged by the list's own minimum width, whichever of its items was handed in; the
        // measured text is not used here.
        if (combo->width() < combo->minimumSizeHint().width())
            return QStringLiteral("list %1 px wide, %2 px asked")
                .arg(combo->width())
                .arg(combo->minimumSizeHint().width());
    }
    return QString();
}

/**
 * What is wrong with a dialog shown in the language, against the same dialog in English
 * (sources, widget for widget): a text left in English, a text cut, an Alt key that two
 * controls share. Empty when nothing is.
 */
QString FaultInTheLanguage(const QList<QPair<QWidget*, QString>>& sources, QWidget* shown,
                           const QString& context, const QString& language,
                           const QStringList& sameInEveryLanguage = {})
{
    // What the catalogue says for this window's context, needed below to tell a text left in
    // English from a translation that happens to read the same.
    QHash<QString, QString> translated;
    for (const SMessage& m : ReadCatalogue(CataloguePath(language)))
        if (m.context == context)
            translated.insert(m.source, m.translation);
    // The two lists must be equally long before they may be paired by index.
    const QList<QPair<QWidget*, QString>> texts = TextsOf(shown);
    if (texts.size() != sources.size())
        return QStringLiteral("%1 texts in English, %2 translated")
            .arg(sources.size())
            .arg(texts.size());

    QString mnemonics;
    for (int i = 0; i < texts.size(); ++i) {
        const QString& source = sources[i].second;
        const QString& text = texts[i].second;
        const QString where = source + QStringLiteral(" -> ") + text;
        // Translated, unless it is a name, a number or a translation that reads the same;
        // the widgets named stay as they are (the system's font faces and styles, a sample).
        const bool ownItem = !sameInEveryLanguage.contains(texts[i].first->objectName());
        // Equal texts are a fault only if the source has two letters in a row, which lets numbers
        // and single signs through, and the catalogue doesn't give the same wording. A source
        // missing from the catalogue looks up as an empty string, which differs from it, so a text
        // never marked for translation is reported too.
        if (ownItem && source.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))) &&
            source != LoadString(IDS_TITLE) && !source.startsWith(QLatin1String("Plumtak - ")) &&
            text == source && translated.value(source) != source)
            return QStringLiteral("untranslated: ") + where;
        // The room is checked for the exempted widgets as well, since their texts can be cut like
        // others.
        const QString cut = CutText(texts[i].first, text);
        if (!cut.isEmpty())
            return where + QStringLiteral(": ") + cut;
        // The window title and the items of a list box take no Alt key, so an "&" in them can't
        // clash with a control.
        if (texts[i].first != shown && !qobject_cast<QComboBox*>(texts[i].first))
            mnemonics += Mnemonics(text);
    }
    // One key for one control.
    for (const QChar c : mnemonics)
        if (mnemonics.count(c) > 1)
            return QStringLiteral("Alt+%1 twice").arg(c);
    return QString();
}

} // namespace

// Qt Test runs this after every test function and data row, after failed ones too. Tests that
// build their English windows first, or expect English at their start, rely on it.
void TestTranslations::cleanup()
{
    Translations::Install(qApp, QStringLiteral("en"));
}

// One row for each shipped language. Qt Test finds data functions by name, so the tests that need
// the same rows have a function of their own that calls this one.
void TestTranslations::everyTextHasATranslation_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : Translations::Shipped())
        QTest::newRow(qPrintable(language)) << language;
}

void TestTranslations::everyTextHasATranslation()
{
    QFETCH(QString, language);
    const QList<SMessage> messages = ReadCatalogue(CataloguePath(language));
    // An unreadable or damaged catalogue comes back empty, and the loop below would then check
    // nothing and pass.
    QVERIFY2(messages.size() > 250, qPrintable(QString::number(messages.size())));
    for (const SMessage& m : messages) {
        const QString where = m.context + QStringLiteral(": ") + m.source;
        // A finished message has no type; an unfinished, vanished or obsolete one fails here even
        // if it has a translation.
        QVERIFY2(m.type.isEmpty(), qPrintable(m.type + QStringLiteral(" in ") + where));
        QVERIFY2(!m.translation.trimmed().isEmpty(), qPrintable(where));
    }
}

void TestTranslations::catalogueFollowsTheSources_data()
{
    everyTextHasATranslation_data();
}

void TestTranslations::catalogueFollowsTheSources()
{
    // A text added to the sources, or changed there, comes out of lupdate unfinished; a
    // text taken out of them leaves the catalogue.
    QFETCH(QString, language);
    if (!QFile::exists(QStringLiteral(PLUMTAK_LUPDATE)))
        QSKIP("lupdate is not installed (qt6-l10n-tools)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // lupdate rewrites the file it is given, so it gets a copy and the catalogue in the source
    // tree stays as it is.
    const QString copy = dir.filePath(QStringLiteral("copy.ts"));
    QVERIFY(QFile::copy(CataloguePath(language), copy));
    QStringList args;
    // The folders lupdate searches. The texts of a folder left out would count as removed from the
    // sources and fail the comparison of sizes below.
    for (const char* folder : {"app", "note", "editor", "exchange", "alarm", "dialogs", "common",
                               "platform", "settings"})
        args << QStringLiteral(PLUMTAK_SOURCE_DIR "/") + QLatin1String(folder);
    // Terminal texts are marked by Translations::Early, which lupdate reads as translate().
    args << QStringLiteral("-tr-function-alias") << QStringLiteral("translate+=Early");
    // With -no-obsolete a message whose source is gone is dropped from the copy instead of being
    // kept and marked, so a removal shows in the number of messages.
    args << QStringLiteral("-ts") << copy << QStringLiteral("-no-obsolete")
         << QStringLiteral("-locations") << QStringLiteral("none") << QStringLiteral("-silent");
    QProcess lupdate;
    lupdate.start(QStringLiteral(PLUMTAK_LUPDATE), args);
    // False as well when lupdate could not be started.
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);

    const QList<SMessage> shipped = ReadCatalogue(CataloguePath(language));
    const QList<SMessage> updated = ReadCatalogue(copy);
    QStringList untranslated;
    // Each message with a type is collected before the check, so one run names every text still to
    // be translated.
    for (const SMessage& m : updated)
        if (!m.type.isEmpty())
            untranslated << m.context + QStringLiteral(": ") + m.source;
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
    // Additions have been ruled out above, so a difference here means removed texts: with 300
    // messages shipped and one gone from the sources, the copy has 299.
    QCOMPARE(updated.size(), shipped.size());
}

void TestTranslations::translationsKeepWhatTheProgramFillsIn_data()
{
    everyTextHasATranslation_data();
}

// A file filter is split at "|": of "Notes|*.txt||" the part from field 1 on, "*.txt||", must be
// the same in both texts, while field 0 is free to change.
void TestTranslations::translationsKeepWhatTheProgramFillsIn()
{
    QFETCH(QString, language);
    for (const SMessage& m : ReadCatalogue(CataloguePath(language))) {
        // Kept in a variable, because the checks below use a pointer into its bytes.
        const QByteArray where = (m.context + QStringLiteral(": ") + m.source).toUtf8();
        // The values put in, the one mnemonic of a control, the spaces and line ends that
        // join a text to the texts around it.
        QVERIFY2(Placeholders(m.translation) == Placeholders(m.source), where.constData());
        // The number of mnemonics is compared, not the letters: a translation may choose another
        // key but may neither lose it nor gain a second.
        QVERIFY2(Mnemonics(m.translation).size() == Mnemonics(m.source).size(), where.constData());
        QVERIFY2(Leading(m.translation) == Leading(m.source), where.constData());
        QVERIFY2(Trailing(m.translation) == Trailing(m.source), where.constData());
        // A file filter: the description is translated, the patterns are not.
        if (m.source.endsWith(QLatin1String("||")))
            QVERIFY2(m.translation.section(QLatin1Char('|'), 1) ==
                         m.source.section(QLatin1Char('|'), 1),
                     where.constData());
    }
}

void TestTranslations::storedNamesAreNeverTranslated()
{
    // Names the program writes into its settings, note files and exchange files, or that
    // name its windows for other programs, are the same in every language.
    const QStringList stored = {"ANote",         "ANoteToKill", "Local",          "Notes",
                                "Notifications", "Users",       "Parameters",     "you !",
                                "Plumtak",       "Plumtak1",    "Taken Arrivals", "USERS.INI",
                                "boot.ini"};
    // Looks at the sources of every context, since a stored name offered for translation anywhere
    // could end up differing from one language to the next.
    for (const QString& language : Translations::Shipped())
        for (const SMessage& m : ReadCatalogue(CataloguePath(language)))
            QVERIFY2(!stored.contains(m.source), qPrintable(m.source));

    // Makes sure that German is really installed; in English the title below would prove nothing.
    QVERIFY(!Translations::Install(qApp, QStringLiteral("de")).isEmpty());
    QCOMPARE(LoadString(IDS_TITLE), QStringLiteral("Plumtak"));
}

void TestTranslations::exchangeFilesAreTheSameInEveryLanguage()
{
    // A note sent from a German or a French program reaches its recipient in the same
    // files, byte for byte (the moments it carries aside), as one sent in English.
    QHash<QString, QByteArray> english;
    // English has to come first: its files fill the table that the other languages are compared
    // with.
    for (const QString& language : QStringList{"en"} + Translations::Shipped()) {
        Translations::Install(qApp, language);
        // A new world for each language, so the shared folder starts without the files of the one
        // before.
        CExchangeWorld world;
        SWorldUser& anne = world.AddUser("ANNE", "Anne Martin");
        world.AddUser("BOB", "Bob Stone");
        CNoteRecord note(anne.Settings(), QRect(0, 0, 1024, 768), -1, OriginOwn);
        // The number, title, text and options are the same each time, which leaves the language as
        // the one thing that varies.
        note.m_nId = 7;
        note.m_strResume = QStringLiteral("Title");
        SSendOptions options;
        options.bNotifyReceived = 1;
        options.bNotifyRead = 1;
        const QList<SSendReport> reports = SendNote(note, RtfOf("Text"), {"BOB"}, options);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.front().status, SendDone);
        const QStringList names = QDir(world.Shared()).entryList(QDir::Files, QDir::Name);
        QVERIFY(names.size() >= 3); // USERS.INI, BOB.INI and the note file
        for (const QString& name : names) {
            QString text = QString::fromUtf8(Content(world.File(name)));
            // A run of nine or more digits, such as 1700000000, is taken for a moment. Shorter
            // numbers, such as the note's 7, stay in the comparison.
            text.replace(QRegularExpression(QStringLiteral("\\d{9,}")), QStringLiteral("<moment>"));
            if (language == QLatin1String("en"))
                english.insert(name, text.toUtf8());
            else
                QVERIFY2(english.value(name) == text.toUtf8(), qPrintable(language + ": " + name));
        }
        // Finds a file that English wrote and this language did not; one that English lacks
        // differs in the loop above, where its English content looks up as empty.
        QCOMPARE(names.size(), english.size());
    }
    // Shows that the files compared did carry the note's title.
    QVERIFY(english.value(QStringLiteral("BOB.INI")).contains("Title"));
}

// "preferred" lists languages from the most wanted down; "language" is the one chosen, empty for
// English.
void TestTranslations::chosenLanguage_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << QStringList{"de"} << "de";
    // The region is ignored: "de-CH" is served by "de", just as "fr_BE.UTF-8" below is by "fr".
    QTest::newRow("Swiss German") << QStringList{"de-CH", "de", "en"} << "de";
    QTest::newRow("locale name") << QStringList{"fr_BE.UTF-8"} << "fr";
    // Italian is not shipped and is passed over; French then wins by its place in the list.
    QTest::newRow("first shipped one") << QStringList{"it", "fr", "de"} << "fr";
    // English ends the search although no catalogue is chosen for it; the German after it must not
    // be taken.
    QTest::newRow("English first") << QStringList{"en-GB", "de"} << "";
    QTest::newRow("C locale") << QStringList{"C"} << "";
    QTest::newRow("none shipped") << QStringList{"it", "es"} << "";
    QTest::newRow("nothing") << QStringList{} << "";
}

void TestTranslations::chosenLanguage()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, language);
    QCOMPARE(Translations::Choose(preferred), language);
}

// "question" is a text of the program's own catalogue, "cancel" one of Qt's, because the two are
// loaded from different files.
void TestTranslations::installedLanguageSpeaks_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("de") << "de"
                        << "Plumtak beenden ?"
                        << "Abbrechen";
    QTest::newRow("fr") << "fr"
                        << "Arrêter Plumtak ?"
                        << "Annuler";
}

void TestTranslations::installedLanguageSpeaks()
{
    QFETCH(QString, language);
    QFETCH(QString, question);
    QFETCH(QString, cancel);
    // Install returns the code of the language now spoken, and an empty string when that is
    // English, as checked further down.
    QCOMPARE(Translations::Install(qApp, language), language);
    QCOMPARE(Translations::Current(), language);
    QCOMPARE(LoadString(IDS_STOP_PLUMTAK), question);

    // Qt's own buttons follow, from the system's catalogue.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                       QStringLiteral("/qtbase_%1.qm").arg(language)))
        QSKIP("Qt's own catalogues are not installed (qt6-translations-l10n)");
    // Made after the language is installed, since a standard button gets its text when it is
    // created. The English box below is a new one for the same reason.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), cancel);

    // English again: the source texts.
    QCOMPARE(Translations::Install(qApp, QStringLiteral("en")), QString());
    QCOMPARE(LoadString(IDS_STOP_PLUMTAK), QStringLiteral("Stop Plumtak ?"));
    QDialogButtonBox english(QDialogButtonBox::Cancel);
    QCOMPARE(english.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

// "spoken" is the whole line child_language prints: the language, a colon and one text. For
// English nothing stands before the colon.
void TestTranslations::languageOfTheEnvironment_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("LANGUAGE") << QStringList{"LANGUAGE=de"} << "de:Plumtak beenden ?";
    QTest::newRow("LANG") << QStringList{"LANG=fr_FR.UTF-8"} << "fr:Arrêter Plumtak ?";
    // LC_ALL overrides LANG, so the German one wins.
    QTest::newRow("LC_ALL over LANG")
        << QStringList{"LANG=fr_FR.UTF-8", "LC_ALL=de_DE.UTF-8"} << "de:Plumtak beenden ?";
    // LANGUAGE is a list in order of preference and goes before LANG. English stands first in it,
    // so neither German entry counts.
    QTest::newRow("English before German")
        << QStringList{"LANGUAGE=en:de", "LANG=de_DE.UTF-8"} << ":Stop Plumtak ?";
    QTest::newRow("not shipped") << QStringList{"LANG=it_IT.UTF-8"} << ":Stop Plumtak ?";
    QTest::newRow("none") << QStringList{} << ":Stop Plumtak ?";
}

void TestTranslations::languageOfTheEnvironment()
{
    // A process of its own, since the locale is read from the environment once.
    QFETCH(QStringList, environment);
    QFETCH(QString, spoken);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Clears what the person running the tests has set, so the row's entries alone decide the
    // language.
    for (const char* name : {"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    // Split at the first "=": "LANGUAGE=en:de" sets LANGUAGE to "en:de".
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(PLUMTAK_TEST_BIN_DIR "/child_language"), QStringList());
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), spoken);
}

// "display" tells whether the program may find a display, and "said" is a part of its output. The
// exit codes are 0 for help, 2 for wrong arguments and 1 when the program can't do what was asked.
void TestTranslations::terminalTextsInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("help en") << "en" << QStringList{"--help"} << true << 0 << "Usage: plumtak";
    QTest::newRow("help de") << "de" << QStringList{"--help"} << true << 0 << "Aufruf: plumtak";
    QTest::newRow("help fr") << "fr" << QStringList{"--help"} << true << 0
                             << "Utilisation : plumtak";
    QTest::newRow("mistake de") << "de" << QStringList{"--bogus"} << true << 2
                                << "»plumtak --help« gibt weitere Informationen.";
    // Exit code 2 without a display: wrong arguments are reported before a display is needed.
    QTest::newRow("send mistake fr")
        << "fr" << QStringList{"--send", "BOB"} << false << 2 << "--send demande --title";
    QTest::newRow("no display de")
        << "de" << QStringList{} << false << 1 << "plumtak: ohne Anzeige kein Start";
    QTest::newRow("find with import de")
        << "de" << QStringList{"--find", "Bank", "--import", "/tmp"} << true << 2
        << "Geben Sie nur eines von --find, --export und --import an.";
    // The test gives the program an empty home, so there are no settings to export from.
    QTest::newRow("export unset up fr")
        << "fr" << QStringList{"--export", "/tmp/nowhere"} << false << 1
        << "plumtak : Plumtak n'a pas encore été configuré pour cet utilisateur";
    QTest::newRow("no display en")
        << "en" << QStringList{} << false << 1 << "plumtak: cannot start without a display";
}

void TestTranslations::terminalTextsInTheLanguage()
{
    // What the program says on the terminal, before any window, is in the language too.
    QFETCH(QString, language);
    QFETCH(QStringList, args);
    QFETCH(bool, display);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANGUAGE"), language);
    if (!display) {
        // QT_QPA_PLATFORM goes as well, because a platform such as offscreen, named there for the
        // tests, would let the program start without a display.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    }
    // An empty home for each row: the settings of the person running the tests are neither read
    // nor changed, and the program is not set up yet.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(name), home.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(PLUMTAK_BINARY), args);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), exitCode);
    // Both channels together, so it makes no difference on which of them a text is written.
    const QString output =
        QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    QVERIFY2(output.contains(said), qPrintable(output));
}

// Every dialog in every shipped language. The row carries the dialog's index in Dialogs(), and its
// name there makes the row's name.
void TestTranslations::dialogsInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("dialog");
    for (const QString& language : Translations::Shipped())
        for (int i = 0; i < Dialogs().size(); ++i)
            QTest::newRow(
                qPrintable(language + QLatin1Char(' ') + QLatin1String(Dialogs()[i].first)))
                << language << i;
}

void TestTranslations::dialogsInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, dialog);
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    const FMakeDialog& make = Dialogs()[dialog].second;

    // The same dialog in English, widget for widget.
    std::unique_ptr<QWidget> english(make(world.m_settings));
    const QList<QPair<QWidget*, QString>> sources = TextsOf(english.get());
    // From here on the widget pointers in the list lead nowhere. FaultInTheLanguage reads just the
    // texts of the English list and takes its widgets from the shown dialog.
    english.reset();

    QCOMPARE(Translations::Install(qApp, language), language);
    std::unique_ptr<QWidget> shown(make(world.m_settings));
    shown->show();
    // The widgets must be visible and laid out, since CutText passes over hidden ones.
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    // The catalogue's context for a dialog is its class name, which the meta object gives.
    const QString fault = FaultInTheLanguage(
        sources, shown.get(), QString::fromLatin1(shown->metaObject()->className()), language);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestTranslations::fontDialogInTheLanguage_data()
{
    everyTextHasATranslation_data();
}

void TestTranslations::fontDialogInTheLanguage()
{
    // The text child's font dialog, opened as the format menu opens it.
    QFETCH(QString, language);
    SChooseFont choose;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    choose.lf.lfHeight = -16;
    choose.lf.lfWeight = FW_NORMAL;
    choose.lf.strFaceName = QStringLiteral("DejaVu Sans");
    QList<QPair<QWidget*, QString>> sources;
    // Stays as it is if no dialog is found when the language is installed, so the test fails
    // instead of passing unchecked.
    QString fault = QStringLiteral("the dialog did not come");
    // ChooseFont doesn't return while its dialog is open. The timer therefore is set first: it
    // fires inside the dialog's own event loop, finds the modal dialog, lets "look" examine it and
    // closes it by rejecting it.
    auto open = [&](const std::function<void(QDialog*)>& look) {
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                look(dialog);
                dialog->reject();
            }
        });
        // A copy, so that both openings start from the same choice whatever is written back.
        SChooseFont copy = choose;
        Platform::ChooseFont(nullptr, copy);
    };
    // The English texts are collected first, while no other language is installed; the widgets
    // themselves are gone once the dialog closes.
    open([&](QDialog* dialog) { sources = TextsOf(dialog); });
    // Also fails if the first opening found no dialog and left the list empty.
    QVERIFY(sources.size() > 10);
    QCOMPARE(Translations::Install(qApp, language), language);
    // The faces and styles are the system's, the sample is a sample, and Qt's own OK reads
    // the same in both languages; its Cancel is translated.
    open([&](QDialog* dialog) {
        fault = FaultInTheLanguage(sources, dialog, QStringLiteral("FontDialog"), language,
                                   {QStringLiteral("family"), QStringLiteral("style"),
                                    QStringLiteral("sample"), QStringLiteral("1")});
    });
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestTranslations::buttonsUnderTheTextFit_data()
{
    everyTextHasATranslation_data();
}

void TestTranslations::buttonsUnderTheTextFit()
{
    // The buttons under a note's text span the note: a new note's width holds their texts.
    QFETCH(QString, language);
    QCOMPARE(Translations::Install(qApp, language), language);
    CNoteTestKit kit;
    // A note 230 px wide, the width that the two buttons below have to manage with.
    kit.StoreRecord(10, CNoteTestKit::NoteRecord(QRect(100, 100, 230, 150), QPoint(100, 100), 0,
                                                 QStringLiteral("Note")));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    QTRY_COMPARE(kit.m_pMain->m_aNotes.size(), 1);
    CWndNote* note = kit.m_pMain->m_aNotes.first();
    QTRY_VERIFY(note->isVisible());
    // Its X name is the same in every language.
    QCOMPARE(note->windowTitle(), QStringLiteral("ANote"));

    // Each of these two calls brings up one button, the notification first and then the one that
    // ends the ringing; the count below expects both at once.
    note->ShowNotifyButton();
    note->RingAtWindowsEnd();
    const QList<QPushButton*> buttons = note->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 2);
    for (QPushButton* button : buttons) {
        // Either text will do, so the test doesn't depend on the order in which the buttons are
        // found.
        QVERIFY(button->text() == LoadString(IDS_NOTIFY_SENDER) ||
                button->text() == LoadString(IDS_CONTINUE));
        // The text plus the style's margin on both sides, the same measure CutText uses for a push
        // button.
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) +
                           2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin);
        QVERIFY2(button->width() >= needed, qPrintable(QStringLiteral("%1: %2 px for %3 px")
                                                           .arg(button->text())
                                                           .arg(button->width())
                                                           .arg(needed)));
    }
}

void TestTranslations::formatMenuInTheLanguage_data()
{
    everyTextHasATranslation_data();
}

void TestTranslations::formatMenuInTheLanguage()
{
    // The menu is built once, in whichever language was installed then: its items are
    // traced back to their English texts, then translated into each language.
    QFETCH(QString, language);
    QHash<QString, QString> sourceOf;
    for (const QString& shipped : Translations::Shipped())
        for (const SMessage& m : ReadCatalogue(CataloguePath(shipped)))
            if (m.context == QLatin1String("StringTable")) {
                // The source leads to itself and every translation leads back to it, so an item is
                // recognised in whichever language the menu was built.
                sourceOf.insert(m.source, m.source);
                sourceOf.insert(m.translation, m.source);
            }
    QStringList sources;
    const CFormatMenu menu;
    for (QAction* action : menu.Menu()->actions())
        if (!action->isSeparator()) {
            // An item missing from the catalogues fails here, before its lookup could give an
            // empty source.
            QVERIFY2(sourceOf.contains(action->text()), qPrintable(action->text()));
            sources << sourceOf.value(action->text());
        }
    QVERIFY(sources.size() >= 15);
    QCOMPARE(Translations::Install(qApp, language), language);
    QString mnemonics;
    for (const QString& source : sources) {
        // Looked up directly in the catalogue, because the menu's own items keep the language they
        // were built in.
        const QString text =
            QCoreApplication::translate("StringTable", source.toUtf8().constData());
        // translate() returns the source itself when it finds no translation.
        QVERIFY2(text != source, qPrintable(source));
        mnemonics += Mnemonics(text);
    }
    for (const QChar c : mnemonics)
        QVERIFY2(mnemonics.count(c) == 1, qPrintable(QStringLiteral("Alt+%1 twice").arg(c)));
}

void TestTranslations::trayMenuInTheLanguage_data()
{
    everyTextHasATranslation_data();
}

void TestTranslations::trayMenuInTheLanguage()
{
    // A program started in the language makes its tray menu in it: every entry translated,
    // with its own Alt key, and the menu shows each text whole and stays on the screen.
    QFETCH(QString, language);
    QCOMPARE(Translations::Install(qApp, language), language);
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    QTRY_VERIFY(kit.m_pMain->m_pTrayMenu);
    // Made while the language was installed. The switch to English that follows is for the menu it
    // is compared with, and this one has to keep its texts.
    QMenu* menu = kit.m_pMain->m_pTrayMenu;

    Translations::Install(qApp, QStringLiteral("en"));
    CTrayMenu english(*kit.m_pMain);
    QStringList sources;
    for (QAction* action : english.actions())
        if (!action->isSeparator())
            sources << action->text();
    QVERIFY(sources.size() >= 8);

    // Opened so that its entries are laid out and their geometry can be measured.
    menu->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QStringList texts;
    QString mnemonics;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString text = action->text();
        texts << text;
        mnemonics += Mnemonics(text);
        const int needed = menu->fontMetrics().horizontalAdvance(Shown(text));
        // Wider than the text, not just equal to it, as an entry has room around its text.
        QVERIFY2(menu->actionGeometry(action).width() > needed,
                 qPrintable(QStringLiteral("%1: %2 px for %3 px of text")
                                .arg(text)
                                .arg(menu->actionGeometry(action).width())
                                .arg(needed)));
    }
    // Checked before the entries are compared one by one by index.
    QCOMPARE(texts.size(), sources.size());
    for (int i = 0; i < texts.size(); ++i) {
        QVERIFY2(texts[i] != sources[i], qPrintable(QStringLiteral("untranslated: ") + sources[i]));
        // Exactly one key for each entry; the loop below then makes sure that no two entries share
        // it.
        QVERIFY2(Mnemonics(texts[i]).size() == 1, qPrintable(texts[i]));
    }
    for (const QChar c : mnemonics)
        QVERIFY2(mnemonics.count(c) == 1, qPrintable(QStringLiteral("Alt+%1 twice").arg(c)));
    QVERIFY(menu->screen()->availableGeometry().width() >= menu->width());
    menu->close();
}

void TestTranslations::findWindowInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("reducedLocked");
    QTest::addColumn<QString>("lastColumn");
    QTest::newRow("de") << "de"
                        << "verkleinert, gesperrt"
                        << "Geändert am";
    QTest::newRow("fr") << "fr"
                        << "réduite, verrouillée"
                        << "Modifiée le";
}

void TestTranslations::findWindowInTheLanguage()
{
    // The find window as the tray menu opens it in a program started in the language: its
    // field, buttons, column heads and the states of the notes it lists, all translated and
    // whole, one Alt key for one control.
    QFETCH(QString, language);
    QFETCH(QString, reducedLocked);
    QFETCH(QString, lastColumn);
    QCOMPARE(Translations::Install(qApp, language), language);
    CNoteTestKit kit;
    // The note is stored with the bits for reduced and locked both set, so the state column has to
    // join two translated words, as in "verkleinert, gesperrt".
    kit.StoreRecord(10, CNoteTestKit::NoteRecord(QRect(100, 100, 230, 150), QPoint(400, 30),
                                                 1 | 4096, QStringLiteral("Bank")));
    // The number in the file's name ties the text to record 10.
    QVERIFY(PutNoteText(kit.m_env.NoteDir() + QStringLiteral("/NOTE10"), QStringLiteral("PIN")));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    QTRY_COMPARE(kit.m_pMain->m_aNotes.size(), 1);
    kit.m_pMain->ShowFindWindow(QString());
    // Looks through all top-level windows for a visible find window, and is asked repeatedly until
    // there is one.
    const auto findWindow = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* find = qobject_cast<CWndFind*>(widget); find && find->isVisible())
                return find;
        // The cast gives both returns the same type, which a lambda without a declared result
        // needs.
        return static_cast<CWndFind*>(nullptr);
    };
    QTRY_VERIFY(findWindow());
    CWndFind* shown = findWindow();
    QVERIFY(QTest::qWaitForWindowExposed(shown));

    QTableView* list = shown->List();
    const QAbstractItemModel* model = list->model();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->data(model->index(0, CNoteFindModel::ColState)).toString(), reducedLocked);
    QCOMPARE(model->headerData(CNoteFindModel::ColChanged, Qt::Horizontal).toString(), lastColumn);
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString head = model->headerData(column, Qt::Horizontal).toString();
        // The column's title with the header's margin on both sides; the section must be wider
        // than that.
        const int needed =
            list->horizontalHeader()->fontMetrics().horizontalAdvance(head) +
            2 * list->horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin);
        QVERIFY2(list->horizontalHeader()->sectionSize(column) > needed,
                 qPrintable(QStringLiteral("%1: %2 px for %3 px of text")
                                .arg(head)
                                .arg(list->horizontalHeader()->sectionSize(column))
                                .arg(needed)));
    }

    // The same window in English, widget for widget (the list's texts are made as they
    // show, so they are looked at before).
    Translations::Install(qApp, QStringLiteral("en"));
    // A second window, never shown, whose texts are made in English, while the shown one keeps the
    // texts it was built with.
    std::unique_ptr<CWndFind> english(new CWndFind(*kit.m_pMain));
    const QList<QPair<QWidget*, QString>> sources = TextsOf(english.get());
    // The hint in the search field is not among the texts that TextsOf gathers, so it is compared
    // here.
    QVERIFY(shown->Field()->placeholderText() != english->Field()->placeholderText());
    // The texts in the list outlive the window; its widget pointers do not and are not used.
    english.reset();
    const QString fault = FaultInTheLanguage(sources, shown, QStringLiteral("CWndFind"), language);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    shown->close();
}

void TestTranslations::menuEntryInTheLanguage_data()
{
    everyTextHasATranslation_data();
}

void TestTranslations::menuEntryInTheLanguage()
{
    // The desktop's menu and software centre describe the program in the language too.
    QFETCH(QString, language);
    QFile entry(QStringLiteral(PLUMTAK_SOURCE_DIR "/res/desktop/plumtak.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    for (const char* key : {"GenericName", "Comment", "Keywords"}) {
        // For Comment and "de" this finds a line starting "Comment[de]=" with something after it.
        // The multiline option lets ^ and $ match at each line instead of just at the ends of the
        // file.
        const QRegularExpression line(
            QStringLiteral("^%1\\[%2\\]=(.+)$").arg(QLatin1String(key), language),
            QRegularExpression::MultilineOption);
        QVERIFY2(line.match(text).hasMatch(), key);
    }
    QFile metainfo(
        QStringLiteral(PLUMTAK_SOURCE_DIR "/res/desktop/io.github.plumtak.Plumtak.metainfo.xml"));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    const QString info = QString::fromUtf8(metainfo.readAll());
    QVERIFY(info.contains(QStringLiteral("<summary xml:lang=\"%1\">").arg(language)));
    QVERIFY(info.contains(QStringLiteral("<p xml:lang=\"%1\">").arg(language)));
}

// The English page lies in the help folder itself, the others in a folder named after their
// language.
void TestTranslations::helpOpensInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::newRow("en") << "en"
                        << "/res/help/index.html"
                        << "Plumtak Help";
    QTest::newRow("de") << "de"
                        << "/res/help/de/index.html"
                        << "Plumtak Hilfe";
    QTest::newRow("fr") << "fr"
                        << "/res/help/fr/index.html"
                        << "Plumtak Aide";
}

void TestTranslations::helpOpensInTheLanguage()
{
    // A dialog's Help button (the first-run dialog's topic) opens the page of the language
    // at its topic.
    QFETCH(QString, language);
    QFETCH(QString, page);
    QFETCH(QString, title);
    Translations::Install(qApp, language);
    // Topic 53 must arrive as the place "ctx53" in the page's address.
    Platform::ShowHelp(53);
    auto* window = qobject_cast<QTextBrowser*>(Platform::HelpWindow());
    QVERIFY(window);
    // Deletes the window when the function is left, after a failed check too, so no row leaves its
    // help window open for the next.
    const std::unique_ptr<QWidget> closing(window);
    QCOMPARE(window->source().path(), page);
    QCOMPARE(window->source().fragment(), QStringLiteral("ctx53"));
    QCOMPARE(window->windowTitle(), title);
}

void TestTranslations::helpAndWelcomeNotesInTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("path");
    for (const QString& language : Translations::Shipped())
        for (const char* path : {":/res/help/index.html", ":/res/notes/boot.ini",
                                 ":/res/notes/NOTE5", ":/res/notes/NOTE6", ":/res/notes/NOTE7"})
            QTest::newRow(qPrintable(language + QLatin1Char(' ') + QLatin1String(path)))
                << language << QString::fromLatin1(path);
}

void TestTranslations::helpAndWelcomeNotesInTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, path);
    // Relies on English being installed at the start, which cleanup() sees to; in English a path
    // is returned unchanged.
    QCOMPARE(Translations::Localized(path), path); // English
    QCOMPARE(Translations::Install(qApp, language), language);
    const QString localized = Translations::Localized(path);
    // The language becomes a folder before the file name: ":/res/notes/NOTE5" gives
    // ":/res/notes/de/NOTE5" in German.
    QCOMPARE(localized, QFileInfo(path).path() + QLatin1Char('/') + language + QLatin1Char('/') +
                            QFileInfo(path).fileName());
    QFile englishFile(path);
    QFile translatedFile(localized);
    QVERIFY(englishFile.open(QIODevice::ReadOnly) && translatedFile.open(QIODevice::ReadOnly));
    const QByteArray english = englishFile.readAll();
    const QByteArray translated = translatedFile.readAll();
    // A copy of the English file put in the language's place would pass the checks on structure
    // below, so it is ruled out here.
    QVERIFY(english != translated);

    if (path.endsWith(QLatin1String(".html"))) {
        // Every place a help button opens is in the translated pages too.
        const QRegularExpression anchor(QStringLiteral("name=\"([^\"]+)\""));
        QStringList englishAnchors;
        QStringList translatedAnchors;
        for (auto it = anchor.globalMatch(QString::fromUtf8(english)); it.hasNext();)
            englishAnchors << it.next().captured(1);
        for (auto it = anchor.globalMatch(QString::fromUtf8(translated)); it.hasNext();)
            translatedAnchors << it.next().captured(1);
        // Guards against a pattern that no longer matches: two empty lists would be equal.
        QVERIFY(englishAnchors.size() > 10);
        // Sorted, so the order of the places in a page is free, but each must occur as often as in
        // English.
        QCOMPARE(Sorted(translatedAnchors), Sorted(englishAnchors));
    } else if (path.endsWith(QLatin1String(".ini"))) {
        // The same notes at the same places in the same colours; only their titles differ.
        const QList<QByteArray> englishLines = english.split('\n');
        const QList<QByteArray> translatedLines = translated.split('\n');
        QCOMPARE(translatedLines.size(), englishLines.size());
        for (int i = 0; i < englishLines.size(); ++i) {
            QList<QByteArray> e = englishLines[i].split(',');
            QList<QByteArray> t = translatedLines[i].split(',');
            // A comma in a translated title would add a field and shift those after it, so it
            // fails here.
            QCOMPARE(t.size(), e.size());
            // Field 11 is the title. It must differ from the English one and not be blank, and is
            // then taken out, so the comparison below covers all the other fields. Lines with
            // fewer fields have no title and must be the same in full.
            if (e.size() > 11) {
                QVERIFY(t[11] != e[11] && !t[11].trimmed().isEmpty());
                e.removeAt(11);
                t.removeAt(11);
            }
            QCOMPARE(t, e);
        }
    } else {
        // The note files are what the generator makes of the translated RTF sources.
        const QString sources = QStringLiteral(PLUMTAK_SOURCE_DIR "/res/notes/") + language;
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QProcess maker;
        // The maker reads the language's sources from the first folder and writes the note files
        // into the second, here a temporary one.
        maker.start(QStringLiteral(PLUMTAK_TEST_BIN_DIR "/child_makenotes"), {sources, out.path()});
        QVERIFY(maker.waitForFinished(30000));
        QCOMPARE(maker.exitCode(), 0);
        QFile made(out.filePath(QFileInfo(path).fileName()));
        QVERIFY(made.open(QIODevice::ReadOnly));
        // Compared byte for byte, so after a change to a translated source its note file has to be
        // made again.
        QCOMPARE(translated, made.readAll());
    }
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
