#include "tests/support/StopScenario.h"
#include "tests/support/XScenario.h"

#include <QTest>

// Stops of the real program while the alarm settings, a window of sending or the
// confidential code dialog is open.
class TestStopExchangeX11 : public QObject
{
    Q_OBJECT
private slots:
    void stopWithWindowOpen_data();
    void stopWithWindowOpen();
};

void TestStopExchangeX11::stopWithWindowOpen_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"alarm settings", "send dialog", "user parameters",
                             "personal configuration", "confidential code dialog"})
        QTest::newRow(kind) << QString(kind);
}

void TestStopExchangeX11::stopWithWindowOpen()
{
    QFETCH(QString, kind);
    StopScenario::Run(kind, PLUMTAK_BINARY);
}

X_SCENARIO_GUILESS_MAIN(TestStopExchangeX11)
#include "tst_stopexchangex11.moc"
