#include "settings/hive_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "settings/registry.h"
#include "support_gui/temp_registry.h"

namespace qx {
namespace {

using test::TempRegistry;

QStringList DamagedCopies(const TempRegistry& hives)
{
    return QDir(hives.Folder()).entryList({QStringLiteral("HKEY_CURRENT_USER.txt.damaged-*")}, QDir::Files, QDir::Name);
}

TEST(HiveFile, ADamagedFileIsKeptAsideAndTheProgramStartsWithoutKeys)
{
    TempRegistry hives;
    const QByteArray damaged = "[Software\\Plenarch\\Quorvix]\n\"NamesIdentical\"=dword:1\n";
    for (int round = 0; round < 2; ++round) {
        TempRegistry::Put(hives.UserHive(), damaged);
        {
            TRegistry reg;
            EXPECT_FALSE(reg.OpenKey("Software", false));
            ASSERT_TRUE(reg.OpenKey("\\Software\\Plenarch\\Quorvix", true));
            reg.WriteBool("NamesIdentical", true);
        }
        EXPECT_TRUE(TempRegistry::Bytes(hives.UserHive()).contains("\"NamesIdentical\"=dword:00000001"));
    }
    // Both damaged files are kept, the second under a name of its own even
    // within the same second.
    const QStringList copies = DamagedCopies(hives);
    ASSERT_EQ(copies.size(), 2) << copies.join(QLatin1Char(' ')).toStdString();
    for (const QString& copy : copies)
        EXPECT_EQ(TempRegistry::Bytes(hives.Folder() + QLatin1Char('/') + copy), damaged);
}

TEST(HiveFile, AnUnreadableFileIsNeitherReplacedNorMoved)
{
    TempRegistry hives;
    QDir().mkpath(hives.UserHive());  // a folder where the file should be
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software", true));
        reg.WriteInteger("X", 1);
        EXPECT_FALSE(reg.Flush());
    }
    EXPECT_TRUE(QFileInfo(hives.UserHive()).isDir());
    EXPECT_TRUE(DamagedCopies(hives).isEmpty());
}

// Runs `work` in a child process; returns its pid.
template <typename Work>
pid_t Spawn(Work work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    return pid;
}

int ExitCode(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HiveFile, TwoProcessesSavingAtOnceLoseNothing)
{
    TempRegistry hives;
    constexpr int kSaves = 40;
    auto writer = [](const char* key) {
        return [key] {
            for (int i = 0; i < kSaves; ++i) {
                TRegistry reg;
                if (!reg.OpenKey(key, true))
                    ::_exit(2);
                reg.WriteInteger("Save" + std::to_string(i), i);
                reg.WriteString("Text", std::string(20000, char('a' + i % 26)));
                if (!reg.Flush())
                    ::_exit(3);
            }
        };
    };
    const pid_t first = Spawn(writer("\\Software\\First"));
    const pid_t second = Spawn(writer("\\Software\\Second"));
    ASSERT_EQ(ExitCode(first), 0);
    ASSERT_EQ(ExitCode(second), 0);

    TRegistry reader;
    for (const char* key : {"\\Software\\First", "\\Software\\Second"}) {
        ASSERT_TRUE(reader.OpenKey(key, false)) << key;
        for (int i = 0; i < kSaves; ++i)
            EXPECT_EQ(reader.ReadInteger("Save" + std::to_string(i)), i) << key;
        EXPECT_EQ(reader.ReadString("Text"), std::string(20000, char('a' + (kSaves - 1) % 26)));
    }
    EXPECT_TRUE(DamagedCopies(hives).isEmpty());
}

TEST(HiveFile, AProcessKilledWhileSavingLeavesACompleteFile)
{
    TempRegistry hives;
    const std::string big(2 << 20, 'x');
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\Software", true));
        reg.WriteString("Big", big);
    }
    // Kill at scattered moments so that some land in the middle of a write.
    for (int round = 0; round < 12; ++round) {
        const pid_t saver = Spawn([&big] {
            for (int i = 0;; ++i) {
                TRegistry reg;
                reg.OpenKey("\\Software", true);
                reg.WriteString("Big", std::string(big.size(), char('a' + i % 26)));
                reg.Flush();
            }
        });
        ::usleep(useconds_t(30000 + (round * 7919) % 40000));
        ::kill(saver, SIGKILL);
        ExitCode(saver);

        TRegistry reader;
        ASSERT_TRUE(reader.OpenKey("\\Software", false)) << "round " << round;
        const std::string text = reader.ReadString("Big");
        ASSERT_EQ(text.size(), big.size());
        EXPECT_EQ(text.find_first_not_of(text[0]), std::string::npos);
    }
    EXPECT_TRUE(DamagedCopies(hives).isEmpty());
    // The lock a killed process leaves behind does not block later saves.
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("\\Software", true));
    writer.WriteString("Big", "small");
    EXPECT_TRUE(writer.Flush());
}

