/*
 * Carries signals into the Qt event loop through a socket pair: the handler writes the signal
 * number as one byte, and a notifier on the other end wakes OnActivated, which emits Terminate. A
 * flag set beside it serves code that polls instead.
 */
#include "SignalWatcher.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFds[2] = {-1, -1};
volatile sig_atomic_t g_received = 0;

void OnSignal(int signalNumber)
{
    // Set before the write, so Received() holds even if a full socket drops the byte.
    g_received = 1;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    const ssize_t written = ::write(g_signalFds[0], &byte, 1);
    (void)written;
}

} // namespace

CSignalWatcher::CSignalWatcher(QObject* parent) : QObject(parent)
{
    // The pair outlives the watcher and is reused by a later one.
    if (g_signalFds[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFds) != 0)
        return;
    fcntl(g_signalFds[0], F_SETFL, O_NONBLOCK);
    fcntl(g_signalFds[1], F_SETFL, O_NONBLOCK);
    m_pNotifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CSignalWatcher::OnActivated);

    // Handlers go in last, once the descriptors they write to exist.
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);
}

CSignalWatcher::~CSignalWatcher()
{
    if (!m_pNotifier)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &action, nullptr);
}

bool CSignalWatcher::Received()
{
    return g_received != 0;
}

void CSignalWatcher::OnActivated()
{
    unsigned char byte = 0;
    // Drains every queued byte; the non-blocking end makes read fail when empty, ending the loop.
    while (::read(g_signalFds[1], &byte, 1) == 1)
        emit Terminate(byte);
}
