/*
 * Drives CRtfEdit through SaveText, LoadText and PrintText and checks the files on disk, the
 * resulting document, and the dialogs and message boxes that were raised. Each test builds its own
 * SWorld, whose registry names the reader and whose answerer records what the user would have
 * seen, and then creates edits in its owner window. Input files come either from SaveText or from
 * NoteFile, which can also build files that a save would refuse to write. The print tests put
 * SPrintAnswer in place of the print dialog and compare the page starts with a separate layout of
 * the same text.
 */
#include "editor/RtfEdit.h"

#include "common/Scrambler.h"
#include "common/StringTable.h"
#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"
#include "platform/FileDialogs.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TextFormats.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QtTest>

#include <memory>

// Qt Test pairs the slots by name: a slot ending in _data fills a table, and the slot without that
// ending runs once for each row. Renaming one of a pair without the other breaks the link, and
// QFETCH then finds no data.
class TestRtfEditText : public QObject
{
    Q_OBJECT
private slots:
    void saveAndLoad_data();
    void saveAndLoad();
    void cancelledSaveDialogWritesNothing();
    void cancelledLoadDialogKeepsText();
    void refusedLoad_data();
    void refusedLoad();
    void readers_data();
    void readers();
    void missingFilesEndSilently();
    void failedSaveKeepsOldFile();
    void loadDropsPendingDefaults();
    void loadReplacesWholeText();
    void longLoadIsLaidOutOnceFromTheTop_data();
    void longLoadIsLaidOutOnceFromTheTop();
    void printing_data();
    void printing();
    void cancelledPrintPrintsNothing();
    void failedPrintIsTold();
    void printDialogOffersAFile();
    void shippedNotesLoad_data();
    void shippedNotesLoad();
};

namespace {

// Lies inside the 320 by 220 owner window: the right edge comes to 304 and the bottom to 203.
const QRect kRect(4, 23, 300, 180);
constexpr int kId = 321;
// Compared character by character in refusedLoad and readers, including the space before the
// exclamation mark.
const QString kNotAllowed = QStringLiteral("You are not allowed to read this note !");

/** A private registry naming the reader, a folder for files, a shown owner window. */
struct SWorld
{
    // Declared first because the registry is opened at a path it supplies. Members are destroyed
    // in reverse order, so it also outlives the registry.
    CTestEnv env;
    CRegistry registry;
    CScriptedAnswerer answerer;
    QWidget owner;
    QTemporaryDir files;

    // BOB is the default reader; the rows of refusedLoad and the VerifyDestin check in
    // cancelledSaveDialogWritesNothing depend on that name. Only readers passes another one.
    explicit SWorld(const QString& reader = QStringLiteral("BOB"))
    {
        registry.Open(env.RegistryPath());
        registry.CreateKey(RegKeys::Root, QString());
        registry.CreateKey(RegKeys::Font, QString());
        registry.SetString(RegKeys::Root, QStringLiteral("YourName"), reader);
        owner.resize(320, 220);
        // Children of a hidden window never count as visible, so the scroll bar check in
        // longLoadIsLaidOutOnceFromTheTop needs the owner shown.
        owner.show();
    }

    QString File(const QString& name) const { return files.path() + QLatin1Char('/') + name; }
};

/** Answers print dialogs while it lives, printing into a PDF file (or cancelling). */
struct SPrintAnswer
{
    QList<SPrintDialogCall> calls;
    QString strPdf;
    bool bAccept = true;

