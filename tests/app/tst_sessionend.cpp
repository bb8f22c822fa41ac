/*
 * Sends a commit request to a main window holding one restored note, and checks that the note is
 * saved whether or not it rings. Each data row pairs the note's ring flag with the permission the
 * session manager gives. The start-up tick has to come first, as it opens the note whose record is
 * then changed.
 */
#include "app/MainWindow.h"
#include "note/WndNote.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

// The session manager's requests, as the main window answers them.
class TestSessionEnd : public QObject
{
    Q_OBJECT
private slots:
    void commitRequestSavesAndRunsOn_data();
    void commitRequestSavesAndRunsOn();
};

void TestSessionEnd::commitRequestSavesAndRunsOn_data()
{
    QTest::addColumn<bool>("ringsAtEnd");
    QTest::addColumn<bool>("interactionAllowed");
    QTest::addColumn<bool>("asksForInteraction");
    QTest::addColumn<bool>("rings");
    // Permission is on offer here but must not be asked for: with no note to ring, the callback
    // stays uncalled.
    QTest::newRow("no note rings at the end") << false << true << false << false;
    QTest::newRow("a ringing note, interaction allowed") << true << true << true << true;
    QTest::newRow("a ringing note, interaction refused") << true << false << true << false;
}

void TestSessionEnd::commitRequestSavesAndRunsOn()
{
    QFETCH(bool, ringsAtEnd);
    QFETCH(bool, interactionAllowed);
    QFETCH(bool, asksForInteraction);
    QFETCH(bool, rings);
    CNoteTestKit kit;
    kit.StoreRecord(10, "10,10,240,160,10,10,0,0,1,255, ,Ten,you !,-1,0,-1");
    QVERIFY(kit.Start());
    kit.StartUpTick();
    QPointer<CWndNote> note = NoteInput::NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    note->Record().m_bWindowsEndRing = ringsAtEnd ? 1 : 0;
    // A change that only a save writes.
    note->Record().m_strResume = "Renamed";

    bool asked = false;
    bool rang = false;
    // Queued before the request, since OnCommitData must run events while the note rings; queued
    // after it, the press would come too late.
    if (rings) {
        // The answer is held while the note rings: the user presses its button.
        QTimer::singleShot(0, this, [&] {
            // A failed check leaves only this lambda, so rang stays false and the comparison after
            // the request fails too.
            QVERIFY(note);
            QCOMPARE(note->windowTitle(), QString("ANoteToKill"));
            rang = true;
            QVERIFY(note->m_pContinueButton);
            const QPoint at = note->m_pContinueButton->geometry().center();
            QTest::mouseClick(note->windowHandle(), Qt::LeftButton, {}, at);
        });
    }
    kit.m_pMain->OnCommitData([&] {
        asked = true;
        return interactionAllowed;
    });
    QCOMPARE(asked, asksForInteraction);
    QCOMPARE(rang, rings);
    QVERIFY(kit.StoredRecord(10).contains(",Renamed,"));
    // A commit is no logout: the program runs on.
    QVERIFY(!kit.m_pMain->IsClosed());
    if (rings) {
        // The closed note may already be deleted, which clears the QPointer, so either state
        // counts as closed.
        QTRY_VERIFY(!note || note->Record().m_bClosed);
    } else {
        QVERIFY(note);
        QVERIFY(!note->Record().m_bClosed);
        QCOMPARE(note->windowTitle(), QString("ANote"));
    }
}

QTEST_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
