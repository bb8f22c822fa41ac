// The X scenarios where the machine lacks their tools: a suite that drove nothing ends as
// "not run" with the way to get the tools, or fails where the tools are required; and
// every suite that needs a display is one whose skips CTest reports so.

#include "tests/support/XScenario.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestXScenario : public QObject
{
    Q_OBJECT
private slots:
    void missingToolsLeaveTheSuiteNotRun_data();
    void missingToolsLeaveTheSuiteNotRun();
    void everyDisplaySuiteIsReportedNotRun();
};

void TestXScenario::missingToolsLeaveTheSuiteNotRun_data()
{
    QTest::addColumn<QString>("suite");
    QTest::addColumn<bool>("required");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // what the test log says of the scenario

    // One suite of each main: with widgets, and without.
    for (const char* suite : {"tst_alarmx11", "tst_restorex11"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, not run").arg(suite)))
            << suite << false << XScenario::NotRunExitCode << "SKIP   :";
        QTest::newRow(qPrintable(QStringLiteral("%1, tools required").arg(suite)))
            << suite << true << 1 << "FAIL!  :";
    }
}

void TestXScenario::missingToolsLeaveTheSuiteNotRun()
{
    QFETCH(QString, suite);
    QFETCH(bool, required);
    QFETCH(int, exitCode);
    QFETCH(QString, said);

    // A search path that holds nothing: neither Xvfb nor xdotool is found.
    QTemporaryDir emptyPath;
    QVERIFY(emptyPath.isValid());
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.insert("PATH", emptyPath.path());
    pe.insert("QT_QPA_PLATFORM", "offscreen");
    if (required)
        pe.insert("PLUMTAK_REQUIRE_X", "1");
    else
        pe.remove("PLUMTAK_REQUIRE_X");
    QProcess p;
    p.setProcessEnvironment(pe);
    p.start(QStringLiteral(PLUMTAK_TEST_BIN_DIR "/") + suite, {});
    QVERIFY2(p.waitForFinished(60000), qPrintable(suite));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    QVERIFY2(out.contains(said + QStringLiteral(" ")), qPrintable(out));
    QVERIFY2(out.contains("Xvfb and xdotool are needed") && out.contains("scripts/install-deps.sh"),
             qPrintable(out));
    // Not run, it says so once at the end with the way to get the tools.
    QCOMPARE(err.contains("NOT RUN:") && err.contains("scripts/install-deps.sh"), !required);
}

// A suite that can skip for want of an X tool must end with the exit code CTest reports as
// "not run": a plain QTEST_MAIN would count its skips as passed.
void TestXScenario::everyDisplaySuiteIsReportedNotRun()
{
    const QString ctest = QStandardPaths::findExecutable("ctest");
    if (ctest.isEmpty())
        QSKIP("ctest is needed to read the tests' registration");
    QProcess p;
    p.start(ctest,
            {"--test-dir", QStringLiteral(PLUMTAK_TEST_BIN_DIR "/.."), "--show-only=json-v1"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QMap<QString, int> skipCodes;
    const QJsonArray tests = QJsonDocument::fromJson(p.readAllStandardOutput())["tests"].toArray();
    for (const QJsonValue& test : tests) {
        int code = 0;
        for (const QJsonValue& property : test["properties"].toArray())
            if (property["name"].toString() == "SKIP_RETURN_CODE")
                code = property["value"].toInt();
        skipCodes.insert(test["name"].toString(), code);
    }
    QVERIFY(!skipCodes.isEmpty());

    const QRegularExpression needsDisplay(
        QStringLiteral("REQUIRE_X_DISPLAY|SKIP_WITHOUT_X|REQUIRE_WINDOW_MANAGER|StopScenario::"));
    const QRegularExpression scenarioMain(QStringLiteral("X_SCENARIO_(GUILESS_)?MAIN\\("));
    int displaySuites = 0;
    QDirIterator it(QStringLiteral(PLUMTAK_SOURCE_DIR "/tests"), {"tst_*.cpp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo source(it.next());
        if (source.fileName() == QLatin1String("tst_xscenario.cpp"))
            continue;
        QFile file(source.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        if (!text.contains(needsDisplay))
            continue;
        ++displaySuites;
        const QString name = source.dir().dirName() + "/" + source.completeBaseName();
        QVERIFY2(text.contains(scenarioMain), qPrintable(name + " ends with a plain test main"));
        QVERIFY2(skipCodes.value(name) == XScenario::NotRunExitCode,
                 qPrintable(name + " is not registered with SKIP_RETURN_CODE 77"));
    }
    QVERIFY(displaySuites >= 20);
}

QTEST_GUILESS_MAIN(TestXScenario)
#include "tst_xscenario.moc"
