/*
 * Checks the two clocks behind CClock and the switch between them. The table test moves a
 * CTestClock by steps of milliseconds and compares its seconds and its 32-bit tick count. The
 * other two hold CSystemClock against Qt's own time and exchange the clock that Platform::Clock()
 * hands out. That installed clock is shared by the whole process, so it has to be put back after
 * use.
 */
#include "platform/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void testClockAdvances_data();
    void testClockAdvances();
    void systemClock();
    void installedClock();
};

// Qt Test calls this slot after each test and each data row, also after a failed one. A pointer to
// a CTestClock on a test's stack therefore does not stay installed once the test has returned.
void TestClock::cleanup()
{
    Platform::SetClock(nullptr);
}

void TestClock::testClockAdvances_data()
{
    QTest::addColumn<qint64>("startSeconds");
    QTest::addColumn<uint>("startTick");
    QTest::addColumn<QList<uint>>("steps");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<uint>("tick");

    QTest::newRow("whole seconds")
        << qint64(1000) << 0u << QList<uint>{3000} << qint64(1003) << 3000u;
    // 400 + 400 + 400 = 1200 ms move the seconds once, with 200 ms carried on. Cutting each step
    // to whole seconds would leave them at 1000.
    QTest::newRow("parts of seconds add up")
        << qint64(1000) << 0u << QList<uint>{400, 400, 400} << qint64(1001) << 1200u;
    QTest::newRow("under one second leaves the calendar")
        << qint64(1000) << 5u << QList<uint>{999} << qint64(1000) << 1004u;
    // 0xFFFFFF00 + 0x200 is 2^32 + 0x100, so 0x100 remains. The 512 ms are too few for a new
    // second.
    QTest::newRow("tick count wraps at 2^32")
        << qint64(50) << 0xFFFFFF00u << QList<uint>{0x200} << qint64(50) << 0x100u;
    QTest::newRow("one hour") << qint64(0) << 0u << QList<uint>{3600000} << qint64(3600)
                              << 3600000u;
    // 4294967295 ms are 4294967 s and 295 ms, and the last step makes that 296. The tick count
    // goes from 1 to 0 and back to 1.
    QTest::newRow("largest step") << qint64(0) << 1u << QList<uint>{0xFFFFFFFFu, 1}
                                  << qint64(4294967) << 1u;
}

void TestClock::testClockAdvances()
{
    QFETCH(qint64, startSeconds);
    QFETCH(uint, startTick);
    QFETCH(QList<uint>, steps);
    QFETCH(qint64, seconds);
    QFETCH(uint, tick);

    CTestClock clock;
    clock.SetSeconds(startSeconds);
    clock.SetTickCount(startTick);
    for (uint step : steps)
        clock.AdvanceMs(step);
    QCOMPARE(qint64(clock.Seconds()), seconds);
    QCOMPARE(uint(clock.TickCount()), tick);
}

void TestClock::systemClock()
{
    const CSystemClock clock;
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const int64_t seconds = clock.Seconds();
    const qint64 after = QDateTime::currentSecsSinceEpoch();
    QVERIFY(seconds >= before && seconds <= after);

    // The tick count moves forward in milliseconds.
    const uint32_t first = clock.TickCount();
    QElapsedTimer waited;
    waited.start();
    // The unsigned difference stays right when the tick count wraps between the two reads.
    QTRY_VERIFY(uint32_t(clock.TickCount() - first) >= 20);
    // The timer starts after the first tick was read and both round to milliseconds, hence the 20
    // ms of slack.
    QVERIFY(uint32_t(clock.TickCount() - first) <= uint32_t(waited.elapsed()) + 20);
}

void TestClock::installedClock()
{
    QVERIFY(dynamic_cast<const CSystemClock*>(&Platform::Clock()));
    CTestClock clock;
    clock.SetSeconds(42);
    Platform::SetClock(&clock);
    QCOMPARE(&Platform::Clock(), static_cast<const CClock*>(&clock));
    QCOMPARE(Platform::Clock().Seconds(), int64_t(42));
    Platform::SetClock(nullptr);
    QVERIFY(dynamic_cast<const CSystemClock*>(&Platform::Clock()));
}

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
