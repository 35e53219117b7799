#include "cli/cli_host.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "search/abort_flag.h"

namespace qx::cli {
namespace {

// The bytes waiting in a non-blocking pipe.
std::string Pending(int fd)
{
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return out;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

ResultRow Row(const std::string& name, int parity)
{
    ResultRow row;
    row.Name = name;
    row.Folder = "/d/";
    row.Size = 1;
    row.DateText = "01/01/80";
    row.Parity = parity;
    return row;
}

// A finished group must reach the reader when its reference's pass ends,
// not only when the next group starts: the next one may be a long read away.
TEST(CliHost, AGroupIsWrittenWhenItsReferenceIsDone)
{
    AbortFlag = false;
    int out[2];
    ASSERT_EQ(::pipe2(out, O_NONBLOCK | O_CLOEXEC), 0);
    const int status = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(status, 0);
    {
        CliHost host(out[1], status);
        host.BeginCompare();
        host.AppendRow(Row("a", 1));
        host.AppendRow(Row("b", 1));
        EXPECT_EQ(Pending(out[0]), "");  // still buffered: the group may grow
        host.SetProgress(1, 3);
        EXPECT_EQ(Pending(out[0]), "10\ta\t/d/\t1\t01/01/80\r\n10\tb\t/d/\t1\t01/01/80\r\n");
        host.SetProgress(2, 3);  // a reference without a group writes nothing
        EXPECT_EQ(Pending(out[0]), "");
        EXPECT_TRUE(host.Finish());
    }
    EXPECT_FALSE(AbortFlag.load());
    ::close(out[0]);
    ::close(out[1]);
    ::close(status);
}

}  // namespace
}  // namespace qx::cli