    SPrintAnswer()
    {
        // The lambda captures this and reads bAccept and strPdf only when a dialog is asked for,
        // so tests may set them after construction. For the same reason the object must stay where
        // it was built: a copy would not be the one the lambda reads.
        Platform::SetPrintDialogAnswerer([this](const SPrintDialogCall& call) {
            calls << call;
            if (bAccept) {
                // Changes the printer handed over in the call, so the output reaches strPdf only
                // if the edit goes on to print with that same printer.
                call.pPrinter->setOutputFormat(QPrinter::PdfFormat);
                call.pPrinter->setOutputFileName(strPdf);
            }
            return bAccept;
        });
    }
    // Takes the lambda out before the object it points to is gone; a later print would otherwise
    // call into a dead object.
    ~SPrintAnswer() { Platform::SetPrintDialogAnswerer({}); }
};

/** A note text file: the header for destination, then rtf scrambled block by block. */
QByteArray NoteFile(const QString& destination, const QByteArray& rtf)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    NoteTextFile::SaveDestin(buffer, destination);
    QByteArray file = buffer.data();
    // By hand, since the writer refuses texts over the reader's limit.
    for (qsizetype at = 0; at < rtf.size(); at += NoteTextFile::BlockSize) {
        QByteArray block = rtf.mid(at, NoteTextFile::BlockSize);
        Scrambler::Apply(Scrambler::TextSeed, block);
        file += block;
    }
    return file;
}

/** Gives the edit a text of two paragraphs: a bold word and a centred line. */
void FillFormatted(CRtfEdit& edit)
{
    edit.clear();
    QTextCursor c(edit.document());
    // Left alignment is set explicitly so that loadDropsPendingDefaults can tell a kept paragraph
    // format from the right alignment it plants in the shared defaults.
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    c.setBlockFormat(left);
    QTextCharFormat plain;
    // 240 twips are 12 points, at 20 twips to the point.
    RtfCodec::SetTwips(plain, 240);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Buy "), plain);
    c.insertText(QStringLiteral("bread"), bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred);
    // The accented letter is within Latin-1 and the euro sign is outside it, so the round trip
    // covers both kinds of non-ASCII character.
    c.insertText(QStringLiteral("caf\u00e9 at 10:30 \u20ac"), plain);
}

int PdfPages(const QByteArray& pdf)
{
    // The lookahead keeps the page tree out of the count: "/Type /Page" matches, while "/Type
    // /Pages" does not because a letter follows. Latin-1 turns each byte into one character, so
    // binary streams in the file cannot upset the conversion.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

/**
 * The first character that does not fit on a page of 7 by 10 inches at device's
 * resolution when the text runs on without pages: the first of the first line that ends
 * below the page. -1 when all fits.
 */
int FirstCharacterBelowPage(const QTextDocument& source, QPaintDevice* device)
{
    // Works on a clone, because the device, margin and width set below would otherwise change the
    // layout of the edit's own document.
    std::unique_ptr<QTextDocument> doc(source.clone());
    doc->documentLayout()->setPaintDevice(device);
    doc->setDocumentMargin(0);
    // Twips are 1440 to the inch. At 1200 dots per inch, for example, the 7 inch width is 10080 *
    // 1200 / 1440 = 8400 device units.
    doc->setTextWidth(CRtfEdit::PageWidthTwips * device->logicalDpiX() / 1440.0);
    const qreal height = CRtfEdit::PageHeightTwips * device->logicalDpiY() / 1440.0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Asked for before the lines are read, since it makes the layout reach this block; without
        // a layout lineCount() would be 0 and the block would be skipped.
        const qreal top = doc->documentLayout()->blockBoundingRect(b).top();
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            // line.y() counts from the top of its block, so the block's own top is added. A line
            // ending exactly at the page height still fits.
            if (top + line.y() + line.height() > height)
                return b.position() + line.textStart();
        }
    }
    return -1;
}

/** The title of note id in the shipped boot.ini (the twelfth field of its record). */
QString ShippedTitle(int id)
{
    const QString ini = QString::fromUtf8(FileBytes(PLUMTAK_SOURCE_DIR "/res/notes/boot.ini"));
    for (const QString& line : ini.split(QLatin1Char('\n'))) {
        // The equals sign is part of the match, so id 5 finds "5=" but neither "50=" nor "15=".
        // Only the first equals sign separates the key; later ones stay in the record. Index 11 is
        // the twelfth field, and value() gives an empty string when the record is shorter.
        if (line.startsWith(QString::number(id) + QLatin1Char('=')))
            return line.section(QLatin1Char('='), 1).split(QLatin1Char(',')).value(11).trimmed();
    }
    return QString();
}

} // namespace

