/*
 * Drives note windows through CMainWindow and checks the outcome in its note list, in the windows,
 * in the registry and in the note folder. Each test builds its own CNoteTestKit, so none depends
 * on what another left behind. Two paths lead to a note. For a new one, the answer to the title
 * prompt is set up first, because the call that opens the prompt returns only once it is finished.
 * For a restored one, records are stored before Start, and StartUpTick then turns them into
 * windows. Saving and closing are checked by reading the stored record back as text.
 */
#include "app/MainWindow.h"
#include "dialogs/DlgMin.h"
#include "dialogs/DlgResume.h"
#include "editor/RtfEdit.h"
#include "note/WndNote.h"
#include "platform/Registry.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

// Note windows as the main window makes them: new, restored, closed, removed.
class TestWndNote : public QObject
{
    Q_OBJECT
private slots:
    void newNoteThroughHookCry();
    void cancelledTitleStoresNothing();
    void secondPromptRefused();
    void hookCryWithOtherParameterMakesNoNote();
    void windowProperties();
    void restoreInStoreOrder();
    // Qt Test calls the function with the _data suffix first, then runs the test of the same name
    // once for each row it added.
    void restoredWhereTheRecordSays_data();
    void restoredWhereTheRecordSays();
    void reducedNoteHasNoChildYet();
    void badNamesDoNotStopTheRestore();
    void closeSavesEveryNote();
    void textSurvivesRestart();
    void losingActivationSaves();
    void removeDeletesRecordAndFile();
    void closeWaitsForANoteThatRings();
    void trayActivations_data();
    void trayActivations();
    void trayShowsTheCount();
    void iconWindowMakesNotes();
};

namespace {

using namespace NoteInput;

// Gives the ids in the order of the main window's list, so a comparison with a fixed list checks
// order and duplicates as well as membership.
QList<int> Ids(const CMainWindow& main)
{
    QList<int> ids;
    for (const CWndNote* note : main.m_aNotes)
        ids << note->Record().m_nId;
    return ids;
}

} // namespace

void TestWndNote::newNoteThroughHookCry()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    // Must come before OnHookCry: the prompt runs inside that call, and nothing later in this
    // function executes until it is answered.
    kit.AnswerNextTitlePrompt("Shopping");
    QCOMPARE(kit.m_pMain->OnHookCry(0), 0);
    QVERIFY(kit.m_bPromptAnswered);
    QCOMPARE(kit.m_pMain->m_aNotes.size(), 1);
    QCOMPARE(kit.m_pMain->m_nNotes, int16_t(1));
    CWndNote* note = kit.m_pMain->m_aNotes[0];
    // With an empty store the first note gets id 10, and the counter saved below is already the
    // next free id, 11.
    QCOMPARE(note->Record().m_nId, int16_t(10));
    QCOMPARE(note->Record().m_strResume, QString("Shopping"));
    QVERIFY(note->isVisible());
    QVERIFY(note->m_pTextChild);
    QVERIFY(note->m_pTextChild->isVisible());
    QVERIFY(kit.StoredRecord(10).contains(",Shopping,you !,"));
    QString counter;
    QVERIFY(kit.m_pMain->Registry().QueryString(RegKeys::Root, "nNewId", 1024, &counter));
    QCOMPARE(counter, QString("11"));
}

void TestWndNote::cancelledTitleStoresNothing()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.AnswerNextTitlePrompt(QString(), true);
    kit.m_pMain->CreateNewNote();
    QVERIFY(kit.m_bPromptAnswered);
    QVERIFY(kit.m_pMain->m_aNotes.isEmpty());
    QCOMPARE(kit.m_pMain->m_nNotes, int16_t(0));
    QCOMPARE(kit.m_pMain->Registry().ValueCount(RegKeys::Notes), 0);
    QString counter;
    // A cancelled prompt must not use up an id: the counter is not even created, so the query has
    // to fail.
    QVERIFY(!kit.m_pMain->Registry().QueryString(RegKeys::Root, "nNewId", 1024, &counter));
    QVERIFY(QDir(kit.m_env.NoteDir()).entryList(QDir::Files).isEmpty());
    QCOMPARE(CDlgResume::s_bOpen, 0);
}

