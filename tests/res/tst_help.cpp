#include "platform/HelpViewer.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

namespace {

const QUrl kHelpUrl(QStringLiteral("qrc:/res/help/index.html"));

// Every context number the program opens, with the words its section's heading must hold
// (the element's name or the dialog's caption), so that an anchor put on the wrong section
// is caught.
struct Topic
{
    int nContext;
    const char* szElement;
    const char* szHeading;
};

constexpr Topic kTopics[] = {
    {1, "general help", "Using Plumtak"},
    {3, "send button", "send button"},
    {4, "alarm button", "alarm button"},
    {5, "reduce and enlarge button", "reduce / enlarge button"},
    {6, "alarm settings dialog", "Alarm settings"},
    {15, "send dialog", "Send this note to"},
    {17, "title area", "title area"},
    {18, "close button", "close button"},
    {19, "information button", "information button"},
    {20, "stroke button", "stroke button"},
    {24, "background dialog", "Background choice"},
    {26, "general configuration dialog", "Plumtak Configuration"},
    {27, "note title dialog", "Note resume"},
    {31, "notification list", "Notifications list"},
    {49, "personal configuration dialog", "Your configuration"},
    {53, "first-run dialog", "Plumtak initialization"},
    {56, "user parameters dialog", "User parameters"},
};

QString AnchorName(int nContext)
{
    return QStringLiteral("ctx%1").arg(nContext);
}

void AddTopicRows()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("heading");
    for (const Topic& topic : kTopics)
        QTest::newRow(qPrintable(
            QStringLiteral("%1 %2").arg(topic.nContext).arg(QLatin1String(topic.szElement))))
            << topic.nContext << QString::fromLatin1(topic.szHeading);
}

/** The blocks holding a fragment that carries the named anchor. */
QList<QTextBlock> AnchorBlocks(const QTextDocument& document, const QString& strName)
{
    QList<QTextBlock> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(strName)) {
                blocks.append(block);
                break;
            }
        }
    }
    return blocks;
}

/** The text from a heading up to the next heading of the same or a higher level. */
QString SectionText(const QTextBlock& heading)
{
    const int nLevel = heading.blockFormat().headingLevel();
    QString text = heading.text();
    for (QTextBlock block = heading.next(); block.isValid(); block = block.next()) {
        const int nNext = block.blockFormat().headingLevel();
        if (nNext > 0 && nNext <= nLevel)
            break;
        text += QLatin1Char('\n') + block.text();
    }
    return text;
}

int WordCount(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    int nWords = 0;
    for (const QString& word : text.split(space, Qt::SkipEmptyParts))
        if (word.contains(letter))
            ++nWords;
    return nWords;
}

/** The help window: the top-level text browser other than the test's own. */
QTextBrowser* HelpWindow(const QWidget* pExcept)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* browser = qobject_cast<QTextBrowser*>(widget); browser && browser != pExcept)
            return browser;
    return nullptr;
}

/**
 * Whether the viewer shows the heading where scrolling to its anchor puts it: at the top
 * of the view, or, for a section near the end, fully inside a view scrolled to its end.
 */
bool HeadingInView(QTextBrowser& viewer, const QTextBlock& heading)
{
    const QRectF rect = viewer.document()->documentLayout()->blockBoundingRect(heading);
    const QTextLayout* layout = heading.layout();
    if (!layout || layout->lineCount() == 0)
        return false;
    const qreal lineTop = rect.top() + layout->lineAt(0).y();
    const QScrollBar* bar = viewer.verticalScrollBar();
    const int nValue = bar->value();
    if (qAbs(lineTop - nValue) <= 1.0)
        return true;
    return nValue == bar->maximum() && lineTop >= nValue &&
           rect.bottom() <= nValue + viewer.viewport()->height();
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void section_data();
    void section();
    void links();
    void showHelp_data();
    void showHelp();
    void helpFromAModalDialogBelongsToIt();

private:
    QTextBrowser m_browser;
};

void TestHelp::initTestCase()
{
    m_browser.setSource(kHelpUrl);
    QVERIFY2(!m_browser.document()->isEmpty(), "the help page is not compiled in");
}

void TestHelp::cleanupTestCase()
{
    if (QTextBrowser* viewer = HelpWindow(&m_browser))
        viewer->close();
}

void TestHelp::section_data()
{
    AddTopicRows();
}

// Each context has exactly one anchor (a second one would never be reached), on the
// heading that names its element, followed by a section that explains it.
void TestHelp::section()
{
    QFETCH(int, context);
    QFETCH(QString, heading);

    const QList<QTextBlock> anchors = AnchorBlocks(*m_browser.document(), AnchorName(context));
    QCOMPARE(anchors.size(), 1);
    const QTextBlock block = anchors.first();

    const int nLevel = block.blockFormat().headingLevel();
    QVERIFY2(nLevel >= 1 && nLevel <= 3, qPrintable(block.text()));
    QVERIFY2(block.text().contains(heading, Qt::CaseInsensitive), qPrintable(block.text()));

    const QString text = SectionText(block);
    QVERIFY2(WordCount(text) >= 40, qPrintable(text));
}

// Every link inside the page leads to an anchor that exists, and the contents lead to
// every context section.
void TestHelp::links()
{
    const QTextDocument& document = *m_browser.document();
    QSet<QString> targets;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (href.startsWith(QLatin1Char('#')))
                targets.insert(href.mid(1));
        }
    }
    QVERIFY(!targets.isEmpty());
    for (const QString& target : std::as_const(targets))
        QVERIFY2(!AnchorBlocks(document, target).isEmpty(), qPrintable(target));
    for (const Topic& topic : kTopics)
        QVERIFY2(targets.contains(AnchorName(topic.nContext)),
                 qPrintable(AnchorName(topic.nContext)));
}

void TestHelp::showHelp_data()
{
    AddTopicRows();
}

// The help window opens (the first row) or is reused (the later rows) at the section of
// the context, scrolled so that its heading is in view.
void TestHelp::showHelp()
{
    QFETCH(int, context);

    Platform::ShowHelp(context);

    QTextBrowser* viewer = HelpWindow(&m_browser);
    QVERIFY(viewer);
    QTRY_VERIFY(viewer->isVisible());
    QCOMPARE(viewer->source().adjusted(QUrl::RemoveFragment), kHelpUrl);
    QCOMPARE(viewer->source().fragment(), AnchorName(context));

    const QList<QTextBlock> anchors = AnchorBlocks(*viewer->document(), AnchorName(context));
    QCOMPARE(anchors.size(), 1);
    QTRY_VERIFY2(HeadingInView(*viewer, anchors.first()), qPrintable(anchors.first().text()));
}

void TestHelp::helpFromAModalDialogBelongsToIt()
{
    // A window that is not the modal dialog's would be blocked by it while it runs.
    QDialog dialog;
    QTextBrowser* shown = nullptr;
    QTimer::singleShot(0, &dialog, [&] {
        Platform::ShowHelp(53);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* browser = qobject_cast<QTextBrowser*>(w); browser && browser->isVisible())
                shown = browser;
        dialog.reject();
    });
    dialog.exec();
    QVERIFY(shown);
    QCOMPARE(shown->parentWidget(), &dialog);
    QVERIFY(shown->isWindow());
    QCOMPARE(shown->source().fragment(), QString("ctx53"));
    shown->close();
}

QTEST_MAIN(TestHelp)

#include "tst_help.moc"
