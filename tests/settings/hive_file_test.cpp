#include "settings/hive_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>
#include <fcntl.h>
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

TEST(HiveFile, ADamagedFileIsKeptAsideAndWhatCanBeReadOfItStays)
{
    TempRegistry hives;
    const QByteArray damaged =
        "[Software\\Plenarch\\Quorvix]\n\"NamesIdentical\"=dword:1\n\"Folders\"=sz:\"/data/\"\n";
    for (int round = 0; round < 2; ++round) {
        TempRegistry::Put(hives.UserHive(), damaged);
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey("\\Software\\Plenarch\\Quorvix", false));
            EXPECT_FALSE(reg.ValueExists("NamesIdentical"));  // its line could not be read
            EXPECT_EQ(reg.ReadString("Folders"), "/data/");
            reg.WriteBool("NamesIdentical", true);
        }
        const QByteArray saved = TempRegistry::Bytes(hives.UserHive());
        EXPECT_TRUE(saved.contains("\"NamesIdentical\"=dword:00000001"));
        EXPECT_TRUE(saved.contains("\"Folders\"=sz:\"/data/\""));
        const std::vector<HiveDamage> damage = TakeHiveDamage();
        ASSERT_EQ(damage.size(), 1u);
        EXPECT_EQ(damage[0].File, hives.UserHive());
        EXPECT_TRUE(damage[0].KeptAs.startsWith(hives.UserHive() + QStringLiteral(".damaged-")));
        EXPECT_EQ(damage[0].Line, 2);
        EXPECT_TRUE(TakeHiveDamage().empty()) << "each damage is told once";
    }
    // Both damaged files are kept, the second under a name of its own even
    // within the same second.
    const QStringList copies = DamagedCopies(hives);
    ASSERT_EQ(copies.size(), 2) << copies.join(QLatin1Char(' ')).toStdString();
    for (const QString& copy : copies)
        EXPECT_EQ(TempRegistry::Bytes(hives.Folder() + QLatin1Char('/') + copy), damaged);
}

TEST(SalvageHiveText, KeepsEveryLineThatReadsOnItsOwn)
{
    struct Case {
        const char* Text;
        int FirstBadLine;
        std::vector<std::pair<std::string, std::string>> Values;  // "key path|value name" -> text data
    };
    const std::vector<Case> cases = {
        {"[A]\n\"v\"=sz:\"x\"\n", 0, {{"A|v", "x"}}},
        // A bad value line: the values around it stay.
        {"[A]\n\"a\"=sz:\"1\"\n\"b\"=dword:1\n\"c\"=sz:\"3\"\n", 3, {{"A|a", "1"}, {"A|c", "3"}}},
        // A bad key line: its values have no key to go to, the next key's do.
        {"[A]\n\"a\"=sz:\"1\"\n[B%zz]\n\"b\"=sz:\"2\"\n[C]\n\"c\"=sz:\"3\"\n", 3,
         {{"A|a", "1"}, {"C|c", "3"}}},
        // Values before any key, a value named twice (the first kept), a key named twice (one key).
        {"\"x\"=sz:\"0\"\n[A]\n\"v\"=sz:\"1\"\n\"V\"=sz:\"2\"\n[a]\n\"w\"=sz:\"3\"\n", 1,
         {{"A|v", "1"}, {"A|w", "3"}}},
        {"[A]\n\"v\"=sz:\"1\"\n[a]\n", 3, {{"A|v", "1"}}},
        // Chinese text and Windows line ends read as they are.
        {"[Software\\Plenarch\\Quorvix]\r\n\"Folders\"=sz:\"/照片/\\r\\n\"\r\ngarbage\r\n", 3,
         {{"Software\\Plenarch\\Quorvix|Folders", "/照片/\r\n"}}},
        {"\xef\xbb\xbf[A]\n\"v\"=sz:\"1\"\n", 1, {}},
    };
    for (const Case& c : cases) {
        int bad = -1;
        const HiveKey hive = SalvageHiveText(c.Text, &bad);
        EXPECT_EQ(bad, c.FirstBadLine) << c.Text;
        std::size_t count = 0;
        std::function<void(const HiveKey&, const std::string&)> walk = [&](const HiveKey& key, const std::string& path) {
            count += key.Values.size();
            for (const HiveKey& sub : key.SubKeys)
                walk(sub, path.empty() ? sub.Name : path + "\\" + sub.Name);
        };
        walk(hive, "");
        EXPECT_EQ(count, c.Values.size()) << c.Text;
        for (const auto& [where, data] : c.Values) {
            const std::string keyPath = where.substr(0, where.find('|'));
            const HiveKey* key = hive.Find(SplitKeyPath(keyPath));
            ASSERT_NE(key, nullptr) << c.Text << " " << keyPath;
            const HiveValue* value = key->FindValue(where.substr(where.find('|') + 1));
            ASSERT_NE(value, nullptr) << c.Text << " " << where;
            EXPECT_EQ(value->Data, data) << c.Text;
        }
    }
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

// A process killed between creating the lock file and writing its name into
// it leaves a lock that says nothing of its owner: a few seconds on, it no
// longer stops a save.
TEST(HiveFile, ALockFileLeftEmptyDoesNotBlockSavesForLong)
{
    TempRegistry hives;
    const QString lockPath = hives.UserHive() + QStringLiteral(".lock");
    {
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    const timespec tenSecondsAgo{::time(nullptr) - 10, 0};
    const timespec times[2] = {tenSecondsAgo, tenSecondsAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(lockPath).constData(), times, 0), 0);

    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey("\\Software", true));
    writer.WriteString("Value", "saved");
    EXPECT_TRUE(writer.Flush());
    TRegistry reader;
    ASSERT_TRUE(reader.OpenKey("\\Software", false));
    EXPECT_EQ(reader.ReadString("Value"), "saved");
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
