#include "app/MainWindow.h"
#include "editor/RtfEdit.h"
#include "note/WndNote.h"
#include "platform/Registry.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"
#include "tests/support/RecordText.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QWindow>

// The restore of the stored notes at the start-up tick, with notes made beside it.
class TestRestoreChain : public QObject
{
    Q_OBJECT
private slots:
    void namesOfOneNumberGiveOneWindow_data();
    void namesOfOneNumberGiveOneWindow();
    void handOverBeforeTheTick();
    void lateDueAlarmLeavesNoBatchBehind();
};

namespace {

QString NormalRecord(const QString& title, int top = 10)
{
    return CRecordText().Normal(QRect(10, top, 230, 150)).Background(1, 255).Title(title).Text();
}

// The numbers of the open notes, in list order.
QList<int> OpenIds(const CMainWindow& main)
{
    QList<int> ids;
    for (const CWndNote* note : main.m_aNotes)
        if (note && !note->Record().m_bClosed)
            ids << note->Record().m_nId;
    return ids;
}

bool AllDifferent(const QList<int>& ids)
{
    return QSet<int>(ids.cbegin(), ids.cend()).size() == ids.size();
}

} // namespace

void TestRestoreChain::namesOfOneNumberGiveOneWindow_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("wraps to the same 16 bits") << QStringList{"11", "65547"} << QList<int>{11};
    QTest::newRow("leading blank") << QStringList{"12", " 12"} << QList<int>{12};
    QTest::newRow("blank first") << QStringList{" 12", "12", "13"} << QList<int>{12, 13};
}

void TestRestoreChain::namesOfOneNumberGiveOneWindow()
{
    QFETCH(QStringList, names);
    QFETCH(QList<int>, expected);
    CNoteTestKit kit;
    {
        CRegistry reg;
        QVERIFY(reg.Open(kit.m_env.RegistryPath()));
        QVERIFY(reg.CreateKey(RegKeys::Notes, "Note List"));
        int top = 10;
        for (const QString& name : names)
            QVERIFY(reg.SetString(RegKeys::Notes, name, NormalRecord(name.trimmed(), top += 40)));
    }
    QVERIFY(kit.Start());
    kit.StartUpTick();
    QCOMPARE(OpenIds(*kit.m_pMain), expected);
    QCOMPARE(kit.m_pMain->m_nNotes, int16_t(expected.size()));
    QVERIFY(!kit.m_pMain->m_pDlgBoot);
    QCOMPARE(kit.m_pMain->m_bCreatingNotes, 0);
}

void TestRestoreChain::handOverBeforeTheTick()
{
    // A second start in the first seconds: its note takes the next number and saves
    // itself before the stored notes come back.
    CNoteTestKit kit;
    kit.StoreRecord(11, NormalRecord("Eleven"));
    QVERIFY(kit.Start());
    kit.AnswerNextTitlePrompt("Early");
    QCOMPARE(kit.m_pMain->OnHookCry(0), 0);
    QVERIFY(kit.m_bPromptAnswered);
    QCOMPARE(OpenIds(*kit.m_pMain), QList<int>{10});
    QVERIFY(kit.StoredRecord(10).contains(",Early,"));
    // Its creation did not end the restore that has not begun: the splash stays, and
    // there is no way to make notes yet.
    QVERIFY(kit.m_pMain->m_pDlgBoot);
    QVERIFY(!kit.m_pMain->m_pTrayIcon && !kit.m_pMain->m_pDlgMin);
    QCOMPARE(kit.m_pMain->m_bCreatingNotes, 0);

    kit.StartUpTick();
    const QList<int> ids = OpenIds(*kit.m_pMain);
    QCOMPARE(ids.size(), 2);
    QVERIFY(AllDifferent(ids));
    QVERIFY(ids.contains(10) && ids.contains(11));
    QCOMPARE(kit.m_pMain->m_nNotes, int16_t(2));
    QVERIFY(!kit.m_pMain->m_pDlgBoot);
    QVERIFY(kit.m_pMain->m_pTrayIcon || kit.m_pMain->m_pDlgMin);
}

void TestRestoreChain::lateDueAlarmLeavesNoBatchBehind()
{
    // A note made once the restore is over (as the arrival scan makes them) whose alarm
    // is already due rings, and reports at its first paint.
    CNoteTestKit kit;
    kit.StoreRecord(10, NormalRecord("Ten"));
    QVERIFY(kit.Start());
    kit.StartUpTick();
    QCOMPARE(kit.m_pMain->m_bCreatingNotes, 0);
    const qint64 due = QDateTime::currentSecsSinceEpoch() - 60;
    kit.StoreRecord(20, CRecordText()
                            .Normal(QRect(300, 300, 230, 150))
                            .Background(1, 255)
                            .Title("Due")
                            .Alarm(1, due)
                            .Text());
    QPointer<CWndNote> late = new CWndNote(kit.m_pMain.get(), 20, OriginOwn);
    QVERIFY(late->CreateNoteWindow());
    kit.m_pMain->m_aNotes.append(late);
    QTRY_COMPARE(late->Record().m_bReportCreateNow, 1); // painted
    QCOMPARE(kit.m_pMain->m_bCreatingNotes, 0);
    QCOMPARE(OpenIds(*kit.m_pMain), (QList<int>{10, 20}));

    // Sizes follow the user again: the other note's text area and stored size keep up.
    CWndNote* note = NoteInput::NoteById(*kit.m_pMain, 10);
    QVERIFY(note);
    note->resize(300, 220);
    QTRY_COMPARE(note->Record().m_rcNormal.Width(), 300);
    QCOMPARE(note->Record().m_rcNormal.Height(), 220);
    QCOMPARE(note->m_pTextChild->width(), 300 - 2 * 4);
}

QTEST_MAIN(TestRestoreChain)
#include "tst_restorechain.moc"