// In the dialog row the edit is given an empty path, which is what makes it ask for a file.
void TestRtfEditText::saveAndLoad_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<bool>("dialog");

    QTest::newRow("note-storage to a path") << int(CRtfEdit::NoteStorage) << false;
    QTest::newRow("plain to a path") << int(CRtfEdit::Plain) << false;
    QTest::newRow("plain through the dialogs") << int(CRtfEdit::Plain) << true;
}

void TestRtfEditText::saveAndLoad()
{
    QFETCH(int, form);
    QFETCH(bool, dialog);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    FillFormatted(edit);
    const QString path = w.File(dialog ? "chosen.rtf" : "NOTE12");
    // Has to be queued before SaveText, which asks for the path during the call. The load further
    // down queues its own answer.
    if (dialog)
        w.answerer.AnswerNextFileDialog(path);
    QVERIFY(edit.SaveText(dialog ? QString() : path, QString(), CRtfEdit::EForm(form)));

    const QByteArray file = FileBytes(path);
    // Checks the header byte by byte. Bytes 0 to 5 hold the length as five digits and a zero byte:
    // 00006 counts the five letters of "Local" and the zero after them. Bytes 6 to 10 are the
    // name, scrambled afresh from the same seed, and byte 11 is the closing zero, left
    // unscrambled. "Local" is what an empty destination is stored as.
    if (form == CRtfEdit::NoteStorage) {
        QByteArray length = file.left(6);
        Scrambler::Apply(Scrambler::DestinationSeed, length);
        QCOMPARE(length, QByteArray("00006\0", 6));
        QByteArray destination = file.mid(6, 5);
        Scrambler::Apply(Scrambler::DestinationSeed, destination);
        QCOMPARE(destination, QByteArray("Local"));
        QCOMPARE(file.at(11), '\0');
        QVERIFY(!file.contains("rtf"));
    } else {
        QVERIFY(file.startsWith("{\\rtf"));
    }

    // Loads into a second edit, so that the matching text and formats can only have come from the
    // file.
    CRtfEdit other(&w.owner, kRect, kId, w.registry);
    if (dialog)
        w.answerer.AnswerNextFileDialog(path);
    QVERIFY(other.LoadText(dialog ? QString() : path, CRtfEdit::EForm(form)));
    QCOMPARE(other.toPlainText(), edit.toPlainText());
    QTextCursor c(other.document());
    // charFormat() describes the character before the cursor, so position 6 reports on the "r" of
    // "bread", well inside the bold word.
    c.setPosition(6);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(other.document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QVERIFY(w.answerer.m_boxes.isEmpty());

    if (dialog) {
        QCOMPARE(w.answerer.m_fileDialogs.size(), 2);
        const SFileDialogCall save = w.answerer.m_fileDialogs[0];
        const SFileDialogCall open = w.answerer.m_fileDialogs[1];
        QCOMPARE(save.nKind, SFileDialogCall::Save);
        QCOMPARE(open.nKind, SFileDialogCall::Open);
        QCOMPARE(save.strFilter, LoadString(IDS_RTF_FILTER));
        QCOMPARE(open.strFilter, QString("Rich text files (*.rtf)|*.rtf||"));
        QCOMPARE(save.strDefaultSuffix, QString("rtf"));
    } else {
        QVERIFY(w.answerer.m_fileDialogs.isEmpty());
    }
}

void TestRtfEditText::cancelledSaveDialogWritesNothing()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    FillFormatted(edit);
    // No answer is queued, which stands for the user cancelling the dialog. The edit reports this
    // by returning false.
    QVERIFY(!edit.SaveText(QString(), QString(), CRtfEdit::Plain));
    QCOMPARE(w.answerer.m_fileDialogs.size(), 1);
    QVERIFY(QDir(w.files.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // The note's own save after it is not affected.
    const QString note = w.File("NOTE10");
    QVERIFY(edit.SaveText(note, QString(), CRtfEdit::NoteStorage));
    QFile file(note);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The empty destination given to SaveText admits BOB although the file does not name him.
    QVERIFY(NoteTextFile::VerifyDestin(file, "BOB"));
    // Still one dialog in all: a save with a path does not ask.
    QCOMPARE(w.answerer.m_fileDialogs.size(), 1);
}

void TestRtfEditText::cancelledLoadDialogKeepsText()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.setPlainText("kept");
    QVERIFY(!edit.LoadText(QString(), CRtfEdit::Plain));
    QCOMPARE(w.answerer.m_fileDialogs.size(), 1);
    QCOMPARE(w.answerer.m_fileDialogs[0].nKind, SFileDialogCall::Open);
    QCOMPARE(edit.toPlainText(), QString("kept"));
    QVERIFY(w.answerer.m_boxes.isEmpty());
}

void TestRtfEditText::refusedLoad_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("firstBox"); // a text ending in "(" is a prefix
    QTest::addColumn<bool>("notAllowed");

    const QByteArray plainRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 New text.\\par}";
    // The number in this message is left open; refusedLoad compares just the part up to the
    // bracket.
    QTest::newRow("plain RTF given as a note text file")
        << plainRtf << int(CRtfEdit::NoteStorage) << "Error in CRtfEdit::VerifyDestin (" << true;
    QTest::newRow("empty file as a note text file")
        << QByteArray() << int(CRtfEdit::NoteStorage) << "Error in CRtfEdit::VerifyDestin (1)"
        << true;
    // BO is the beginning of BOB, so this row fails if names are matched by prefix. The empty
    // firstBox means that no error box comes before the refusal.
    QTest::newRow("destination not naming the reader")
        << NoteFile("ANNE,BO", plainRtf) << int(CRtfEdit::NoteStorage) << QString() << true;
    // The braces and the "\rtf1 " keyword add 8 bytes to a filling of MaxTextBytes, which puts the
    // text just over the limit.
    QTest::newRow("text over the size limit")
        << NoteFile("Local", "{\\rtf1 " + QByteArray(NoteTextFile::MaxTextBytes, 'x') + "}")
        << int(CRtfEdit::NoteStorage) << "Error in CRtfEdit::LoadText (1)" << true;
    QTest::newRow("note text file that holds no RTF")
        << NoteFile("Local", "just words") << int(CRtfEdit::NoteStorage)
        << "Error in CRtfEdit::LoadText (2)" << true;
    // In the Plain form a failed load shows the error alone; the notice about not being allowed
    // belongs to note text files.
    QTest::newRow("plain file that is not RTF") << QByteArray("just words") << int(CRtfEdit::Plain)
                                                << "Error in CRtfEdit::LoadText (2)" << false;
    QTest::newRow("note text file chosen as plain RTF")
        << NoteFile("Local", plainRtf) << int(CRtfEdit::Plain) << "Error in CRtfEdit::LoadText (2)"
        << false;
}