TEST(HiveFile, FoldersFollowTheEnvironment)
{
    const QByteArray saved = qgetenv("QUORVIX_REGISTRY_DIR");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("QUORVIX_REGISTRY_DIR", "/tmp/hives");
    EXPECT_EQ(HiveFilePath(HiveId::CurrentUser), QStringLiteral("/tmp/hives/HKEY_CURRENT_USER.txt"));
    EXPECT_EQ(HiveFilePath(HiveId::LocalMachine), QStringLiteral("/tmp/hives/HKEY_LOCAL_MACHINE.txt"));
    qunsetenv("QUORVIX_REGISTRY_DIR");
    qputenv("XDG_CONFIG_HOME", "/tmp/config");
    EXPECT_EQ(HiveFolder(HiveId::CurrentUser), QStringLiteral("/tmp/config/quorvix"));
    EXPECT_EQ(HiveFolder(HiveId::LocalMachine), QStringLiteral("/etc/quorvix"));
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(HiveFolder(HiveId::CurrentUser), QDir::homePath() + QStringLiteral("/.config/quorvix"));
    qputenv("XDG_CONFIG_HOME", savedConfig);
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    qputenv("QUORVIX_REGISTRY_DIR", saved);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

TEST(HiveFile, OnlyRegularFilesOfAtMost64MiBAreRead)
{
    // A link to an endless device, a FIFO nobody writes to and a folder are
    // left where they are and said; a file over 64 MiB is kept aside and
    // said. Each time the program starts with an empty hive, at once.
    struct Case {
        const char* Name;
        std::function<void(const QString&)> Make;
        bool KeptAside;
    };
    const Case cases[] = {
        {"link to /dev/zero", [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); }, false},
        {"FIFO", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }, false},
        {"folder", [](const QString& p) { QDir().mkpath(p); }, false},
        {"65 MiB file",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write("[Software]\n");
             f.resize(kMaxHiveFileBytes + 1024 * 1024);  // sparse: costs no disk
         },
         true},
    };
    for (const Case& c : cases) {
        TempRegistry hives;
        TakeHiveNotices();
        c.Make(hives.UserHive());
        {
            TRegistry reg;
            EXPECT_FALSE(reg.OpenKey("Software", false)) << c.Name;
        }
        const std::vector<HiveNotice> notices = TakeHiveNotices();
        ASSERT_EQ(notices.size(), 1u) << c.Name;
        EXPECT_EQ(notices[0].Path, hives.UserHive()) << c.Name;
        EXPECT_EQ(notices[0].KeptAs.isEmpty(), !c.KeptAside) << c.Name;
        EXPECT_EQ(DamagedCopies(hives).size(), c.KeptAside ? 1 : 0) << c.Name;
        if (!c.KeptAside) {
            EXPECT_TRUE(QFileInfo(hives.UserHive()).exists() || QFileInfo(hives.UserHive()).isSymLink()) << c.Name;
        }
        // A save never replaces what is not a file of its own.
        TRegistry writer;
        ASSERT_TRUE(writer.OpenKey("\\Software", true) || !c.KeptAside) << c.Name;
        if (writer.OpenKey("\\Software", true)) {
            writer.WriteInteger("X", 1);
            EXPECT_EQ(writer.Flush(), c.KeptAside) << c.Name;
        }
    }
}

}  // namespace
}  // namespace qx
