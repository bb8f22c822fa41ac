/*
 * Drives copies, pastes, deletes and undos through CRtfEdit controls with real key events and
 * checks the documents they leave. A paste test fills the application-wide clipboard, sends Ctrl+V
 * through Paste, then compares Shown of the live control with AfterRestart, which saves the note
 * and loads it into a second control. Shown flattens a document into one line per paragraph, so a
 * single comparison covers lists, margins, faces and sizes. The owner window has to be shown and
 * exposed before keys are sent. The long-list tests add text and list checks that answer with an
 * empty string when nothing differs.
 */
#include "editor/RtfEdit.h"

#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/EditWorld.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TextFormats.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QtTest>

// What a paste shows is what the note shows after a restart: the pasted text is taken in
// the form the note file keeps.
class TestRtfPaste : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the slot ending in _data first; each row it adds becomes one run of the slot of
    // the same name, which reads the row with QFETCH.
    void pasteSurvivesRestart_data();
    void pasteSurvivesRestart();
    void plainTextKeepsTheParagraph();
    void copyBetweenNotesKeepsTheFace();
    void longListPaste_data();
    void longListPaste();
    void longListDeleteAndUndo_data();
    void longListDeleteAndUndo();
};

namespace {

const QRect kRect(0, 0, 300, 200);
// Shared by every control here. AfterRestart creates its second control under the same owner with
// this id while the first is still alive.
constexpr int kId = 321;

using SWorld = SEditWorld;

/** The face the text falls back to when it is missing: serif, sans-serif or whatever. */
QString HintOf(const QTextCharFormat& f)
{
    // The property has to be looked for first: a missing one reads as 0, which is also
    // QFont::SansSerif, so a run with no hint would otherwise be reported as "sans".
    if (!f.hasProperty(QTextFormat::FontStyleHint))
        return QStringLiteral("any");
    switch (f.fontStyleHint()) {
    case QFont::Serif:
        return QStringLiteral("serif");
    case QFont::SansSerif:
        return QStringLiteral("sans");
    default:
        return QString::number(int(f.fontStyleHint()));
    }
}

/** What the text shows, paragraph by paragraph and run by run. */
QStringList Shown(const CRtfEdit& edit)
{
    QStringList out;
    const QTextDocument* doc = edit.document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // List indent and block indent count steps of indentWidth, while the margin is in pixels.
        // Their sum is the distance seen: with a step of 40, a list indent of 1 and no margin
        // gives 40, as does a margin of 40 without a list.
        const qreal listIndent =
            b.textList() ? b.textList()->format().indent() * doc->indentWidth() : 0;
        QString line =
            QStringLiteral("[%1 %2 %3]")
                .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                .arg(b.textList() ? QStringLiteral("list") : QStringLiteral("-"))
                .arg(qRound(bf.leftMargin() + listIndent + bf.indent() * doc->indentWidth()));
        // An empty paragraph has no fragments, so its line is the bracketed part alone.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Resolving against the default font fills in what the run leaves unset, so a run
            // without a face of its own still shows a family name.
            const QFont font = f.font().resolve(doc->defaultFont());
            // Sizes from HTML may be in pixels, those from a note in points. Both are shown in
            // twips, 15 to the pixel at 96 pixels per inch: 30px becomes 450, and 18pt becomes 360
            // at 20 twips per point.
            const int pixels = f.hasProperty(QTextFormat::FontPixelSize)
                                   ? f.intProperty(QTextFormat::FontPixelSize)
                                   : 0;
            line += QStringLiteral(" %1/%2/%3/%4")
                        .arg(it.fragment().text(), font.family(),
                             QString::number(pixels ? pixels * 15 : RtfCodec::Twips(f)), HintOf(f));
        }
        out << line;
    }
    return out;
}

/** Saves the text to a note file and loads it into a new child, as a restart does. */
QStringList AfterRestart(SWorld& w, CRtfEdit& edit)
{
    const QString path = w.env.Root() + "/NOTE10";
    // QVERIFY cannot be used in a function that returns a value. The marker serves instead: lines
    // from Shown start with "[", so the caller's comparison fails and prints which step went
    // wrong.
    if (!edit.SaveText(path, QString(), CRtfEdit::NoteStorage))
        return {QStringLiteral("<not saved>")};
    // The new control shares nothing with the first but owner and registry, so a difference in the
    // text must come from what was saved or loaded.
    CRtfEdit again(&w.owner, kRect, kId, w.registry);
    if (!again.LoadText(path, CRtfEdit::NoteStorage))
        return {QStringLiteral("<not loaded>")};
    return Shown(again);
}

