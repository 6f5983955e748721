#pragma once

// Starting and ending an Xvfb of one's own (tests and benchmarks of the thread window).

#include <string>
#include <sys/types.h>

namespace xtest {

// Starts Xvfb on a free display number (-displayfd) with screen 0 of the given "WxHxD" and
// stores ":N" in display. Returns its pid, 0 on failure.
pid_t StartXvfb(std::string &display, const char *screen = "1280x1024x24");
// Ends it, also when it was stopped, and waits for it.
void StopXvfb(pid_t pid);

}  // namespace xtest