void TestRtfEditText::refusedLoad()
{
    QFETCH(QByteArray, file);
    QFETCH(int, form);
    QFETCH(QString, firstBox);
    QFETCH(bool, notAllowed);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    FillFormatted(edit);
    const QString before = edit.toPlainText();
    const QString path = w.File("NOTE20");
    QVERIFY(PutFile(path, file));

    QVERIFY(!edit.LoadText(path, CRtfEdit::EForm(form)));
    QCOMPARE(edit.toPlainText(), before);

    // A copy, so that taking the first box off leaves the answerer's record whole. The error must
    // come first and the refusal after it; checking the size of the remainder also rules out
    // further boxes.
    QList<SMessageBoxCall> boxes = w.answerer.m_boxes;
    if (!firstBox.isEmpty()) {
        QVERIFY(!boxes.isEmpty());
        const SMessageBoxCall error = boxes.takeFirst();
        if (firstBox.endsWith('('))
            QVERIFY2(error.strText.startsWith(firstBox), qPrintable(error.strText));
        else
            QCOMPARE(error.strText, firstBox);
        QCOMPARE(error.nFlags, unsigned(MB_OK));
    }
    QCOMPARE(boxes.size(), notAllowed ? 1 : 0);
    if (notAllowed) {
        QCOMPARE(boxes[0].strText, kNotAllowed);
        QVERIFY(boxes[0].nFlags & MB_SYSTEMMODAL);
    }

    // A file that was opened drops the pending paragraph defaults, read or not.
    CRtfEdit fresh(&w.owner, kRect, kId, w.registry);
    // Needs a new edit, whose defaults are still pending, to show that the refused load is what
    // clears them.
    QVERIFY(fresh.IsParagraphDefaultsPending());
    QVERIFY(!fresh.LoadText(path, CRtfEdit::EForm(form)));
    QVERIFY(!fresh.IsParagraphDefaultsPending());
    QVERIFY(fresh.toPlainText().isEmpty());
}