// Sends Ctrl+V to the window rather than calling a paste method, so the key takes the way a user's
// key does, through focus and shortcuts. The window must already be shown, since windowHandle() is
// null until a native window exists.
void Paste(CRtfEdit& edit)
{
    edit.window()->activateWindow();
    // Activation is asynchronous, and a key sent too early would miss the control. On a timeout
    // this returns from Paste alone; the failure is recorded but the calling test goes on.
    QTRY_COMPARE(QApplication::activeWindow(), edit.window());
    edit.setFocus();
    QTest::keyClick(edit.window()->windowHandle(), Qt::Key_V, Qt::ControlModifier);
}

} // namespace

void TestRtfPaste::pasteSurvivesRestart_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected"); // a part of what the first lines show
    QTest::newRow("bulleted list") << "<ul><li>one</li><li>two</li></ul>"
                                   << "list";
    QTest::newRow("numbered list") << "<ol><li>one</li><li>two</li></ol>"
                                   << "list";
    QTest::newRow("nested list indents") << "<ul><li>one<ul><li>inner</li></ul></li></ul>"
                                         << "list";
    // The space before and the slash after pin the whole run: it must read exactly "big".
    QTest::newRow("size in pixels") << "<p><span style=\"font-size:30px\">big</span></p>"
                                    << " big/";
    QTest::newRow("size in points") << "<p><span style=\"font-size:18pt\">pts</span></p>"
                                    << "/360/";
    QTest::newRow("Times New Roman")
        << "<p><span style=\"font-family:'Times New Roman'\">serif words</span></p>"
        << "Times New Roman";
    QTest::newRow("indented paragraph") << "<p style=\"margin-left:40px\">indented</p>"
                                        << "indented";
}

void TestRtfPaste::pasteSurvivesRestart()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    w.owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.owner));
    auto* data = new QMimeData;
    data->setHtml(html);
    // A decoy. If the paste took the plain text instead of the HTML, the note would read "plain"
    // and the expected part would be missing.
    data->setText(QStringLiteral("plain"));
    // The clipboard takes ownership of the object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    Paste(edit);
    const QStringList shown = Shown(edit);
    // Checked before the restart, because an empty or wrong paste could come through a restart
    // unchanged and still compare equal.
    QVERIFY2(shown.join('\n').contains(expected), qPrintable(shown.join('\n')));
    QCOMPARE(AfterRestart(w, edit), shown);
    if (html.contains("<ul>") || html.contains("<ol>")) // every item is a list item
        for (const QString& line : shown)
            QVERIFY2(line.contains(" list "), qPrintable(shown.join('\n')));
    if (html.contains("30px"))
        QVERIFY2(shown.join('\n').contains("/450/"), qPrintable(shown.join('\n')));
    // A run without a hint, shown as "any", passes too; just a sans-serif one is refused.
    if (html.contains("Times"))
        QVERIFY2(!shown.join('\n').contains("/sans"), qPrintable(shown.join('\n')));
}

void TestRtfPaste::plainTextKeepsTheParagraph()
{
    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    w.owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.owner));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The note is still empty, so this formats its single paragraph. The paste then splits it in
    // three, and each part has to inherit the centring.
    QTextCursor(edit.document()).setBlockFormat(centred);
    QGuiApplication::clipboard()->setText(QStringLiteral("first\nsecond\nthird"));
    Paste(edit);
    QCOMPARE(edit.document()->blockCount(), 3);
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(AfterRestart(w, edit), Shown(edit));
}

