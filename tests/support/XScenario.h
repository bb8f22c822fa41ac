#pragma once

#include <QTest>

/**
 * Scenarios on a real X display need tools of the machine (Xvfb, xdotool, openbox, xprop).
 * Where one is missing, the scenario has driven nothing, so it must not count as passed:
 * its suite ends with NotRunExitCode, which CTest reports as not run, and says how to get
 * the tools. With PLUMTAK_REQUIRE_X=1 in the environment (as in CI) a missing tool is a
 * failure of the test function instead.
 */
namespace XScenario {

/** The exit code of a suite that passed all it ran but could not run a scenario. */
constexpr int NotRunExitCode = 77;

/** Keeps that the running test function cannot run for want of a tool (reason). */
void NoteMissingTool(const char* reason);
/** True when a missing tool fails the test (PLUMTAK_REQUIRE_X=1). */
bool ToolsRequired();
/** The message of a missing tool: the reason and how to install the tools. */
const char* Message(const char* reason);
/**
 * The suite's exit code from QTest::qExec's result: a failure stays a failure, and a suite
 * that passed with a scenario left out for want of a tool ends with NotRunExitCode.
 */
int ExitCode(int testResult);

} // namespace XScenario

/**
 * Ends the test function for want of an X tool: a skip that makes the suite "not run", or
 * a failure where the tools are required.
 */
#define SKIP_WITHOUT_X(reason)                                                                     \
    do {                                                                                           \
        XScenario::NoteMissingTool(reason);                                                        \
        if (XScenario::ToolsRequired())                                                            \
            QFAIL(XScenario::Message(reason));                                                     \
        QSKIP(XScenario::Message(reason));                                                         \
    } while (false)

/** Skips as above when no display could be started (Xvfb or xdotool missing). */
#define REQUIRE_X_DISPLAY(display)                                                                 \
    if ((display).Name().isEmpty())                                                                \
    SKIP_WITHOUT_X("Xvfb and xdotool are needed to drive the program with a real pointer")

/** Starts a window manager on the display, or skips as above (openbox or xprop missing). */
#define REQUIRE_WINDOW_MANAGER(display, reason)                                                    \
    if (!(display).StartWindowManager())                                                           \
    SKIP_WITHOUT_X(reason)

/**
 * QTEST_MAIN and QTEST_GUILESS_MAIN for a suite of X scenarios: the same, with the exit
 * code of XScenario::ExitCode.
 */
#define X_SCENARIO_MAIN_WRAPPER(TestObject, ...)                                                   \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return XScenario::ExitCode(QTest::qExec(&tc, argc, argv));                                 \
    }
#define X_SCENARIO_MAIN(TestObject) X_SCENARIO_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define X_SCENARIO_GUILESS_MAIN(TestObject)                                                        \
    X_SCENARIO_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