void TestRtfEditText::readers_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<bool>("admitted");

    QTest::newRow("BOB reads ANNE,BOB") << "BOB" << true;
    QTest::newRow("ANNE reads ANNE,BOB") << "ANNE" << true;
    // The counterpart of the ANNE,BO row in refusedLoad: here the reader's name is the beginning
    // of a listed name.
    QTest::newRow("BO does not") << "BO" << false;
    QTest::newRow("a name stored in lower case is the upper-case name") << "bob" << true;
    QTest::newRow("no name does not") << "" << false;
}

void TestRtfEditText::readers()
{
    QFETCH(QString, reader);
    QFETCH(bool, admitted);

    SWorld w(reader);
    CRtfEdit sender(&w.owner, kRect, kId, w.registry);
    FillFormatted(sender);
    const QString path = w.File("NOTE3");
    // The sender works under the same registry name as the reader, so the BO row and the row
    // without a name also show that saving does not require being on the list.
    QVERIFY(sender.SaveText(path, "ANNE,BOB", CRtfEdit::NoteStorage));

    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.setPlainText("before");
    QCOMPARE(edit.LoadText(path, CRtfEdit::NoteStorage), admitted);
    QCOMPARE(edit.toPlainText(), admitted ? sender.toPlainText() : QString("before"));
    // An admitted reader sees no box, and a refused one sees exactly one, with no error box before
    // it.
    QCOMPARE(w.answerer.BoxTexts(), admitted ? QStringList() : QStringList{kNotAllowed});
}

void TestRtfEditText::missingFilesEndSilently()
{
    SWorld w;
    CRtfEdit fresh(&w.owner, kRect, kId, w.registry);
    QVERIFY(fresh.IsParagraphDefaultsPending());
    QVERIFY(!fresh.LoadText(w.File("NOTE99"), CRtfEdit::NoteStorage));
    // The contrast to refusedLoad: there the file could be opened and the defaults were dropped,
    // here they stay.
    QVERIFY(fresh.IsParagraphDefaultsPending()); // nothing was opened

    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.setPlainText("kept");
    QVERIFY(!edit.LoadText(w.File("NOTE99"), CRtfEdit::Plain));
    QCOMPARE(edit.toPlainText(), QString("kept"));

    // The folder is absent as well as the file. The save must fail without creating the folder.
    QVERIFY(!edit.SaveText(w.File("missing/NOTE99"), QString(), CRtfEdit::NoteStorage));
    QVERIFY(!QFile::exists(w.File("missing")));
    QVERIFY(w.answerer.m_boxes.isEmpty());
}

void TestRtfEditText::failedSaveKeepsOldFile()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    FillFormatted(edit);
    const QString path = w.File("NOTE4");
    QVERIFY(edit.SaveText(path, QString(), CRtfEdit::NoteStorage));
    const QByteArray old = FileBytes(path);

    // A destination no reader accepts cannot be written: the old file stays whole.
    edit.setPlainText("new text");
    // SaveDestin turns down a destination of 10000 characters, so the save fails after the edit
    // already holds different text. The file's bytes are then compared with those of the first
    // save.
    QVERIFY(!edit.SaveText(path, QString(10000, QLatin1Char('A')), CRtfEdit::NoteStorage));
    QCOMPARE(w.answerer.BoxTexts(), QStringList{"Error in CRtfEdit::SaveDestin (1)"});
    QCOMPARE(FileBytes(path), old);
    // NOTE4 being the only entry shows that the failed save left no partial or temporary file
    // beside it.
    QCOMPARE(QDir(w.files.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{"NOTE4"});

    // A save that succeeds replaces the file.
    QVERIFY(edit.SaveText(path, QString(), CRtfEdit::NoteStorage));
    CRtfEdit back(&w.owner, kRect, kId, w.registry);
    QVERIFY(back.LoadText(path, CRtfEdit::NoteStorage));
    // Also shows that the failed save did not disturb the edit: its text was still there for the
    // second save to write.
    QCOMPARE(back.toPlainText(), QString("new text"));
}

