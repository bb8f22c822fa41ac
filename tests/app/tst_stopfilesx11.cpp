#include "tests/support/StopScenario.h"
#include "tests/support/XScenario.h"

#include <QTest>

// Stops of the real program while a file, print or error window of a note's text is open.
class TestStopFilesX11 : public QObject
{
    Q_OBJECT
private slots:
    void stopWithWindowOpen_data();
    void stopWithWindowOpen();
};

void TestStopFilesX11::stopWithWindowOpen_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind :
         {"load file dialog", "save file dialog", "print dialog", "load error box"})
        QTest::newRow(kind) << QString(kind);
}

void TestStopFilesX11::stopWithWindowOpen()
{
    QFETCH(QString, kind);
    StopScenario::Run(kind, PLUMTAK_BINARY);
}

X_SCENARIO_GUILESS_MAIN(TestStopFilesX11)
#include "tst_stopfilesx11.moc"