void TestWndNote::secondPromptRefused()
{
    // While one title prompt is open, a second new note is refused and removed at once.
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    bool inner = false;
    // Queued before the first CreateNewNote, because that call blocks in its prompt. The prompt's
    // own event loop runs the lambda, which is how a second request can arrive while the first is
    // open.
    QTimer::singleShot(0, this, [&] {
        auto* first = qobject_cast<CDlgResume*>(QApplication::activeModalWidget());
        QVERIFY(first);
        kit.m_pMain->CreateNewNote();
        // Set only after the nested call has returned. A failed QVERIFY in the lambda leaves just
        // the lambda, so the check of this flag outside is what shows that it got this far.
        inner = true;
        first->findChild<QLineEdit*>("1015")->setText("First");
        first->findChild<QPushButton*>("1")->click();
    });
    kit.m_pMain->CreateNewNote();
    QVERIFY(inner);
    QCOMPARE(kit.m_answerer.BoxTexts(),
             QStringList{"Can't display more than one of this dialog box at the same time."});
    // Only the first note is left, and the count agrees with the list, so the refused note has
    // been taken out of both.
    QCOMPARE(Ids(*kit.m_pMain), QList<int>{10});
    QCOMPARE(kit.m_pMain->m_nNotes, int16_t(1));
}

void TestWndNote::hookCryWithOtherParameterMakesNoNote()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    QCOMPARE(kit.m_pMain->OnHookCry(1), 0);
    QVERIFY(kit.m_pMain->m_aNotes.isEmpty());
}

void TestWndNote::windowProperties()
{
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.AnswerNextTitlePrompt("Props");
    kit.m_pMain->CreateNewNote();
    CWndNote* note = kit.m_pMain->m_aNotes.value(0);
    QVERIFY(note);
    QCOMPARE(note->windowTitle(), QString("ANote"));
    QVERIFY(note->windowFlags() & Qt::FramelessWindowHint);
    // The whole type field is compared because Qt::Tool shares bits with Qt::Dialog and Qt::Popup;
    // a plain bit test would pass for those as well.
    QCOMPARE(note->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!note->parentWidget());
    // A new note is 230 x 150, centred on the desktop.
    const QRect desk = QGuiApplication::primaryScreen()->virtualGeometry();
    // On a 1920 x 1080 desktop this gives left 960 - 115 = 845 and top 540 - 75 = 465.
    QCOMPARE(note->geometry(), QRect(desk.width() / 2 - 115, desk.height() / 2 - 75, 230, 150));
    QCOMPARE(note->m_pTextChild->objectName(), QString("321"));
    QCOMPARE(note->m_pTextChild->geometry().top(), 4 + 19);
}

void TestWndNote::restoreInStoreOrder()
{
    CNoteTestKit kit;
    // A record begins with left, top, right and bottom, so 10,10,240,160 is a note 230 wide and
    // 150 high. The ids are stored as 12, 10, 11 so that sorting by id in either direction would
    // fail the order check below.
    kit.StoreRecord(12, "10,10,240,160,10,10,0,0,1,255, ,Twelve,you !,-1,0,-1");
    kit.StoreRecord(10, "300,10,530,160,300,10,0,0,1,65280, ,Ten,you !,-1,0,-1");
    kit.StoreRecord(11, "10,300,240,450,10,300,0,0,0,0, ,Eleven,you !,-1,0,-1");
    QVERIFY(kit.Start());
    // The boot dialog exists only between Start and the start-up tick; the tick that restores the
    // notes also takes it away.
    QVERIFY(kit.m_pMain->m_pDlgBoot);
    kit.StartUpTick();
    QCOMPARE(Ids(*kit.m_pMain), (QList<int>{12, 10, 11}));
    QCOMPARE(kit.m_pMain->m_nNotes, int16_t(3));
    QCOMPARE(kit.m_pMain->m_bCreatingNotes, 0);
    QVERIFY(!kit.m_pMain->m_pDlgBoot);
    // Either way of creating notes will do here, the tray icon or the small icon window.
    QVERIFY(kit.m_pMain->m_pTrayIcon || kit.m_pMain->m_pDlgMin);
    QCOMPARE(NoteById(*kit.m_pMain, 10)->Record().m_strResume, QString("Ten"));
    for (CWndNote* note : kit.m_pMain->m_aNotes)
        QVERIFY(note->isVisible());
}

