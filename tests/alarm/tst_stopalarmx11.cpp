#include "tests/support/StopScenario.h"

#include <QTest>

// Stops of the real program while a window of the alarm settings is open.
class TestStopAlarmX11 : public QObject
{
    Q_OBJECT
private slots:
    void stopWithWindowOpen_data();
    void stopWithWindowOpen();
};

void TestStopAlarmX11::stopWithWindowOpen_data()
{
    QTest::addColumn<QString>("kind");
    // The wave file dialog is the program's one file dialog, stopped with in
    // tst_stopmenux11.
    QTest::newRow("alarm dialog") << QString("alarm dialog");
}

void TestStopAlarmX11::stopWithWindowOpen()
{
    QFETCH(QString, kind);
    StopScenario::Run(kind, PLUMTAK_BINARY);
}

QTEST_GUILESS_MAIN(TestStopAlarmX11)
#include "tst_stopalarmx11.moc"
