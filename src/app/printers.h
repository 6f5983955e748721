#pragma once

#include <QStringList>

// What the print service says became of a job once it was sent.
enum class PrintJobFate {
    Printing,     // taken, printed, or on its way; nothing to tell
    Refused,      // the queue takes no jobs, so the job was never queued
    Held,         // queued, but held, or its printer stopped: nothing comes out until released
    Aborted,      // the service gave up on it after an error
    Canceled,     // cancelled before it was printed
    ServiceDown,  // no print service answers, so the job went nowhere
};

// Where the program learns which printers the workstation has and what became of a job sent to
// one; a test gives any list. Without a print service to ask, the defaults say nothing is wrong.
class TPrinterList {
public:
    virtual ~TPrinterList() = default;
    virtual QStringList printerNames() const = 0;
    // Whether the print service answers: without it, an empty list does not mean that no
    // printer is installed.
    virtual bool serviceRunning() const { return true; }
    // Taken before a job is sent to `printer`: the newest of this user's jobs there, so the check
    // after the send tells the new job from the earlier ones.
    virtual int lastJobId(const QString &printer) const
    {
        Q_UNUSED(printer);
        return 0;
    }
    // The fate of the job named `title` sent to `printer` after job `lastJobId`.
    virtual PrintJobFate jobFate(const QString &printer, const QString &title, int lastJobId) const
    {
        Q_UNUSED(printer);
        Q_UNUSED(title);
        Q_UNUSED(lastJobId);
        return PrintJobFate::Printing;
    }
};

// The printers of the system's print service (CUPS on Linux), as Qt's print support sees them;
// jobs and the service itself are asked of CUPS.
class TSystemPrinters : public TPrinterList {
public:
    // jobWaitMs: how long the check after a send waits for a job still being taken in to settle
    // (held, finished or given up) before leaving it to the queue.
    explicit TSystemPrinters(int jobWaitMs = 3000) : m_jobWaitMs(jobWaitMs) {}
    QStringList printerNames() const override;
    bool serviceRunning() const override;
    int lastJobId(const QString &printer) const override;
    PrintJobFate jobFate(const QString &printer, const QString &title, int lastJobId) const override;

private:
    int m_jobWaitMs;
};