void TestWndNote::restoredWhereTheRecordSays_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QRect>("expected");
    const QRect desk = QGuiApplication::primaryScreen()->virtualGeometry();
    const int w = desk.width();
    QTest::newRow("inside") << "100,100,300,250,0,0,0,0,0,0, ,A,you !,-1,0,-1"
                            << QRect(100, 100, 200, 150);
    // With a desktop 1920 wide the record spans 1820 to 2020. The note is shifted left by 100 to
    // start at 1720, keeping its width of 200.
    QTest::newRow("past the right edge")
        << QString("%1,100,%2,250,0,0,0,0,0,0, ,A,you !,-1,0,-1").arg(w - 100).arg(w + 100)
        << QRect(w - 200, 100, 200, 150);
    // Here the size does change: left and top are raised to 0 while right and bottom stay at 210
    // and 120, so a 230 x 150 record becomes a 210 x 120 window.
    QTest::newRow("above and left")
        << "-20,-30,210,120,0,0,0,0,0,0, ,A,you !,-1,0,-1" << QRect(0, 0, 210, 120);
}

void TestWndNote::restoredWhereTheRecordSays()
{
    QFETCH(QString, record);
    QFETCH(QRect, expected);
    CNoteTestKit kit;
    kit.StoreRecord(20, record);
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 20);
    QVERIFY(note);
    QCOMPARE(note->geometry(), expected);
}

void TestWndNote::reducedNoteHasNoChildYet()
{
    CNoteTestKit kit;
    // The 1 in eighth place sets this record apart from the others. The fifth and sixth fields, 50
    // and 60, then give the window's position instead of the leading 100,100.
    kit.StoreRecord(30, "100,100,330,250,50,60,0,1,0,0, ,Small,you !,-1,0,-1");
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 30);
    QVERIFY(note);
    QCOMPARE(note->Record().m_bReduced, 1);
    // The text child is put off rather than left out: the record notes that it is still to be
    // made, so code handling a reduced note must expect a null m_pTextChild.
    QCOMPARE(note->Record().m_bChildPending, 1);
    QVERIFY(!note->m_pTextChild);
    QCOMPARE(note->geometry().topLeft(), QPoint(50, 60));
}

void TestWndNote::badNamesDoNotStopTheRestore()
{
    CNoteTestKit kit;
    kit.StoreRecord(13, "10,10,240,160,0,0,0,0,0,0, ,First,you !,-1,0,-1");
    {
        // The unusable names go in between records 13 and 14, so the restore has to get past them
        // to reach the last note.
        CRegistry reg;
        QVERIFY(reg.Open(kit.m_env.RegistryPath()));
        reg.SetString(RegKeys::Notes, "abc", "10,10,240,160");
        reg.SetString(RegKeys::Notes, "-4", "10,10,240,160");
        // Made up of digits only, but far above 32767, the largest id an int16_t can hold.
        reg.SetString(RegKeys::Notes, "123456789", "10,10,240,160");
    }
    kit.StoreRecord(14, "10,200,240,350,0,0,0,0,0,0, ,Last,you !,-1,0,-1");
    QVERIFY(kit.Start());
    kit.StartUpTick();
    QCOMPARE(Ids(*kit.m_pMain), (QList<int>{13, 14}));
    // Back at 0 only if the restore ran to its end instead of stopping at a bad name.
    QCOMPARE(kit.m_pMain->m_bCreatingNotes, 0);
}

