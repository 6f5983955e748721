#pragma once

// Starting and ending an Xvfb of one's own (tests and benchmarks of the thread window).

#include <string>
#include <vector>
#include <sys/types.h>

namespace xtest {

// Starts Xvfb on a free display number (-displayfd) with screen 0 of the given "WxHxD" and
// stores ":N" in display. Returns its pid, 0 on failure.
pid_t StartXvfb(std::string &display, const char *screen = "1280x1024x24");
// Ends it, also when it was stopped, and waits for it.
void StopXvfb(pid_t pid);

// Runs a program (found on PATH, with this process's environment) and waits for it; its exit
// code, -1 when it could not start or did not exit. Tests of the thread window start helper
// programs this way, never with QProcess: Qt's child shares the caller's memory until it
// execs, and under ThreadSanitizer that leaves the calling thread's synchronisation unseen, so
// every lock it takes afterwards is reported as missing.
int RunProgram(const std::vector<std::string> &args);

}  // namespace xtest
