// The link's socket: private to the user, answered from the event loop, and
// closed to every other user from both ends.
#include "uninstall/link_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <thread>

#include "uninstall/link_server.h"
#include "support/temp_tree.h"

namespace qx {
namespace {

constexpr uid_t kNobody = 65534;

// Runs the link's folder inside a test tree.
class LinkSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(tree.Root()));
    }
    void TearDown() override
    {
        if (saved_.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved_);
    }

    static std::unique_ptr<LinkServer> OpenServer(int* requests = nullptr)
    {
        LinkServer::Handlers handlers;
        handlers.Caption = [] { return std::string("Quorvix"); };
        handlers.Request = [requests](LinkChannel&, std::uint32_t) {
            if (requests)
                ++*requests;
        };
        return LinkServer::Open(std::move(handlers));
    }

    // Waits for a forked child while the event loop keeps the server going;
    // returns its exit status (-1 when it was not a normal exit).
    static int WaitForChild(pid_t child)
    {
        int status = 0;
        EXPECT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    test::TempTree tree;
    QByteArray saved_;
};

TEST_F(LinkSocketTest, SocketIsPrivateAndGoesWithTheServer)
{
    std::unique_ptr<LinkServer> server = OpenServer();
    ASSERT_TRUE(server);
    const std::string path = server->SocketPath();
    EXPECT_EQ(path, tree.Root() + "quorvix-link-" + std::to_string(server->Number()));
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    server.reset();
    EXPECT_NE(::lstat(path.c_str(), &st), 0);
}

TEST_F(LinkSocketTest, AnswersCaptionHandshakeAndRequestOfTheSameUser)
{
    int requests = 0;
    std::unique_ptr<LinkServer> server = OpenServer(&requests);
    ASSERT_TRUE(server);
    std::optional<LinkMessage> caption, handshake, unknown;
    bool done = false;
    std::thread stub([&] {
        std::unique_ptr<LinkChannel> link = LinkConnect(server->Number());
        if (link) {
            caption = link->Send({kWmGetText, 1, 100, LinkMode::Posted, {}}, 5000);
            handshake = link->Send({UninstHandshakeMsg, 1, 0, LinkMode::Posted, {}}, 5000);
            unknown = link->Send({kWmUser + 1, 1, 0, LinkMode::Posted, {}}, 5000);
            link->Post({UninstRequestMsg, 1, 0, LinkMode::Posted, {}});
        }
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done && requests == 1; }, 10000));
    stub.join();
    ASSERT_TRUE(caption && handshake && unknown);
    EXPECT_EQ(caption->Data, "Quorvix");
    EXPECT_EQ(handshake->LParam, kUninstHandshakeValue);
    EXPECT_EQ(unknown->LParam, 0u);
    EXPECT_FALSE(LinkConnect(0));
    EXPECT_FALSE(LinkConnect(server->Number() ^ 1));
}

TEST_F(LinkSocketTest, AnotherUsersConnectionIsClosedUnanswered)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    std::unique_ptr<LinkServer> server = OpenServer();
    ASSERT_TRUE(server);
    // Open the socket file (and its folder) to everyone, so that only the
    // peer check stands in the stranger's way.
    ASSERT_EQ(::chmod(tree.Root().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(server->SocketPath().c_str(), 0666), 0);
    const std::uint32_t number = server->Number();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setuid(kNobody) != 0)
            ::_exit(10);
        LinkChannel link(::socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = LinkSocketPath(number);
        path.copy(addr.sun_path, sizeof addr.sun_path - 1);
        if (::connect(link.Fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(11);
        const std::optional<LinkMessage> reply = link.Send({UninstHandshakeMsg, 1, 0, LinkMode::Posted, {}}, 5000);
        ::_exit(reply ? 12 : 0);
    }
    ASSERT_GT(child, 0);
    EXPECT_EQ(WaitForChild(child), 0);
}

TEST_F(LinkSocketTest, AListenerOfAnotherUserIsNeverTalkedTo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    ASSERT_EQ(::chmod(tree.Root().c_str(), 0777), 0);
    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setuid(kNobody) != 0)
            ::_exit(10);
        std::unique_ptr<LinkListener> listener = LinkListener::Open();
        if (!listener)
            ::_exit(11);
        ::chmod(listener->Path().c_str(), 0666);
        const std::uint32_t number = listener->Number();
        if (::write(toParent[1], &number, sizeof number) != sizeof number)
            ::_exit(12);
        char done;
        (void)!::read(toChild[0], &done, 1);  // until the parent has tried
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    std::uint32_t number = 0;
    ASSERT_EQ(::read(toParent[0], &number, sizeof number), static_cast<ssize_t>(sizeof number));
    EXPECT_FALSE(LinkConnect(number));
    ASSERT_EQ(::write(toChild[1], "x", 1), 1);
    EXPECT_EQ(WaitForChild(child), 0);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        ::close(fd);
}

}  // namespace
}  // namespace qx
