/*
 * Polls a condition while the thread's events go on, and on top of that gathers a process's error
 * output piece by piece.
 */
#include "tests/support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        // Asks once more, so a condition that came true during the last wait still counts.
        if (deadline.hasExpired())
            return done();
        QTest::qWait(int(qBound<qint64>(1, deadline.remainingTime(), qint64(pollMs))));
    }
    return true;
}

QByteArray ErrorOutputUntil(QProcess& process, const QByteArray& text, int timeoutMs)
{
    QByteArray said;
    WaitUntil(
        [&] {
            said += process.readAllStandardError();
            return said.contains(text) || process.state() == QProcess::NotRunning;
        },
        timeoutMs);
    return said + process.readAllStandardError();
}