void TestRtfPaste::copyBetweenNotesKeepsTheFace()
{
    SWorld w;
    // Declared before source, so that source is destroyed first. A QWidget deletes the children it
    // still has, and source lives on the stack.
    QWidget otherOwner;
    otherOwner.resize(320, 240);
    CRtfEdit source(&otherOwner, kRect, kId, w.registry);
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    otherOwner.show();
    w.owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.owner));
    source.setPlainText(QStringLiteral("serif words"));
    source.SetSel(0, -1);
    SCharFormat cf;
    cf.dwMask = CFM_FACE | CFM_SIZE;
    cf.strFaceName = QStringLiteral("Times New Roman");
    cf.bPitchAndFamily = 0x12; // roman, variable pitch
    // 315 twips are 15.75 points, or 31.5 half-points. RTF's \fs counts whole half-points, so this
    // size shows whether the exact value travels too.
    cf.yHeight = 315;
    source.SetCharFormat(cf);
    source.Copy();
    // The note's own form is offered with the others.
    QVERIFY(QGuiApplication::clipboard()->mimeData()->formats().contains("text/rtf"));

    Paste(edit);
    const QStringList shown = Shown(edit);
    // The face and its exact size come across; nothing makes it a sans-serif face.
    QVERIFY2(shown.join('\n').contains("serif words/Times New Roman/315/") &&
                 !shown.join('\n').contains("/sans"),
             qPrintable(shown.join('\n')));
    QCOMPARE(AfterRestart(w, edit), shown);
    const QByteArray rtf = RtfCodec::Write(*edit.document());
    // \fswiss is the font table's word for a sans-serif family, so the saved bytes must not carry
    // it for a roman face.
    QVERIFY2(!rtf.contains("\\fswiss"), rtf.left(200));
}

namespace {

constexpr int kLongList = 3000;

/** Paragraph i's text is "item i"; empty when so, else the first that differs. */
QString ItemTextFaults(const QTextDocument& doc, int first = 0)
{
    int i = first;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++i)
        if (b.text() != QStringLiteral("item %1").arg(i))
            return QStringLiteral("paragraph %1 reads \"%2\"").arg(i - first).arg(b.text());
    return QString();
}

} // namespace

void TestRtfPaste::longListPaste_data()
{
    // A MIME type, or "copy", which makes the test load the data into a second note and copy from
    // there.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<bool>>("bullets");
    QTest::addColumn<QString>("over"); // the note's text, selected whole before the paste

    const QList<bool> all(kLongList, true);
    QTest::newRow("RTF list") << "text/rtf" << ItemsRtf(kLongList, [](int) { return true; }) << all
                              << QString();
    QTest::newRow("RTF list over the selected text")
        << "text/rtf" << ItemsRtf(kLongList, [](int) { return true; }) << all
        << QStringLiteral("replaced");
    QTest::newRow("list copied from another note")
        << "copy" << ItemsRtf(kLongList, [](int) { return true; }) << all
        << QStringLiteral("replaced");
    // One item more than the bullets expected: 3001 paragraphs less 3000 make the test start
    // copying at paragraph 1.
    QTest::newRow("list copied from its second item on")
        << "copy" << ItemsRtf(kLongList + 1, [](int) { return true; }) << all << QString();
    QByteArray html = "<ul>";
    for (int i = 0; i < kLongList; ++i)
        html += "<li>item " + QByteArray::number(i) + "</li>";
    QTest::newRow("HTML list") << "text/html" << html + "</ul>" << all << QString();
    QTest::newRow("HTML list over the selected text")
        << "text/html" << html + "</ul>" << all << QStringLiteral("replaced\nin two lines");
    // Each outer item holds an inner list of one, so i = 0 writes items 0 and 1. The count must be
    // even for the numbers to end at kLongList - 1.
    QByteArray nested = "<ul>";
    for (int i = 0; i < kLongList; i += 2)
        nested += "<li>item " + QByteArray::number(i) + "<ul><li>item " +
                  QByteArray::number(i + 1) + "</li></ul></li>";
    QTest::newRow("nested HTML lists") << "text/html" << nested + "</ul>" << all << QString();
    // Plain paragraphs stand at 0, 1500 and 2999. The one in the middle closes the list and opens
    // another, so the bullets form two runs, 1 to 1499 and 1501 to 2998.
    QByteArray parted = "<p>item 0</p><ul>";
    QList<bool> partedBullets{false};
    for (int i = 1; i < kLongList - 1; ++i) {
        parted += (i == kLongList / 2 ? "</ul><p>item " : "<li>item ") + QByteArray::number(i) +
                  (i == kLongList / 2 ? "</p><ul>" : "</li>");
        partedBullets << (i != kLongList / 2);
    }
    parted += "</ul><p>item " + QByteArray::number(kLongList - 1) + "</p>";
    partedBullets << false;
    QTest::newRow("HTML lists among paragraphs")
        << "text/html" << parted << partedBullets << QString();
}

