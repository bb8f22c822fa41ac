#pragma once

#include <QByteArray>

#include <functional>

class QProcess;

/**
 * Waits until done() holds, handling the events of this thread meanwhile and asking again
 * every pollMs, for at most timeoutMs. True when it came. Unlike QTRY_VERIFY it fails
 * nothing itself, so it serves in helpers outside test functions; the caller checks the
 * result.
 */
bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs = 25);

/**
 * Reads the error output of process until it holds text, the process ends or timeoutMs
 * passes; all that was read, with what came last.
 */
QByteArray ErrorOutputUntil(QProcess& process, const QByteArray& text, int timeoutMs);