void TestRtfEditText::loadDropsPendingDefaults()
{
    SWorld w;
    CRtfEdit writer(&w.owner, kRect, kId, w.registry);
    FillFormatted(writer); // first paragraph left-aligned
    const QString path = w.File("NOTE8");
    QVERIFY(writer.SaveText(path, QString(), CRtfEdit::NoteStorage));

    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    QVERIFY(edit.IsParagraphDefaultsPending());
    // A reference to state outside this edit, changed after the edit is built and before it loads.
    // If the defaults were still pending at the first keystroke, the paragraph would turn
    // right-aligned and the last check would fail. dwMask names alignment as the one member that
    // counts.
    SParaFormat& shared = CRtfEdit::SharedParaFormat();
    shared.cbSize = sizeof(SParaFormat);
    shared.dwMask = PFM_ALIGNMENT;
    shared.wAlignment = PFA_RIGHT;
    QVERIFY(edit.LoadText(path, CRtfEdit::NoteStorage));
    QVERIFY(!edit.IsParagraphDefaultsPending());

    // The first keystroke keeps the loaded paragraph format.
    edit.setFocus();
    QTest::keyClicks(&edit, "x");
    // The x landing in front of "Buy" shows that the load left the cursor at the start.
    QCOMPARE(edit.document()->firstBlock().text(), QString("xBuy bread"));
    QCOMPARE(edit.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignLeft);
}

void TestRtfEditText::loadReplacesWholeText()
{
    SWorld w;
    const QString path = w.File("text.rtf");
    QVERIFY(PutFile(path, "{\\rtf1\\ansi first\\par second\\par}"));

    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.setPlainText("one two three\nfour");
    // Selects "two". The load has to replace everything, not just the selection.
    edit.SetSel(4, 7);
    QVERIFY(edit.LoadText(path, CRtfEdit::Plain));
    // Two \par in the file give two paragraphs: the last one ends "second" and does not open an
    // empty third.
    QCOMPARE(edit.toPlainText(), QString("first\nsecond"));
    QVERIFY(!edit.document()->isUndoAvailable());
}

void TestRtfEditText::longLoadIsLaidOutOnceFromTheTop_data()
{
    QTest::addColumn<int>("form");
    QTest::newRow("rtf file of the user's") << int(CRtfEdit::Plain);
    QTest::newRow("note text file") << int(CRtfEdit::NoteStorage);
}

