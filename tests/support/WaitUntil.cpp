#include "tests/support/WaitUntil.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QTest::qWait(qMin<qint64>(25, qMax<qint64>(1, deadline.remainingTime())));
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
