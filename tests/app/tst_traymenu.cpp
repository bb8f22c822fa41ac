/*
 * Drives the program's menu inside the test process: each test builds its own kit, starts the main
 * window, triggers a menu entry by its object name and then waits for the effect on notes, dialogs
 * or the stored records. Replies to prompts and message boxes are lined up before the entry is
 * triggered, because the code under test asks for them while the test is waiting. Entries take
 * effect only later, so the checks poll first and compare exact values afterwards. The open flags
 * of the dialogs are static and outlive a kit, so a test that sets one also clears it.
 */
#include "app/MainWindow.h"
#include "app/TrayMenu.h"
#include "app/WndFind.h"
#include "common/StringTable.h"
#include "dialogs/DlgConfig.h"
#include "dialogs/DlgMin.h"
#include "dialogs/DlgResume.h"
#include "dialogs/DlgUserParams.h"
#include "note/WndNote.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using NoteInput::NoteById;

// The program's menu, as the tray icon and the "Create Note" window offer it: each entry
// followed to what it does to the notes and the program.
class TestTrayMenu : public QObject
{
    Q_OBJECT
private slots:
    void entries();
    void newNote();
    void showAllNotesEnlargesNone();
    void dialogs_data();
    void dialogs();
    void help();
    void findAndExportAskTheMainWindow();
    void quit_data();
    void quit();
    void createNoteWindowOffersTheMenuOnARightPress();
};

namespace {

// Builds a stored note with its corners as left, top, right, bottom. QRect(40, 40, 230, 150)
// starts "40,40,270,190,40,40,0,": the right edge is left plus width, one more than QRect::right()
// gives. The state lands in field 7 and the title in field 11, counted from 0, so a comma in the
// title would shift the fields after it. The title is filled in last, so a percent sign in it is
// not taken for a placeholder.
QString Record(const QRect& r, const QString& title, int state = 0)
{
    return QStringLiteral("%1,%2,%3,%4,%1,%2,0,%5,1,255, ,%6,you !,-1,0,-1")
        .arg(r.left())
        .arg(r.top())
        .arg(r.left() + r.width())
        .arg(r.top() + r.height())
        .arg(state)
        .arg(title);
}

/** The kit's menu, as the end of the restore made it for the tray icon or the icon window. */
CTrayMenu* Menu(CNoteTestKit& kit)
{
    return kit.m_pMain->m_pTrayMenu;
}

/** Chooses the entry as the user does, and lets its action run once the menu closed. */
CWndFind* FindWindow()
{
    // Gives null while no such window exists, and a window it does find may still be hidden, so
    // callers test both.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* find = qobject_cast<CWndFind*>(widget))
            return find;
    return nullptr;
}

void Choose(CTrayMenu* menu, const char* entry)
{
    // The lookup goes by object name, not by the visible text. A failed check leaves only this
    // helper, not the test that called it.
    QAction* action = menu->findChild<QAction*>(QLatin1String(entry));
    QVERIFY2(action, entry);
    action->trigger();
}

} // namespace

void TestTrayMenu::entries()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    QVERIFY(Menu(kit));
    QStringList texts;
    // Separators count as "-", so one comparison covers the texts, their order and the grouping.
    for (QAction* action : Menu(kit)->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(texts, (QStringList{"&New note", "&Show all notes", "&Find a note...",
                                 "&Export all notes...", "-", "&Configuration...",
                                 "&Your configuration...", "&Help", "-", "&Quit"}));
}

void TestTrayMenu::newNote()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    // The entry runs after the menu closed: the prompt comes later than at once.
    auto prompt = CModalAnswer::Next<CDlgResume>([](CDlgResume* d) {
        // The title must be in the field before the click, which ends the prompt with what the
        // field holds.
        d->findChild<QLineEdit*>(QStringLiteral("1015"))->setText("From the menu");
        d->findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    Choose(Menu(kit), "NewNote");
    QTRY_VERIFY(prompt->m_bSeen);
    // The prompt being seen does not yet mean the note exists, hence a second wait. The first note
    // in an empty store gets number 10.
    QTRY_VERIFY(NoteById(*kit.m_pMain, 10));
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    QCOMPARE(note->Record().m_strResume, QString("From the menu"));
    QCOMPARE(kit.StoredRecord(10).split(',').value(11), QString("From the menu"));
}

void TestTrayMenu::showAllNotesEnlargesNone()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(40, 40, 230, 150), "Normal"));
    kit.StoreRecord(11, Record(QRect(300, 40, 230, 150), "Reduced", 1));
    kit.StoreRecord(12, Record(QRect(40, 300, 230, 150), "Last"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* reduced = NoteById(*kit.m_pMain, 11);
    CWndNote* last = NoteById(*kit.m_pMain, 12);
    QVERIFY(reduced && last);
    const QRect reducedShown = reduced->geometry();
    // Takes the activation away from the last note first; otherwise the later wait could pass
    // without the entry having done anything.
    NoteById(*kit.m_pMain, 10)->activateWindow();
    QTRY_VERIFY(!last->isActiveWindow());
    Choose(Menu(kit), "ShowAllNotes");
    QTRY_VERIFY(last->isActiveWindow());
    QCOMPARE(reduced->Record().m_bReduced, 1);
    QCOMPARE(reduced->geometry(), reducedShown);
    for (int id : {10, 11, 12})
        QVERIFY(NoteById(*kit.m_pMain, id)->isVisible());
}

void TestTrayMenu::dialogs_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("configuration") << "Configuration";
    QTest::newRow("your configuration") << "YourConfiguration";
}