void TestRtfEditText::longLoadIsLaidOutOnceFromTheTop()
{
    QFETCH(int, form);
    SWorld w;
    constexpr int kParagraphs = 3000;
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 ";
    for (int i = 0; i < kParagraphs; ++i)
        rtf +=
            "Line " + QByteArray::number(i) + " of a long note, {\\b long enough} to wrap\\par\r\n";
    rtf += "}";
    const QString path = w.File("long.rtf");
    // An empty destination makes a header that BOB passes, so both rows load the same text.
    QVERIFY(PutFile(path, form == CRtfEdit::Plain ? rtf : NoteFile(QString(), rtf)));

    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    // Gives the edit earlier text and something to undo, so the check for an empty undo history
    // below has something to prove.
    QTest::keyClicks(&edit, "old text");
    // Waits until the window is really on screen, so that the viewport has its true size when the
    // load lays out the text.
    QVERIFY(QTest::qWaitForWindowExposed(&w.owner));

    QVERIFY(edit.LoadText(path, CRtfEdit::EForm(form)));
    QTextDocument& doc = *edit.document();
    QCOMPARE(doc.blockCount(), kParagraphs);
    // The text was not laid out while it was read nor by the move to its start: what is
    // laid out so far is a part from the top.
    const int early = LaidOutBlocks(doc);
    QVERIFY2(early < kParagraphs / 2, qPrintable(QString::number(early)));
    QVERIFY(doc.firstBlock().layout()->lineCount() > 0);
    // Laid out at the width of the text area, the scroll bar it needs now beside it.
    QVERIFY(edit.verticalScrollBar()->isVisible());
    // Wrapping at the width without the scroll bar would mean laying out the text a second time
    // once the bar appeared.
    QCOMPARE(doc.pageSize().width(), qreal(edit.viewport()->width()));
    QCOMPARE(edit.textCursor().position(), 0);
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
    // A file of the user's counts as a change to the note, while reading the note's own text back
    // does not.
    QCOMPARE(doc.isModified(), form == CRtfEdit::Plain);
    QVERIFY(!doc.isUndoAvailable());

    // The rest follows in the event loop, to the last paragraph, at the edit's width.
    QTRY_VERIFY(LaidOutBlocks(doc) >= kParagraphs);
    // Read once the whole text is laid out; a single line wider than the viewport would make the
    // document wider.
    QVERIFY(doc.documentLayout()->documentSize().width() <= edit.viewport()->width());
}

void TestRtfEditText::printing_data()
{
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("pages");

    QTest::newRow("empty text: one empty page") << 0 << 0 << 1;
    QTest::newRow("one line") << 1 << 3 << 1;
    // Seventy lines of 12 point text take at least 840 points, while a page of 10 inches has 720.
    // The page break falls between paragraphs.
    QTest::newRow("short lines over two pages") << 70 << 2 << 2;
    // Here the break falls inside the only paragraph, so page 2 has to start at a line in the
    // middle of a block.
    QTest::newRow("one paragraph over two pages") << 1 << 700 << 2;
}

void TestRtfEditText::printing()
{
    QFETCH(int, paragraphs);
    QFETCH(int, words);
    QFETCH(int, pages);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.clear();
    QTextCursor c(edit.document());
    QTextCharFormat format;
    // A named font keeps the edit's default font out of the line breaks and the page counts.
    format.setFontFamilies({QStringLiteral("DejaVu Serif")});
    RtfCodec::SetTwips(format, 240);
    for (int p = 0; p < paragraphs; ++p) {
        // Breaks go between paragraphs only. The document already has one block, so breaking
        // before the first would print an empty line, and with 0 paragraphs the text stays empty.
        if (p > 0)
            c.insertBlock();
        // Each word is different, padded to four digits: word 7 of paragraph 0 is "w0007p0".
        for (int i = 0; i < words; ++i)
            c.insertText(QStringLiteral("w%1p%2 ").arg(i, 4, 10, QLatin1Char('0')).arg(p), format);
    }

    SPrintAnswer answer;
    answer.strPdf = w.File("print.pdf");
    // The result holds the position of the first character of each page, so its size must agree
    // with the pages counted in the PDF.
    const QList<int> starts = edit.PrintText(&w.owner);

    QCOMPARE(answer.calls.size(), 1);
    QCOMPARE(answer.calls[0].pParent, &w.owner);
    // Printing into a file stays offered: without a printer it is the only way.
    QCOMPARE(answer.calls[0].nFlags, unsigned(PD_NOSELECTION | PD_NOPAGENUMS));
    QCOMPARE(PdfPages(FileBytes(answer.strPdf)), pages);
    QCOMPARE(starts.size(), pages);
    QCOMPARE(starts[0], 0);

    // Set up like the printer that SPrintAnswer leaves to the edit. Line breaks depend on the
    // device's resolution, so another mode here could shift the expected start of page 2.
    QPrinter measure(QPrinter::HighResolution);
    measure.setOutputFormat(QPrinter::PdfFormat);
    const int below = FirstCharacterBelowPage(*edit.document(), &measure);
    if (pages == 1) {
        QCOMPARE(below, -1);
    } else {
        // Page 2 starts right after the last character that fitted on page 1.
        QVERIFY(below > 0);
        QCOMPARE(starts[1], below);
    }
}

