#include "tests/support/StopScenario.h"
#include "tests/support/XScenario.h"

#include <QTest>

// Stops of the real program while the formatting menu or a window opened from it is open.
class TestStopMenuX11 : public QObject
{
    Q_OBJECT
private slots:
    void stopWithWindowOpen_data();
    void stopWithWindowOpen();
};

void TestStopMenuX11::stopWithWindowOpen_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"formatting menu", "text colour submenu", "font dialog",
                             "background dialog", "colour dialog", "help"})
        QTest::newRow(kind) << QString(kind);
}

void TestStopMenuX11::stopWithWindowOpen()
{
    QFETCH(QString, kind);
    StopScenario::Run(kind, PLUMTAK_BINARY);
}

X_SCENARIO_GUILESS_MAIN(TestStopMenuX11)
#include "tst_stopmenux11.moc"
