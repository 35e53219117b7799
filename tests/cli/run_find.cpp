/*
 * Starts the built find program as a child with a fixed time zone and locale and with standard
 * input from /dev/null. Its standard output and error go to pipes, a pseudo-terminal or a file, as
 * FindRunSetup asks. The parent then polls both read ends until each reports end of file or the
 * time limit passes. Bytes are appended to FindRun, and each output chunk is handed to OnOutput.
 * The child is reaped only after both read ends are closed.
 */
#include "run_find.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace qx::test {

namespace {

// Bounds the whole read loop; past it the child gets SIGKILL and the test fails.
constexpr auto kTimeLimit = std::chrono::seconds(60);

// Copies the parent's environment minus every TZ=, LC_* and LANG= entry, then appends fixed
// values, so the child's time zone and locale are the same on every machine.
std::vector<std::string> ChildEnvironment()
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // rfind with position 0 only matches at the start, so this is a prefix test: "LC_TIME=x"
        // is dropped, "MY_LC_X=1" is kept.
        if (entry.rfind("TZ=", 0) == 0 || entry.rfind("LC_", 0) == 0 || entry.rfind("LANG=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("TZ=UTC");
    env.push_back("LC_ALL=C.UTF-8");
    return env;
}

}  // namespace

FindRun RunFind(const std::vector<std::string>& args, const FindRunSetup& setup)
{
    FindRun run;
    int outPipe[2];
    int errPipe[2];
    bool opened = ::pipe2(outPipe, O_CLOEXEC) == 0;
    if (opened && setup.ErrorsToTerminal) {
        // errPipe[0] is the terminal's master side, errPipe[1] its slave.
        opened = ::openpty(&errPipe[0], &errPipe[1], nullptr, nullptr, nullptr) == 0;
        // openpty has no close-on-exec option, so the flag is set afterwards; the child still gets
        // the slave through the dup2 onto standard error.
        if (opened) {
            ::fcntl(errPipe[0], F_SETFD, FD_CLOEXEC);
            ::fcntl(errPipe[1], F_SETFD, FD_CLOEXEC);
        }
    } else if (opened) {
        opened = ::pipe2(errPipe, O_CLOEXEC) == 0;
    }
    // The run is returned with ExitStatus -1 and empty Out and Err; no child was started.
    if (!opened) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return run;
    }
    // A smaller pipe fills sooner, so the child blocks on writes while the parent is not reading.
    if (setup.PipeBytes > 0)
        ::fcntl(outPipe[1], F_SETPIPE_SZ, setup.PipeBytes);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With OutputFile set, the child never gets the out pipe, so its read end reports end of file
    // once the parent closes its write end. O_WRONLY without O_CREAT needs an existing file.
    if (setup.OutputFile.empty())
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, setup.OutputFile.c_str(), O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!setup.WorkingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, setup.WorkingFolder.c_str());

    const std::string binary = QUORVIX_BINARY_DIR "/quorvix-find";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // env must outlive posix_spawn because envp points into its strings.
    std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, hence strerror(spawned).
    int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The parent's write ends were closed just above; while they stay open, read() never returns 0
    // and the loop would run to the time limit.
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << binary << ": " << std::strerror(spawned);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    bool outOpen = true;
    bool errOpen = true;
    bool timedOut = false;
    char buffer[65536];
    while (outOpen || errOpen) {
        pollfd fds[2];
        int count = 0;
        if (outOpen)
            fds[count++] = {outPipe[0], POLLIN, 0};
        if (errOpen)
            fds[count++] = {errPipe[0], POLLIN, 0};
        // The remaining time is recomputed every round, so all polls share one limit: after 59.5
        // s, poll waits at most 500 ms.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        int ready = ::poll(fds, static_cast<nfds_t>(count), static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        for (int i = 0; i < count; ++i) {
            // POLLHUP without POLLIN still needs a read, so that it returns 0 and the channel is
            // dropped.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            bool isOut = fds[i].fd == outPipe[0];
            if (n <= 0) {
                (isOut ? outOpen : errOpen) = false;
                continue;
            }
            (isOut ? run.Out : run.Err).append(buffer, static_cast<std::size_t>(n));
            // The callback gets the whole output so far, not just the new chunk.
            if (isOut && setup.OnOutput)
                setup.OnOutput(pid, run.Out);
            // Closing early makes further writes by the child fail, as under head; setting -1
            // stops the second close below.
            if (isOut && setup.CloseOutputEarly) {
                ::close(outPipe[0]);
                outPipe[0] = -1;
                outOpen = false;
            }
        }
    }
    if (timedOut) {
        ::kill(pid, SIGKILL);
        ADD_FAILURE() << "quorvix-find ran longer than " << kTimeLimit.count() << " s";
    }
    if (outPipe[0] >= 0)
        ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A signal gives 128 plus its number: SIGKILL after a timeout gives 137.
    run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace qx::test
