/*
 * Checks Platform::MessageBox in two ways, and the conversion of file dialog filters. With a
 * CScriptedAnswerer in scope the boxes go to it, and it records them and supplies the answers.
 * Without one, a real QMessageBox opens and blocks, and a timer set beforehand inspects it and
 * presses a key from within its event loop.
 */
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "tests/support/ScriptedAnswerer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void answererTakesEveryBox();
    void realBox_data();
    void realBox();
    void filters_data();
    void filters();
};

void TestMessageBox::answererTakesEveryBox()
{
    CScriptedAnswerer answerer;
    // The scripted answer serves one box. The Yes/No box after it has none prepared and gets
    // IDYES.
    answerer.AnswerNextBox(IDCANCEL);
    QCOMPARE(Platform::MessageBox(nullptr, "Delete this note ?",
                                  MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2),
             int(IDCANCEL));
    QCOMPARE(Platform::MessageBox(nullptr, "Stop Plumtak ?", MB_YESNO), int(IDYES));
    QCOMPARE(answerer.m_boxes.size(), 2);
    QCOMPARE(answerer.m_boxes[0].strCaption, QString("Plumtak"));
    QCOMPARE(answerer.m_boxes[0].nFlags, unsigned(MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2));
}

void TestMessageBox::realBox_data()
{
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("buttonCount");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::newRow("OK with Enter")
        << unsigned(MB_OK) << int(Qt::Key_Return) << int(IDOK) << 1 << QMessageBox::NoIcon;
    // A box with OK alone still answers IDOK to Escape, as there is no Cancel to report.
    QTest::newRow("OK with Escape") << unsigned(MB_OK | MB_ICONSTOP) << int(Qt::Key_Escape)
                                    << int(IDOK) << 1 << QMessageBox::Critical;
    // MB_DEFBUTTON2 moves the default to the second button, so Enter gives IDCANCEL here and not
    // IDOK.
    QTest::newRow("OK/Cancel, default Cancel, Enter")
        << unsigned(MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION) << int(Qt::Key_Return)
        << int(IDCANCEL) << 2 << QMessageBox::Question;
    QTest::newRow("OK/Cancel, Escape") << unsigned(MB_OKCANCEL) << int(Qt::Key_Escape)
                                       << int(IDCANCEL) << 2 << QMessageBox::NoIcon;
    QTest::newRow("Yes/No, Escape is No")
        << unsigned(MB_YESNO | MB_ICONEXCLAMATION) << int(Qt::Key_Escape) << int(IDNO) << 2
        << QMessageBox::Warning;
    QTest::newRow("Yes/No/Cancel, third default")
        << unsigned(MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONINFORMATION) << int(Qt::Key_Return)
        << int(IDCANCEL) << 3 << QMessageBox::Information;
}

void TestMessageBox::realBox()
{
    QFETCH(unsigned, flags);
    QFETCH(int, key);
    QFETCH(int, expected);
    QFETCH(int, buttonCount);
    QFETCH(QMessageBox::Icon, icon);
    QString caption;
    // Starts at a count no box can have, so the comparison fails if the lambda never reached the
    // box.
    int buttons = -1;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    // Must be queued before MessageBox is called, since that call returns only once the box is
    // answered. The lambda works on locals of this function, which stay alive during the call.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        caption = box->windowTitle();
        buttons = box->buttons().size();
        shownIcon = box->icon();
        QTest::keyClick(box, Qt::Key(key));
    });
    QCOMPARE(Platform::MessageBox(nullptr, "Some text", flags), expected);
    QCOMPARE(caption, QString("Plumtak"));
    QCOMPARE(buttons, buttonCount);
    QCOMPARE(shownIcon, icon);
}

void TestMessageBox::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    // The label already names its pattern, so nothing is added to it.
    QTest::newRow("rtf") << "Rich text files (*.rtf)|*.rtf||"
                         << "Rich text files (*.rtf)";
    QTest::newRow("wave") << "Sound files (*.wav)|*.wav||"
                          << "Sound files (*.wav)";
    // The filter is a list of label and pattern pairs separated by '|'. Semicolons between
    // patterns become spaces, the patterns go in brackets after the label, and the pairs are
    // joined with ";;".
    QTest::newRow("two, patterns added") << "Text|*.txt;*.text|All|*.*||"
                                         << "Text (*.txt *.text);;All (*.*)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestMessageBox::filters()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(Platform::QtFilter(filter), qt);
}

// This main creates a QApplication, which the real boxes need.
QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