void TestWndNote::closeSavesEveryNote()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, "10,10,240,160,10,10,0,0,1,255, ,Ten,you !,-1,0,-1");
    kit.StoreRecord(11, "10,300,240,450,10,300,0,0,0,0, ,Eleven,you !,-1,0,-1");
    QVERIFY(kit.Start());
    kit.StartUpTick();
    // Changed in memory only, with no Save call, so the new title can reach the registry only
    // through OnClose.
    NoteById(*kit.m_pMain, 10)->Record().m_strResume = "Changed";
    NoteById(*kit.m_pMain, 11)->move(40, 320);
    QSignalSpy closed(kit.m_pMain.get(), &CMainWindow::Closed);
    kit.m_pMain->OnClose();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(kit.m_pMain->m_nNotes, int16_t(0));
    QVERIFY(kit.StoredRecord(10).contains(",Changed,"));
    // The move keeps the size of 230 x 150, so the stored right and bottom become 40 + 230 = 270
    // and 320 + 150 = 470.
    QVERIFY(kit.StoredRecord(11).startsWith("40,320,270,470,"));
    QTRY_VERIFY(kit.m_pMain->m_aNotes.isEmpty()); // the objects go after their windows
}

void TestWndNote::textSurvivesRestart()
{
    CNoteTestKit kit;
    kit.AnswerNextTitlePrompt("Typed");
    QVERIFY(kit.Start());
    kit.m_pMain->CreateNewNote();
    CWndNote* note = NoteById(*kit.m_pMain, 10);
    QVERIFY(note && note->m_pTextChild);
    QTest::keyClicks(note->m_pTextChild, "first words");
    kit.m_pMain->OnClose();
    const QString path = kit.m_env.NoteDir() + "/NOTE10";
    QVERIFY(QFileInfo(path).size() > 12);

    // The next run shows the text; saving it unchanged leaves the file alone, and a change
    // is written.
    CNoteTestKit::ResetDialogFlags();
    CMainWindow second(kit.m_env.RegistryPath());
    QVERIFY(second.IsConstructed());
    // This window is not the kit's, so the test starts the start-up timer itself. The notes appear
    // only once the event loop runs, hence the waiting comparison that follows.
    second.StartTimer(CMainWindow::TIMER__START_UP, 0);
    QTRY_COMPARE(second.m_aNotes.size(), 1);
    CWndNote* again = second.m_aNotes[0];
    QVERIFY(again->m_pTextChild);
    QCOMPARE(again->m_pTextChild->toPlainText(), QString("first words"));
    struct stat before
    {
    }, after{};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);
    QVERIFY(again->Record().Save());
    QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
    // The same inode means the file was not replaced by the save.
    QCOMPARE(after.st_ino, before.st_ino);
    QTest::keyClicks(again->m_pTextChild, " and more");
    QVERIFY(again->Record().Save());
    QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
    // A changed text is saved as a new file that takes the old one's place, which gives the path
    // another inode. A save that wrote into the existing file would fail here.
    QVERIFY(after.st_ino != before.st_ino);
    second.OnClose();
}

void TestWndNote::losingActivationSaves()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, "10,10,240,160,10,10,0,0,1,255, ,Ten,you !,-1,0,-1");
    kit.StoreRecord(11, "300,10,530,160,300,10,0,0,0,0, ,Eleven,you !,-1,0,-1");
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* ten = NoteById(*kit.m_pMain, 10);
    CWndNote* eleven = NoteById(*kit.m_pMain, 11);
    ten->activateWindow();
    // Activation arrives through the event loop. Note 10 must really be active first, or
    // activating note 11 would take nothing away from it and no save would follow.
    QTRY_COMPARE(QApplication::activeWindow(), ten);
    ten->Record().m_strResume = "Typed";
    eleven->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), eleven);
    QTRY_VERIFY(kit.StoredRecord(10).contains(",Typed,"));
}

