#pragma once

#include <QString>
#include <QStringList>

/**
 * Stops of the real program while a window is open: for each kind of window a user can
 * open (a dialog, a menu, a message box, a file, font, print or colour dialog, the title
 * prompt, help), the program runs on its own Xvfb display for each stop signal side by
 * side; the note's text is typed with the real keyboard, the window opened with the real
 * pointer and keys, then the signal comes. Each copy must end by itself with exit
 * code 0, its note's record and typed text saved and the close's settings written.
 */
namespace StopScenario {

/** The kinds of window the scenarios know, by name. */
QStringList Kinds();

/**
 * Runs the scenario for the kind with every stop signal, program being the built executable; a
 * failure is reported through QtTest (call it from a test function, then check
 * QTest::currentTestFailed()).
 */
void Run(const QString& kind, const QString& program);

} // namespace StopScenario
