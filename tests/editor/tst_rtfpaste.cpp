/*
 * Pastes into a live CRtfEdit with a real Ctrl+V, then checks that a second editor, loaded from
 * the saved note file, shows the same thing. Shown() turns an editor into one line of text per
 * paragraph, and AfterRestart() does the save, the load and a second Shown(), so a plain list
 * comparison finds a difference in layout, face or size. The clipboard is shared by the tests, so
 * each one fills it before calling Paste(), which also needs the owner window to be on screen
 * already.
 */
#include "editor/RtfEdit.h"

#include "app/Settings.h"
#include "editor/NoteTextFile.h"
#include "editor/RtfCodec.h"
#include "platform/Registry.h"
#include "tests/support/EditWorld.h"
#include "tests/support/TestEnv.h"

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
    // Qt Test calls the _data slot first and then runs the test once for each row it added.
    void pasteSurvivesRestart_data();
    void pasteSurvivesRestart();
    void plainTextKeepsTheParagraph();
    void copyBetweenNotesKeepsTheFace();
};

namespace {

const QRect kRect(0, 0, 300, 200);
constexpr int kId = 321;

using SWorld = SEditWorld;

/** The face the text falls back to when it is missing: serif, sans-serif or whatever. */
QString HintOf(const QTextCharFormat& f)
{
    // An unset property reads as 0, which is also the value of QFont::SansSerif; without this test
    // a run that has no hint would be reported as "sans".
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
        // List indent counts in steps of the document's indent width and is added to the margin
        // and block indent below, so only the total matters: one list step of 40 pixels equals a
        // left margin of 40.
        const qreal listIndent =
            b.textList() ? b.textList()->format().indent() * doc->indentWidth() : 0;
        QString line = QStringLiteral("[%1 %2 %3]")
                           .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                           .arg(b.textList() ? QStringLiteral("list") : QStringLiteral("-"))
                           .arg(qRound(bf.leftMargin() + listIndent + bf.indent() * doc->indentWidth()));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Attributes the run leaves unset come from the document's default font, so the family
            // printed is the one in effect.
            const QFont font = f.font().resolve(doc->defaultFont());
            // Pasted HTML may carry its size in pixels. One pixel counts as 15 twips (1440 / 96),
            // so 30px prints as 450, the same unit Twips() gives for other runs.
            const int pixels = f.hasProperty(QTextFormat::FontPixelSize) ? f.intProperty(QTextFormat::FontPixelSize) : 0;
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
    // The markers cannot equal a line from Shown(), which starts with "[", so the caller's
    // comparison fails and names the step that broke.
    if (!edit.SaveText(path, QString(), CRtfEdit::NoteStorage))
        return {QStringLiteral("<not saved>")};
    CRtfEdit again(&w.owner, kRect, kId, w.registry);
    if (!again.LoadText(path, CRtfEdit::NoteStorage))
        return {QStringLiteral("<not loaded>")};
    return Shown(again);
}

// Needs a window that has been shown, since windowHandle() is null before that. The key goes to
// the window and reaches whichever widget has focus, hence the activation and setFocus() first. A
// timeout in QTRY_COMPARE leaves only this helper; the calling test carries on.
void Paste(CRtfEdit& edit)
{
    edit.window()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), edit.window());
    edit.setFocus();
    QTest::keyClick(edit.window()->windowHandle(), Qt::Key_V, Qt::ControlModifier);
}

} // namespace

void TestRtfPaste::pasteSurvivesRestart_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected"); // a part of what the first lines show
    QTest::newRow("bulleted list") << "<ul><li>one</li><li>two</li></ul>" << "list";
    QTest::newRow("numbered list") << "<ol><li>one</li><li>two</li></ol>" << "list";
    QTest::newRow("nested list indents")
        << "<ul><li>one<ul><li>inner</li></ul></li></ul>" << "list";
    QTest::newRow("size in pixels") << "<p><span style=\"font-size:30px\">big</span></p>"
                                    << " big/";
    // 18 points times 20 is 360 twips.
    QTest::newRow("size in points") << "<p><span style=\"font-size:18pt\">pts</span></p>"
                                    << "/360/";
    QTest::newRow("Times New Roman")
        << "<p><span style=\"font-family:'Times New Roman'\">serif words</span></p>"
        << "Times New Roman";
    QTest::newRow("indented paragraph")
        << "<p style=\"margin-left:40px\">indented</p>" << "indented";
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
    // A different plain text sits beside the HTML, so a paste that took the plain form would lack
    // the expected part.
    data->setText(QStringLiteral("plain"));
    QGuiApplication::clipboard()->setMimeData(data);
    Paste(edit);
    const QStringList shown = Shown(edit);
    QVERIFY2(shown.join('\n').contains(expected), qPrintable(shown.join('\n')));
    QCOMPARE(AfterRestart(w, edit), shown);
    // A stray empty paragraph before or after the list would show "-" instead of "list" and fail
    // here.
    if (html.contains("<ul>") || html.contains("<ol>")) // every item is a list item
        for (const QString& line : shown)
            QVERIFY2(line.contains(" list "), qPrintable(shown.join('\n')));
    if (html.contains("30px"))
        QVERIFY2(shown.join('\n').contains("/450/"), qPrintable(shown.join('\n')));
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
    // Centres the single empty paragraph; the three pasted lines must all take over its alignment.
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
    // 315 twips is 31.5 half-points, a size that RTF's \fs cannot express, so a rounded size would
    // show up as 310 or 320.
    cf.yHeight = 315;
    source.SetCharFormat(cf);
    source.Copy();

    Paste(edit);
    const QStringList shown = Shown(edit);
    // The face and its exact size come across; nothing makes it a sans-serif face.
    QVERIFY2(shown.join('\n').contains("serif words/Times New Roman/315/") &&
                 !shown.join('\n').contains("/sans"),
             qPrintable(shown.join('\n')));
    QCOMPARE(AfterRestart(w, edit), shown);
    // Looks at the written font table too, where a sans-serif family word would change the
    // fallback face on the next load.
    const QByteArray rtf = RtfCodec::Write(*edit.document());
    QVERIFY2(!rtf.contains("\\fswiss"), rtf.left(200));
}

QTEST_MAIN(TestRtfPaste)
#include "tst_rtfpaste.moc"