void TestRtfEditText::cancelledPrintPrintsNothing()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.setPlainText("text");
    SPrintAnswer answer;
    // The answerer then leaves the printer untouched and returns false, as a cancelled dialog
    // would.
    answer.bAccept = false;
    answer.strPdf = w.File("print.pdf");
    QVERIFY(edit.PrintText(&w.owner).isEmpty());
    QCOMPARE(answer.calls.size(), 1);
    QVERIFY(!QFile::exists(answer.strPdf));
}

void TestRtfEditText::failedPrintIsTold()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.setPlainText("text");
    SPrintAnswer answer;
    // A printer that takes nothing: a file in a folder that does not exist.
    answer.strPdf = w.File("missing/print.pdf");
    QVERIFY(edit.PrintText(&w.owner).isEmpty());
    // The list is empty here just as after a cancel, so this box is what tells the user that
    // printing failed.
    QCOMPARE(w.answerer.BoxTexts(), QStringList{LoadString(IDS_PRINT_FAILED)});
}

void TestRtfEditText::printDialogOffersAFile()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    edit.setPlainText("text");
    // With no answerer set, PrintText runs the real dialog, which the timer below then has to
    // close.
    Platform::SetPrintDialogAnswerer({}); // the dialog itself
    QStringList printers;
    bool modalToOwner = false;
    // Queued before PrintText, because that call does not return while the dialog is open; the
    // timer fires inside the dialog's own event loop. Should no modal dialog be active,
    // modalToOwner stays false and the test fails on it.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        modalToOwner = dialog->windowModality() == Qt::WindowModal;
        // Gathers the entries of every combo box in the dialog, at any depth, so the test does not
        // depend on what the printer list is called.
        for (const QComboBox* combo : dialog->findChildren<QComboBox*>())
            for (int i = 0; i < combo->count(); ++i)
                printers << combo->itemText(i);
        // Closes the dialog as a cancel; until then PrintText cannot return.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QVERIFY(edit.PrintText(&w.owner).isEmpty());
    QVERIFY(modalToOwner);
    // Exactly one entry may offer a PDF file. On failure the full list is printed.
    QVERIFY2(printers.filter("PDF").size() == 1, qPrintable(printers.join(", ")));
    QVERIFY(w.answerer.BoxTexts().isEmpty()); // a cancelled print is no failure
}

void TestRtfEditText::shippedNotesLoad_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("NOTE5") << 5;
    QTest::newRow("NOTE6") << 6;
    QTest::newRow("NOTE7") << 7;
}

void TestRtfEditText::shippedNotesLoad()
{
    QFETCH(int, id);
    const QString notes = QStringLiteral(PLUMTAK_SOURCE_DIR "/res/notes/");

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    QVERIFY(edit.LoadText(notes + QStringLiteral("NOTE%1").arg(id), CRtfEdit::NoteStorage));
    QVERIFY(w.answerer.m_boxes.isEmpty());

    QTextDocument source;
    // The .rtf beside each note holds the same text unscrambled. Reading it with the codec alone
    // gives an expected text that does not pass through the edit.
    QVERIFY(RtfCodec::Read(FileBytes(notes + QStringLiteral("NOTE%1.rtf").arg(id)), &source));
    const QString text = edit.toPlainText();
    // Two empty texts would compare equal, so this is checked first; the title is checked for the
    // same reason, as contains() accepts an empty string.
    QVERIFY(!text.trimmed().isEmpty());
    QCOMPARE(text, source.toPlainText());
    const QString title = ShippedTitle(id);
    QVERIFY(!title.isEmpty());
    QVERIFY2(text.contains(title), qPrintable(title));
}

// Creates the application object that the widgets need. The moc file is included after it because
// a Q_OBJECT class defined in a source file needs its generated code in the same unit.
QTEST_MAIN(TestRtfEditText)
#include "tst_rtfedittext.moc"
