// The uninstall program against programs of the same user that are not the
// Quorvix that started it: a program that starts it with a link of its own,
// one that hands it a number of a socket it made, one that starts it through
// another program. Each time it refuses and deletes nothing.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QTest>
#include <cstring>
#include <functional>
#include <spawn.h>
#include <sys/stat.h>

extern char** environ;

#include "stub/stub_actions.h"
#include "support/disk_files.h"
#include "support/temp_tree.h"
#include "uninstall/link_socket.h"
#include "uninstall/stub_start.h"

namespace qx::stub {
namespace {

const std::string kStubProgram = QUORVIX_BINARY_DIR "/quorvix-uninstall";

// What a started uninstall program printed once it settled (it then waits
// for "Close" and is ended here).
std::string SettledText(pid_t pid, int output)
{
    std::string text;
    const bool settled = QTest::qWaitFor([&] {
        char buffer[4096];
        const ssize_t n = ::read(output, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, std::size_t(n));
        return text.find('\n') != std::string::npos;
    }, 15000);
    EXPECT_TRUE(settled);
    // Its whole process group: a shell may stand between.
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    return text;
}

TEST(StubImpostor, AnyoneButItsQuorvixIsRefused)
{
    test::TempTree tree;
    const std::string victim = tree.File("victim.txt", "keep");
    struct Case {
        const char* Name;
        // Starts the uninstall program its own way; returns its pid.
        std::function<pid_t(int output)> Start;
    };
    // A program that is not Quorvix: this test program, the parent, with a
    // link of its own and orders to delete a file of the user's.
    std::unique_ptr<LinkChannel> ours;
    auto withOwnLink = [&](int output) {
        int a = -1, b = -1;
        EXPECT_TRUE(MakeLinkPair(a, b));
        ours = std::make_unique<LinkChannel>(a);
        const pid_t pid = StartWithLink(kStubProgram, b, output);
        ::close(b);
        return pid;
    };
    // The attack of the named socket: a socket of its own in the runtime
    // folder, and its number as the argument.
    auto withNamedSocket = [&](int output) {
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = tree.Root() + "quorvix-link-4000";
        std::strcpy(addr.sun_path, path.c_str());
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::listen(listener, 4);
        const std::string number = "4000";
        char* argv[] = {const_cast<char*>(kStubProgram.c_str()), const_cast<char*>(number.c_str()), nullptr};
        pid_t pid = -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        EXPECT_EQ(::posix_spawn(&pid, kStubProgram.c_str(), &actions, &attributes, argv, environ), 0);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(listener);
        return pid;
    };
    // Started through a shell: its parent is not the end of its link.
    auto throughShell = [&](int output) {
        int a = -1, b = -1;
        EXPECT_TRUE(MakeLinkPair(a, b));
        ours = std::make_unique<LinkChannel>(a);
        const std::string script = tree.File("start.sh", "#!/bin/sh\n\"" + kStubProgram + "\" 3\nexit 0\n");
        ::chmod(script.c_str(), 0700);
        const pid_t pid = StartWithLink(script, b, output);
        ::close(b);
        return pid;
    };
    for (const Case& c : {Case{"own link", withOwnLink}, Case{"named socket", withNamedSocket},
                          Case{"through a shell", throughShell}}) {
        int pipeFds[2];
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK), 0);
        const pid_t pid = c.Start(pipeFds[1]);
        ::close(pipeFds[1]);
        ASSERT_GT(pid, 0) << c.Name;
        // The impostor's orders, had it been listened to.
        if (ours) {
            LinkMessage handshake;
            handshake.Msg = UninstHandshakeMsg;
            handshake.Mode = LinkMode::Sent;
            ours->Write(handshake);
            SendDeleteFile(*ours, 1, victim);
            SendStartUninstall(*ours);
        }
        const std::string text = SettledText(pid, pipeFds[0]);
        ::close(pipeFds[0]);
        if (c.Name != std::string("through a shell"))
            ::waitpid(pid, nullptr, 0);
        EXPECT_EQ(text, std::string(kRefusing) + "\n") << c.Name;
        EXPECT_EQ(test::Content(victim), "keep") << c.Name;
        ours.reset();
    }
}

TEST(StubImpostor, CheckParentWantsALinkFromItsParent)
{
    // This process made the pair, but it is not this process's parent.
    int a = -1, b = -1;
    ASSERT_TRUE(MakeLinkPair(a, b));
    EXPECT_FALSE(CheckParent(b));
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    EXPECT_FALSE(CheckParent(pipeFds[0]));
    EXPECT_FALSE(CheckParent(1000));
    for (const int fd : {a, b, pipeFds[0], pipeFds[1]})
        ::close(fd);
}

}  // namespace
}  // namespace qx::stub