void TestWndNote::removeDeletesRecordAndFile()
{
    CNoteTestKit kit;
    kit.StoreRecord(15, "10,10,240,160,10,10,0,0,1,255, ,Bye,you !,-1,0,-1");
    // The text file is made by hand, so there is something on disk for RemoveNote to delete.
    QFile text(kit.m_env.NoteDir() + "/NOTE15");
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("x");
    text.close();
    QVERIFY(kit.Start());
    kit.StartUpTick();
    CWndNote* note = NoteById(*kit.m_pMain, 15);
    QVERIFY(note);
    note->RemoveNote();
    QVERIFY(kit.StoredRecord(15).isEmpty());
    QVERIFY(!QFile::exists(kit.m_env.NoteDir() + "/NOTE15"));
    // The note leaves the list at once, while OnClose lets the objects go later. From here on the
    // pointer is only compared, not followed.
    QVERIFY(!kit.m_pMain->m_aNotes.contains(note));
    QCOMPARE(kit.m_pMain->m_nNotes, int16_t(0));
}

void TestWndNote::closeWaitsForANoteThatRings()
{
    CNoteTestKit kit;
    // Alarm bits 2: the note rings when the program closes.
    kit.StoreRecord(10, "10,10,240,160,10,10,0,0,1,255, ,Ring1,you !,-1,2,-1");
    kit.StoreRecord(11, "300,10,530,160,300,10,0,0,0,0, ,Plain,you !,-1,0,-1");
    kit.StoreRecord(12, "10,300,240,450,10,300,0,0,0,0, ,Ring2,you !,-1,2,-1");
    QVERIFY(kit.Start());
    kit.StartUpTick();
    QSignalSpy closed(kit.m_pMain.get(), &CMainWindow::Closed);

    // The close stops at note 10, the first that rings. It shows its continue button and grows by
    // 30, from 150 to 180, and Closed is held back.
    kit.m_pMain->OnClose();
    QCOMPARE(closed.count(), 0);
    QCOMPARE(kit.m_pMain->m_bWaitingNoteToKill, 1);
    CWndNote* first = NoteById(*kit.m_pMain, 10);
    QCOMPARE(first->windowTitle(), QString("ANoteToKill"));
    QVERIFY(first->m_pContinueButton);
    QCOMPARE(first->height(), 150 + 30);
    kit.m_pMain->OnClose(); // asked again while waiting: still waits
    QCOMPARE(closed.count(), 0);

    // Continuing from note 10 passes over note 11, which has no alarm, and stops again at note 12.
    first->m_pContinueButton->click();
    CWndNote* second = nullptr;
    // The lookup is repeated on each try, since the close moves on through the event loop and the
    // note may not have its new title yet.
    QTRY_VERIFY((second = NoteById(*kit.m_pMain, 12)) &&
                second->windowTitle() == QString("ANoteToKill"));
    QCOMPARE(closed.count(), 0);
    // Note 11 may already be deleted or merely marked closed, because a note's object can outlive
    // its window for a while.
    QVERIFY(NoteById(*kit.m_pMain, 11) == nullptr ||
            NoteById(*kit.m_pMain, 11)->Record().m_bClosed);
    // The first note was stored at its size without the button.
    QVERIFY(kit.StoredRecord(10).startsWith("10,10,240,160,"));

    second->m_pContinueButton->click();
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(kit.m_pMain->m_nNotes, int16_t(0));
}

void TestWndNote::trayActivations_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("singleClickHost");
    QTest::addColumn<int>("notes");
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << false << 1;
    QTest::newRow("right click") << int(QSystemTrayIcon::Context) << false << 0;
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << false << 0;
    QTest::newRow("single click on a double-click host")
        << int(QSystemTrayIcon::Trigger) << false << 0;
    QTest::newRow("single click on a single-click host")
        << int(QSystemTrayIcon::Trigger) << true << 1;
}

