#include "app/endsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only do what is safe inside a signal: it hands the number to the event loop
// through a pipe, and the loop does the rest.
volatile sig_atomic_t s_writeFd = -1;

void onSignal(int sig)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    if (s_writeFd >= 0)
        [[maybe_unused]] const ssize_t n = ::write(s_writeFd, &byte, 1);
    errno = saved;
}

}  // namespace

TEndSignals::TEndSignals(QObject *parent) : QObject(parent)
{
    if (::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;  // the signals keep their defaults: the program still ends, only less tidily
    s_writeFd = m_fds[1];
    m_notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TEndSignals::readSignal);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
}

TEndSignals::~TEndSignals()
{
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
    s_writeFd = -1;
    delete m_notifier;
    for (int fd : m_fds)
        if (fd >= 0)
            ::close(fd);
}

void TEndSignals::readSignal()
{
    unsigned char byte = 0;
    while (::read(m_fds[0], &byte, 1) == 1)
        if (!m_received)
            m_received = byte;
    // exit() ends every running event loop, and one started later returns at once, so that no
    // question asked on the way out (a modal window after the one that was open) holds the
    // program; main() does the rest.
    if (m_received)
        QCoreApplication::exit(exitCode());
}
