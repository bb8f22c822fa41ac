#include "tests/support/StopScenario.h"
#include "tests/support/XScenario.h"

#include <QTest>

// Stops of the real program while a window opened from a note's caption strip is open.
class TestStopCaptionX11 : public QObject
{
    Q_OBJECT
private slots:
    void stopWithWindowOpen_data();
    void stopWithWindowOpen();
};

void TestStopCaptionX11::stopWithWindowOpen_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"title prompt", "information dialog", "delete question",
                             "stop question", "configuration dialog"})
        QTest::newRow(kind) << QString(kind);
}

void TestStopCaptionX11::stopWithWindowOpen()
{
    QFETCH(QString, kind);
    StopScenario::Run(kind, PLUMTAK_BINARY);
}

X_SCENARIO_GUILESS_MAIN(TestStopCaptionX11)
#include "tst_stopcaptionx11.moc"