// A pasted list of thousands of items keeps every item in a list of its own run, and the
// note shows it so after a restart.
void TestRtfPaste::longListPaste()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(QList<bool>, bullets);
    QFETCH(QString, over);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    w.owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.owner));
    if (!over.isEmpty()) {
        edit.setPlainText(over);
        edit.SetSel(0, -1);
    }
    QWidget otherOwner;
    CRtfEdit source(&otherOwner, kRect, kId, w.registry);
    int first = 0;
    if (format == "copy") {
        // The whole text, or from the start of item 1 on when it has one item more, of a
        // note that holds the list as a restored one does.
        source.ClearParagraphDefaultsPending();
        QVERIFY(RtfCodec::Read(data, source.document()));
        // Also the number of the first item copied, which ItemTextFaults needs below.
        first = source.document()->blockCount() - int(bullets.size());
        source.SetSel(source.document()->findBlockByNumber(first).position(), -1);
        source.Copy();
    } else {
        auto* mime = new QMimeData;
        if (format == "text/html")
            mime->setHtml(QString::fromUtf8(data));
        else
            mime->setData(format, data);
        mime->setText(QStringLiteral("plain"));
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    Paste(edit);

    QCOMPARE(ItemTextFaults(*edit.document(), first), QString());
    QCOMPARE(ListFaults(*edit.document(), bullets), QString());
    const QStringList shown = Shown(edit);
    QCOMPARE(AfterRestart(w, edit), shown);
}

void TestRtfPaste::longListDeleteAndUndo_data()
{
    QTest::addColumn<int>("from"); // first paragraph deleted
    QTest::addColumn<int>("to");   // first paragraph kept after them
    QTest::newRow("the whole list") << 0 << kLongList;
    QTest::newRow("all but the ends") << 100 << kLongList - 100;
    QTest::newRow("across one list's end") << 60 << 70;
}

// Deleting thousands of list items with the Delete key leaves the others in their lists,
// the note saves what is left, and undo brings every item back into a list.
void TestRtfPaste::longListDeleteAndUndo()
{
    QFETCH(int, from);
    QFETCH(int, to);

    SWorld w;
    CRtfEdit edit(&w.owner, kRect, kId, w.registry);
    w.owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.owner));
    const QString path = w.env.Root() + "/list.rtf";
    {
        // Leaving this block closes the file and flushes it before LoadText reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ItemsRtf(kLongList, [](int) { return true; }));
    }
    QVERIFY(edit.LoadText(path, CRtfEdit::Plain));
    const QByteArray before = RtfCodec::Write(*edit.document());
    QCOMPARE(ListFaults(*edit.document(), QList<bool>(kLongList, true)), QString());

    const QTextDocument* doc = edit.document();
    const int start = doc->findBlockByNumber(from).position();
    // No block has the number kLongList, so the end of the text is used. characterCount() includes
    // the last paragraph's separator, hence one less.
    const int end =
        to < kLongList ? doc->findBlockByNumber(to).position() : doc->characterCount() - 1;
    edit.SetSel(start, end);
    edit.window()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), edit.window());
    edit.setFocus();
    QTest::keyClick(edit.window()->windowHandle(), Qt::Key_Delete);

    const int left = kLongList - (to - from);
    // A QTextDocument keeps at least one block, even with nothing left in it.
    QCOMPARE(doc->blockCount(), std::max(left, 1));
    if (left == 0) {
        QCOMPARE(doc->toPlainText(), QString());
    } else {
        QCOMPARE(ListFaults(*doc, QList<bool>(left, true)), QString());
        int i = 0;
        // Paragraphs after the gap keep their old numbers: with 60 to 70 deleted, paragraph 60
        // reads "item 70".
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next(), ++i)
            QCOMPARE(b.text(), QStringLiteral("item %1").arg(i < from ? i : i + to - from));
    }
    QCOMPARE(AfterRestart(w, edit), Shown(edit));

    // A single undo has to bring back the whole deletion, whatever number of lists it touched.
    QTest::keyClick(edit.window()->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(ItemTextFaults(*doc), QString());
    QCOMPARE(ListFaults(*doc, QList<bool>(kLongList, true)), QString());
    // Byte equality also covers indents and formats that the two checks above do not look at.
    QCOMPARE(RtfCodec::Write(*doc), before);
}

QTEST_MAIN(TestRtfPaste)
#include "tst_rtfpaste.moc"
