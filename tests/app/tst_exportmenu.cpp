/*
 * Runs the export of all notes inside the test process, with dialogs answered by the test, and
 * examines the folder it leaves. Two notes are stored, one of them locked, before the program's
 * main object starts. The export call blocks while its dialogs are open, so the folder answer and
 * the handling of the code dialog are set up before it. Afterwards the file names, the folder's
 * permissions, the note texts and the message boxes are compared.
 */
#include "editor/RtfEdit.h"
#include "note/WndNote.h"
#include "tests/support/CodeEntry.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <sys/stat.h>

// "Export all notes..." as the menu runs it: a folder chosen, every note saved first (what
// was just typed included), the code asked for the locked note, and the user told.
class TestExportMenu : public QObject
{
    Q_OBJECT
private slots:
    void exportAllNotes_data();
    void exportAllNotes();
    void cancelledFolderExportsNothing();
};

namespace {

// Each note needs a record and a text file under the same number, and both have to be there before
// kit.Start(). "Bank" is the note that the tests treat as locked.
void StoreNotes(CNoteTestKit& kit)
{
    kit.StoreRecord(
        10, CNoteTestKit::NoteRecord(QRect(40, 40, 230, 150), QPoint(500, 30), 0, "Groceries"));
    QVERIFY(PutNoteText(kit.m_env.NoteDir() + "/NOTE10", "milk"));
    kit.StoreRecord(
        11, CNoteTestKit::NoteRecord(QRect(300, 40, 230, 150), QPoint(500, 60), 4096, "Bank"));
    QVERIFY(PutNoteText(kit.m_env.NoteDir() + "/NOTE11", "PIN 4711"));
}

} // namespace

void TestExportMenu::exportAllNotes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("told");
    // Without a personal code nothing is asked: the locked note goes out as it is.
    QTest::newRow("no personal code")
        << "<none>" << QStringList{"Bank.rtf", "Groceries.rtf", "index.json"}
        << "2 notes were exported";
    QTest::newRow("code given") << "1234" << QStringList{"Bank.rtf", "Groceries.rtf", "index.json"}
                                << "2 notes were exported";
    // Refusing the code drops only the locked note: the other one and the index are still written.
    QTest::newRow("code refused") << "" << QStringList{"Groceries.rtf", "index.json"}
                                  << "1 locked notes were left out";
}

void TestExportMenu::exportAllNotes()
{
    QFETCH(QString, code);
    QFETCH(QStringList, files);
    QFETCH(QString, told);
    CNoteTestKit kit;
    StoreNotes(kit);
    QVERIFY(kit.Start());
    kit.StartUpTick();
    const bool hasCode = code != "<none>";
    if (hasCode)
        QVERIFY(kit.m_pMain->SetPersonalCode("1234"));
    CWndNote* groceries = NoteInput::NoteById(*kit.m_pMain, 10);
    QVERIFY(groceries && groceries->m_pTextChild);
    groceries->activateWindow();
    // The keys below go to the window, which passes them to the widget with the focus, so the text
    // field must have it first.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(groceries->m_pTextChild));
    // Ctrl+End puts the cursor behind the stored "milk", so that typing " and eggs" gives "milk
    // and eggs".
    QTest::keyClick(groceries->windowHandle(), Qt::Key_End, Qt::ControlModifier);
    for (char c : QByteArray(" and eggs"))
        QTest::keyClick(groceries->windowHandle(), c);

    const QString parent = kit.m_env.Home() + "/backups";
    QVERIFY(QDir().mkpath(parent));
    kit.m_answerer.AnswerNextFileDialog(parent);
    bool asked = false;
    // The timer fires in the event loop of the first modal dialog that the export opens. Without a
    // personal code no code dialog is found there, the cast gives null and asked stays false.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CGetConfidentialCode*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        asked = true;
        if (code.isEmpty()) {
            QTest::mouseClick(Button(*dialog, "2"), Qt::LeftButton);
            return;
        }
        QTest::keyClicks(Edit(*dialog, "1008"), code);
        QTest::mouseClick(Button(*dialog, "1"), Qt::LeftButton);
    });
    kit.m_pMain->ExportAllNotes();
    QCOMPARE(asked, hasCode);

    const QStringList made = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(made.size(), 1);
    QVERIFY2(made.first().startsWith("Plumtak notes "), qPrintable(made.first()));
    const QString folder = parent + "/" + made.first();
    // The names come sorted, so the lists in the rows must be in that order too.
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name), files);
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask leaves only the permission bits. 0700 means that nobody but the owner can enter the
    // folder, which holds the locked note's text in readable form.
    QCOMPARE(int(st.st_mode & 0777), 0700);
    // What was typed a moment ago went out too: the notes were saved first.
    QCOMPARE(RtfFilePlainText(folder + "/Groceries.rtf"), QString("milk and eggs"));
    if (files.contains("Bank.rtf"))
        QCOMPARE(RtfFilePlainText(folder + "/Bank.rtf"), QString("PIN 4711"));
    QVERIFY2(kit.m_answerer.BoxTexts().join('\n').contains(told),
             qPrintable(kit.m_answerer.BoxTexts().join('\n')));
}

void TestExportMenu::cancelledFolderExportsNothing()
{
    CNoteTestKit kit;
    StoreNotes(kit);
    QVERIFY(kit.Start());
    kit.StartUpTick();
    // An empty answer stands for a folder dialog that was cancelled. The export must then end
    // silently, without a message box or a new folder.
    kit.m_answerer.AnswerNextFileDialog(QString());
    kit.m_pMain->ExportAllNotes();
    QVERIFY(kit.m_answerer.BoxTexts().isEmpty());
    QVERIFY(QDir(kit.m_env.Home()).entryList({"Plumtak notes*"}, QDir::Dirs).isEmpty());
}

QTEST_MAIN(TestExportMenu)
#include "tst_exportmenu.moc"