void TestWndNote::trayActivations()
{
    QFETCH(int, reason);
    QFETCH(bool, singleClickHost);
    QFETCH(int, notes);
    CNoteTestKit kit;
    QVERIFY(kit.Start());
    kit.StartUpTick();
    kit.m_pMain->MakeCreationTrigger(true);
    QSystemTrayIcon* tray = kit.m_pMain->m_pTrayIcon;
    QVERIFY(tray);
    QCOMPARE(tray->toolTip(), QString("Double-click to create a new note"));
    // Set after the trigger is made, so the row and not the desktop running the test decides
    // whether a single click creates a note.
    kit.m_pMain->m_bTrayTriggerCreates = singleClickHost;
    if (notes)
        kit.AnswerNextTitlePrompt("From the tray");
    // The signal is emitted directly and the prompt finishes within it, so the notes can be
    // counted straight away. In rows expecting none, no answer is prepared, and a prompt left open
    // would show in the last check.
    emit tray->activated(QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(int(kit.m_pMain->m_aNotes.size()), notes);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestWndNote::trayShowsTheCount()
{
    CNoteTestKit kit;
    kit.StoreRecord(10, "10,10,240,160,10,10,0,0,1,255, ,A,you !,-1,0,-1");
    kit.StoreRecord(11, "300,10,530,160,300,10,0,0,0,0, ,B,you !,-1,0,-1");
    kit.StoreRecord(12, "10,300,240,450,10,300,0,0,0,0, ,C,you !,-1,0,-1");
    QVERIFY(kit.Start());
    kit.StartUpTick();
    kit.m_pMain->MakeCreationTrigger(true);
    QVERIFY(kit.m_pMain->IsTimerActive(CMainWindow::TIMER__DISPLAY_NB_NOTES));
    // The tick is called directly instead of waiting for the timer. The count in the tooltip is
    // renewed by a tick, so another call follows the removal.
    kit.m_pMain->OnDisplayNbNotesTick();
    QCOMPARE(kit.m_pMain->m_pTrayIcon->toolTip(), QString("Double-click to create a new note (3)"));
    NoteById(*kit.m_pMain, 11)->RemoveNote();
    kit.m_pMain->OnDisplayNbNotesTick();
    QCOMPARE(kit.m_pMain->m_pTrayIcon->toolTip(), QString("Double-click to create a new note (2)"));

    // Turned off, the count goes and its timer stops.
    kit.m_pMain->m_bDisplayNbNotes = 0;
    // Clearing the flag alone is not enough: this call applies it, stopping the timer and
    // restoring the plain tooltip without a further tick.
    kit.m_pMain->UpdateNbNotesTimer();
    QVERIFY(!kit.m_pMain->IsTimerActive(CMainWindow::TIMER__DISPLAY_NB_NOTES));
    QCOMPARE(kit.m_pMain->m_pTrayIcon->toolTip(), QString("Double-click to create a new note"));
}

void TestWndNote::iconWindowMakesNotes()
{
    CNoteTestKit kit;
    {
        CRegistry reg;
        QVERIFY(reg.Open(kit.m_env.RegistryPath()));
        // Set before Start, so the main window finds the option when it comes up; the positions
        // read at the end depend on it.
        reg.SetDword(RegKeys::Root, "SaveIconPos", 1);
    }
    QVERIFY(kit.Start());
    kit.StartUpTick();
    kit.m_pMain->MakeCreationTrigger(false);
    CDlgMin* icon = kit.m_pMain->m_pDlgMin;
    QVERIFY(icon);
    QVERIFY(icon->isVisible());
    kit.AnswerNextTitlePrompt("From the icon");
    QTest::mouseDClick(icon, Qt::LeftButton);
    QCOMPARE(Ids(*kit.m_pMain), QList<int>{10});
    // It cannot be closed by the user.
    icon->close();
    QVERIFY(icon->isVisible());
    icon->move(120, 140);
    // The icon's position is written during the close, so the move to 120,140 has to come before
    // it.
    kit.m_pMain->OnClose();
    uint32_t left = 0, top = 0;
    QVERIFY(kit.m_pMain->Registry().QueryDword(RegKeys::Root, "IconPos_Left", &left));
    QVERIFY(kit.m_pMain->Registry().QueryDword(RegKeys::Root, "IconPos_Top", &top));
    QCOMPARE(QPoint(int(left), int(top)), QPoint(120, 140));
}

// Supplies a main function with a QApplication, which the widgets here need. The moc file is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestWndNote)
#include "tst_wndnote.moc"