void TestTrayMenu::dialogs()
{
    QFETCH(QString, entry);
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    QString seen;
    // Both dialogs get a reply in every row, but only the one the entry opens fills in the title,
    // so opening the wrong one shows in the comparison.
    auto config = CModalAnswer::Next<CDlgConfig>([&](CDlgConfig* d) {
        seen = d->windowTitle();
        d->reject();
    });
    auto user = CModalAnswer::Next<CDlgUserParams>([&](CDlgUserParams* d) {
        seen = d->windowTitle();
        d->reject();
    });
    Choose(Menu(kit), qPrintable(entry));
    QTRY_VERIFY(!seen.isEmpty());
    QCOMPARE(seen, entry == "Configuration" ? QString("Plumtak Configuration")
                                            : QString("User parameters"));
    QCOMPARE(CDlgConfig::s_bOpen + CDlgUserParams::s_bOpen, 0);
}

void TestTrayMenu::help()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    Choose(Menu(kit), "Help");
    // The whole list is compared: exactly one request for help, with context 1.
    QTRY_COMPARE(kit.m_answerer.m_helpContexts, QList<int>{1});
}

void TestTrayMenu::findAndExportAskTheMainWindow()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    Choose(Menu(kit), "FindNote");
    QTRY_VERIFY(FindWindow() && FindWindow()->isVisible());
    // No file dialog so far, so the single one counted below belongs to the export.
    QVERIFY(kit.m_answerer.m_fileDialogs.isEmpty());
    // The export first asks where to write; a cancelled choice writes nothing.
    kit.m_answerer.AnswerNextFileDialog(QString());
    Choose(Menu(kit), "ExportNotes");
    QTRY_COMPARE(kit.m_answerer.m_fileDialogs.size(), 1);
    QCOMPARE(kit.m_answerer.m_fileDialogs.first().nKind, SFileDialogCall::Folder);
}

void TestTrayMenu::quit_data()
{
    QTest::addColumn<bool>("dialogOpen");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<bool>("closed");
    // The two lists run in parallel, one answer for each question expected. A No to the first
    // question ends the matter, so that row expects no second one.
    QTest::newRow("OK stops") << false << QList<int>{IDOK} << QList<int>{IDS_STOP_PLUMTAK} << true;
    QTest::newRow("Cancel keeps running")
        << false << QList<int>{IDCANCEL} << QList<int>{IDS_STOP_PLUMTAK} << false;
    QTest::newRow("a dialog open: asked first, No keeps running")
        << true << QList<int>{IDNO} << QList<int>{IDS_DIALOGS_OPEN} << false;
    QTest::newRow("a dialog open: Yes, then OK stops")
        << true << QList<int>{IDYES, IDOK} << QList<int>{IDS_DIALOGS_OPEN, IDS_STOP_PLUMTAK}
        << true;
}

void TestTrayMenu::quit()
{
    QFETCH(bool, dialogOpen);
    QFETCH(QList<int>, answers);
    QFETCH(QList<int>, asked);
    QFETCH(bool, closed);
    CNoteTestKit kit;
    kit.StoreRecord(10, Record(QRect(40, 40, 230, 150), "Kept"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    // Changed in memory only: the store still holds "Kept", so the stored title tells later
    // whether a save took place.
    note->Record().m_strResume = "Saved at the stop";
    if (dialogOpen)
        CDlgConfig::s_bOpen = 1;
    for (int answer : answers)
        kit.m_answerer.AnswerNextBox(answer);
    // The spy must listen before the entry is chosen, or it could miss the signal.
    QSignalSpy done(kit.m_pMain.get(), &CMainWindow::Closed);
    Choose(Menu(kit), "Quit");
    QTRY_COMPARE(kit.m_answerer.m_boxes.size(), asked.size());
    QStringList texts;
    for (const SMessageBoxCall& box : kit.m_answerer.m_boxes)
        texts << box.strText;
    QStringList expected;
    for (int id : asked)
        expected << LoadString(id);
    QCOMPARE(texts, expected);
    CDlgConfig::s_bOpen = 0;
    QCOMPARE(kit.m_pMain->IsClosed(), closed);
    QCOMPARE(done.size(), closed ? 1 : 0);
    // The stop saved the note; a kept run did not close it.
    QCOMPARE(kit.StoredRecord(10).split(',').value(11),
             closed ? QString("Saved at the stop") : QString("Kept"));
    // Marked closed or gone from the main window both count as closed; for a run that goes on,
    // neither may be true.
    QCOMPARE(note->Record().m_bClosed != 0 || !NoteById(*kit.m_pMain, 10), closed);
}

void TestTrayMenu::createNoteWindowOffersTheMenuOnARightPress()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    // A desktop without a notification area: the "Create Note" window stands in.
    kit.m_pMain->MakeCreationTrigger(false);
    CDlgMin* icon = kit.m_pMain->m_pDlgMin;
    QVERIFY(icon);
    QVERIFY(QTest::qWaitForWindowExposed(icon));
    // Only the press is sent here, and the release follows after the checks, so the menu has to
    // open on the press itself.
    QTest::mousePress(icon->windowHandle(), Qt::RightButton, {}, QPoint(20, 20));
    QTRY_VERIFY(Menu(kit)->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(Menu(kit)));
    QTest::mouseRelease(icon->windowHandle(), Qt::RightButton, {}, QPoint(20, 20));
    // The double press still makes a note.
    Menu(kit)->hide();
    // The reply is set before the double press, which brings up the title prompt.
    kit.AnswerNextTitlePrompt("By the icon");
    QTest::mouseDClick(icon->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    QTRY_VERIFY(kit.m_bPromptAnswered);
    QVERIFY(NoteById(*kit.m_pMain, 10));
}

QTEST_MAIN(TestTrayMenu)
#include "tst_traymenu.moc"
