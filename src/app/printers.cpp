#include "app/printers.h"

#include <QDeadlineTimer>
#include <QPrinterInfo>
#include <QThread>

#include <algorithm>
#include <cstdlib>

#include <cups/cups.h>

namespace {

// A printer's name may carry an instance ("queue/instance"); jobs belong to the queue.
QByteArray queueOf(const QString &printer)
{
    return printer.section(u'/', 0, 0).toUtf8();
}

// This user's jobs on a queue, finished ones included; empty when the service cannot be asked.
class QueueJobs {
public:
    explicit QueueJobs(const QByteArray &queue)
    {
        m_count = std::max(0, cupsGetJobs2(CUPS_HTTP_DEFAULT, &m_jobs, queue.constData(), 1, CUPS_WHICHJOBS_ALL));
    }
    ~QueueJobs() { cupsFreeJobs(m_count, m_jobs); }
    QueueJobs(const QueueJobs &) = delete;
    QueueJobs &operator=(const QueueJobs &) = delete;

    const cups_job_t *begin() const { return m_jobs; }
    const cups_job_t *end() const { return m_jobs + m_count; }

    // The job sent after `after`: the first one of that title, else the first one at all.
    const cups_job_t *sentAfter(int after, const QByteArray &title) const
    {
        const cups_job_t *first = nullptr, *named = nullptr;
        for (const cups_job_t &j : *this) {
            if (j.id <= after)
                continue;
            if (!first || j.id < first->id)
                first = &j;
            if (title == j.title && (!named || j.id < named->id))
                named = &j;
        }
        return named ? named : first;
    }

private:
    cups_job_t *m_jobs = nullptr;
    int m_count = 0;
};

struct QueueState {
    bool known = false;  // the service knows the queue
    bool accepting = true;
    bool stopped = false;
};

QueueState queueState(const QByteArray &queue)
{
    QueueState s;
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.constData(), nullptr);
    if (!dest)
        return s;
    s.known = true;
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    s.accepting = !accepting || qstrcmp(accepting, "false") != 0;
    s.stopped = state && atoi(state) == IPP_PSTATE_STOPPED;
    cupsFreeDests(1, dest);
    return s;
}

}  // namespace

QStringList TSystemPrinters::printerNames() const { return QPrinterInfo::availablePrinterNames(); }

bool TSystemPrinters::serviceRunning() const
{
    // The service's own address, as every CUPS client finds it (CUPS_SERVER, client.conf, the
    // local socket): a scheduler that is not running leaves nothing there to answer.
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

int TSystemPrinters::lastJobId(const QString &printer) const
{
    int last = 0;
    for (const cups_job_t &j : QueueJobs(queueOf(printer)))
        last = std::max(last, j.id);
    return last;
}

PrintJobFate TSystemPrinters::jobFate(const QString &printer, const QString &title, int lastJobId) const
{
    const QByteArray queue = queueOf(printer);
    const QDeadlineTimer deadline(m_jobWaitMs);
    while (true) {
        const QueueJobs jobs(queue);
        const cups_job_t *job = jobs.sentAfter(lastJobId, title.toUtf8());
        if (!job) {
            // Never queued: refused, or nobody there to take it. A job that left no trace on a
            // queue that takes jobs (its record already dropped) is not the applicant's concern.
            if (!serviceRunning())
                return PrintJobFate::ServiceDown;
            const QueueState s = queueState(queue);
            return s.known && !s.accepting ? PrintJobFate::Refused : PrintJobFate::Printing;
        }
        switch (job->state) {
        case IPP_JSTATE_HELD:
        case IPP_JSTATE_STOPPED:
            return PrintJobFate::Held;
        case IPP_JSTATE_ABORTED:
            return PrintJobFate::Aborted;
        case IPP_JSTATE_CANCELED:
            return PrintJobFate::Canceled;
        case IPP_JSTATE_COMPLETED:
            return PrintJobFate::Printing;
        case IPP_JSTATE_PENDING:
            // Waiting on a stopped printer is waiting for someone to start it again.
            if (queueState(queue).stopped)
                return PrintJobFate::Held;
            break;
        case IPP_JSTATE_PROCESSING:
            break;
        }
        if (deadline.hasExpired())
            return PrintJobFate::Printing;  // still in the works: the queue carries it on
        QThread::msleep(100);
    }
}
