/*
 * Gathers the distinct reasons for missing tools in one list per process, then lets that list
 * decide how a passing run ends. Reasons must be noted before ExitCode reads them, so it runs
 * after the tests.
 */
#include "tests/support/XScenario.h"

#include <QByteArray>
#include <QStringList>

#include <cstdio>

namespace {

QStringList& MissingReasons()
{
    static QStringList reasons;
    return reasons;
}

} // namespace

namespace XScenario {

void NoteMissingTool(const char* reason)
{
    const QString text = QString::fromUtf8(reason);
    if (!MissingReasons().contains(text))
        MissingReasons() << text;
}

bool ToolsRequired()
{
    // Only the exact value 1 counts: unset, empty or "true" gives false.
    return qEnvironmentVariable("PLUMTAK_REQUIRE_X") == QLatin1String("1");
}

const char* Message(const char* reason)
{
    // QSKIP and QFAIL copy the text at once; one buffer serves every call.
    static QByteArray message;
    // Assigning here invalidates the pointer an earlier call returned.
    message = QByteArray(reason) + " (run scripts/install-deps.sh to install them)";
    return message.constData();
}

int ExitCode(int testResult)
{
    // Failures win: a result of 2 stays 2 even with reasons noted, while 0 becomes 77 once there
    // is one.
    if (testResult != 0 || MissingReasons().isEmpty())
        return testResult;
    std::fprintf(stderr,
                 "NOT RUN: a scenario needs tools this machine lacks: %s.\n"
                 "Install them with scripts/install-deps.sh; with PLUMTAK_REQUIRE_X=1 their "
                 "absence fails the test.\n",
                 qPrintable(MissingReasons().join(QStringLiteral("; "))));
    return NotRunExitCode;
}

} // namespace XScenario
