/*
 * Carries a signal from the handler through a process-wide pipe to a socket notifier, whose slot
 * emits it from the event loop. Handlers are installed only once pipe and notifier exist.
 */
#include "framework/ui/signalwatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// One pipe for the process: signals are process-wide.
int g_pipe[2] = {-1, -1};

extern "C" void OnSignal(int signalNumber)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // With the pipe full, the non-blocking write drops the byte instead of hanging the handler.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void SetHandler(int signalNumber, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

CSignalWatcher::CSignalWatcher(std::initializer_list<int> signalNumbers, QObject *parent)
    : QObject(parent), m_signals(signalNumbers)
{
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Still negative, so a later watcher tries again; this one leaves signal handling
        // untouched.
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CSignalWatcher::OnReadable);
    for (int s : m_signals)
        SetHandler(s, OnSignal);
}

CSignalWatcher::~CSignalWatcher()
{
    if (m_notifier)
        for (int s : m_signals)
            SetHandler(s, SIG_DFL);
}

void CSignalWatcher::OnReadable()
{
    unsigned char byte = 0;
    if (::read(g_pipe[0], &byte, 1) != 1)
        return;
    // Every watched signal is reset, not just the one read: after SIGTERM, SIGINT also ends the
    // program.
    for (int s : m_signals)
        SetHandler(s, SIG_DFL);
    emit received(byte);
}
