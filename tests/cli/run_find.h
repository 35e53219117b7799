// Runs the built quorvix-find as a child process and collects what it says.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace qx::test {

struct FindRun {
    int ExitStatus = -1;  // exit code, or 128 + signal when killed
    std::string Out;
    std::string Err;
};

struct FindRunSetup {
    std::string WorkingFolder;  // empty: the test's own
    // Called with the child's pid and the standard output read so far
    // whenever more of it arrives (a test sends signals from here).
    std::function<void(pid_t, const std::string&)> OnOutput;
    int PipeBytes = 0;  // non-zero: shrink the standard output pipe to this size
    bool ErrorsToTerminal = false;  // standard error is a pseudo-terminal, not a pipe
    bool CloseOutputEarly = false;  // stop reading (close the pipe) after the first output, as `| head` does
    std::string OutputFile;  // non-empty: standard output goes to this file instead of a pipe
};

// Runs quorvix-find with `args` under TZ=UTC and LC_ALL=C.UTF-8. Kills the
// child and fails the test when it runs longer than a minute.
FindRun RunFind(const std::vector<std::string>& args, const FindRunSetup& setup = {});

}  // namespace qx::test
