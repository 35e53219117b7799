#include "settings/hive_file.h"

#include "platform/bounded_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>

namespace qx {

namespace {

// Long enough for a slow disk, short enough that a stuck lock never keeps
// the window from closing for long.
constexpr int kLockTimeoutMs = 5000;
// A save holds the lock for milliseconds. A lock file whose owner is gone is
// taken over at once; one that does not say whose it is (its process killed
// between creating the file and writing its name into it) only after this
// long: Qt's default of 30 seconds would make every save in between fail.
constexpr int kStaleLockMs = 2000;

enum class ReadOutcome { Read, Missing, Damaged, TooLarge, NotAFile, Unreadable };

std::mutex g_noticesLock;
std::vector<HiveNotice> g_notices;

void Notice(const QString& path, const QString& keptAs)
{
    const std::lock_guard<std::mutex> hold(g_noticesLock);
    g_notices.push_back({path, keptAs});
}

// The file's bytes, when it is a regular file of at most kMaxHiveFileBytes.
ReadOutcome ReadHiveBytes(const QString& path, std::string& bytes)
{
    switch (ReadBoundedFile(QFile::encodeName(path).toStdString(), kMaxHiveFileBytes, bytes)) {
    case BoundedRead::Read: return ReadOutcome::Read;
    case BoundedRead::Missing: return ReadOutcome::Missing;
    case BoundedRead::NotAFile: return ReadOutcome::NotAFile;
    case BoundedRead::TooLarge: return ReadOutcome::TooLarge;
    case BoundedRead::Unreadable: break;
    }
    return ReadOutcome::Unreadable;
}

ReadOutcome ReadHive(const QString& path, HiveKey& hive)
{
    std::string bytes;
    const ReadOutcome outcome = ReadHiveBytes(path, bytes);
    if (outcome != ReadOutcome::Read)
        return outcome;
    std::optional<HiveKey> read = ReadHiveText(bytes);
    if (!read)
        return ReadOutcome::Damaged;
    hive = std::move(*read);
    return ReadOutcome::Read;
}

std::vector<HiveDamage>& DamageFound()
{
    static std::vector<HiveDamage> found;
    return found;
}

// The path of the one key a text of one key line names (empty when it
// names none).
std::vector<std::string> OnlyKeyPath(const HiveKey& root)
{
    std::vector<std::string> path;
    for (const HiveKey* at = &root; at->SubKeys.size() == 1; at = &at->SubKeys.front())
        path.push_back(at->SubKeys.front().Name);
    return path;
}

// Keeps a damaged file for the user to look at; a name already taken gets a
// number so that no earlier copy is lost. Returns the name it was kept as
// (empty when the rename failed).
QString MoveAside(const QString& path)
{
    const QString base = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

HiveKey SalvageFile(const QString& path, const QString& keptAs)
{
    QFile file(keptAs.isEmpty() ? path : keptAs);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    HiveDamage damage{path, keptAs, 0};
    HiveKey hive = SalvageHiveText(std::string_view(bytes.constData(), size_t(bytes.size())), &damage.Line);
    DamageFound().push_back(std::move(damage));
    return hive;
}

bool HoldsValues(const HiveKey& key)
{
    if (!key.Values.empty())
        return true;
    return std::any_of(key.SubKeys.begin(), key.SubKeys.end(), HoldsValues);
}

QString LockPath(const QString& path)
{
    return path + QStringLiteral(".lock");
}

// Takes the hive's lock, waiting up to kLockTimeoutMs.
bool TakeLock(QLockFile& lock)
{
    lock.setStaleLockTime(kStaleLockMs);
    return lock.tryLock(kLockTimeoutMs);
}

}  // namespace

HiveKey SalvageHiveText(std::string_view text, int* firstBadLine)
{
    HiveKey root;
    std::optional<std::vector<std::string>> current;  // the key of the last key line that read
    std::vector<std::vector<std::string>> headed;
    int bad = 0;
    ForEachHiveLine(text, [&](std::string_view line, int lineNumber) {
        bool read = false;
        if (line.front() == '[') {
            // A key line read on its own; a key named again is the same key,
            // but its second line counts as damage.
            current.reset();
            if (std::optional<HiveKey> one = ReadHiveText(line)) {
                std::vector<std::string> path = OnlyKeyPath(*one);
                if (!path.empty()) {
                    const bool again = std::any_of(headed.begin(), headed.end(), [&](const auto& seen) {
                        return seen.size() == path.size() &&
                               std::equal(seen.begin(), seen.end(), path.begin(), SameRegistryName);
                    });
                    root.FindOrCreate(path);
                    if (!again)
                        headed.push_back(path);
                    current = std::move(path);
                    read = !again;
                }
            }
        } else if (current) {
            // A value line read under a key of its own.
            const std::string probe = "[k]\n" + std::string(line);
            if (std::optional<HiveKey> one = ReadHiveText(probe)) {
                if (one->SubKeys.size() == 1 && one->SubKeys.front().Values.size() == 1) {
                    HiveValue& value = one->SubKeys.front().Values.front();
                    HiveKey* key = root.Find(*current);
                    read = !key->FindValue(value.Name);
                    if (read)
                        key->Values.push_back(std::move(value));
                }
            }
        }
        if (!read && bad == 0)
            bad = lineNumber;
        return true;
    });
    if (firstBadLine)
        *firstBadLine = bad;
    return root;
}

std::vector<HiveDamage> TakeHiveDamage()
{
    std::vector<HiveDamage> found;
    found.swap(DamageFound());
    return found;
}

QString HiveFolder(HiveId hive)
{
    const QString relocated = qEnvironmentVariable("QUORVIX_REGISTRY_DIR");
    if (!relocated.isEmpty())
        return relocated;
    if (hive == HiveId::LocalMachine)
        return QStringLiteral("/etc/quorvix");
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/quorvix");
}

QString HiveFilePath(HiveId hive)
{
    return HiveFolder(hive) +
           (hive == HiveId::CurrentUser ? QStringLiteral("/HKEY_CURRENT_USER.txt") : QStringLiteral("/HKEY_LOCAL_MACHINE.txt"));
}

HiveKey LoadHiveFile(const QString& path)
{
    HiveKey hive;
    const ReadOutcome first = ReadHive(path, hive);
    if (first == ReadOutcome::NotAFile)
        Notice(path, QString());
    if (first != ReadOutcome::Damaged && first != ReadOutcome::TooLarge)
        return hive;
    // Look again under the lock: the file seen may have been replaced in the
    // meantime, and only one program should move it.
    QLockFile lock(LockPath(path));
    if (!TakeLock(lock))
        return HiveKey{};
    hive = HiveKey{};
    const ReadOutcome again = ReadHive(path, hive);
    if (again == ReadOutcome::TooLarge) {
        // Too large to be read at all: kept aside whole, the defaults load.
        const QString keptAs = MoveAside(path);
        if (!keptAs.isEmpty())
            Notice(path, keptAs);
        hive = HiveKey{};
    } else if (again == ReadOutcome::Damaged) {
        const QString keptAs = MoveAside(path);
        hive = SalvageFile(path, keptAs);
        // What could be read takes the damaged file's place (once that is
        // safe aside), so that a later save, which reads the file afresh,
        // keeps it too.
        const std::string text = WriteHiveText(hive);
        QSaveFile file(path);
        if (!keptAs.isEmpty() && file.open(QIODevice::WriteOnly) &&
            file.write(text.data(), qint64(text.size())) == qint64(text.size()))
            file.commit();
    }
    return hive;
}

std::vector<HiveNotice> TakeHiveNotices()
{
    const std::lock_guard<std::mutex> hold(g_noticesLock);
    return std::exchange(g_notices, {});
}

bool HiveWritable(const QString& path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return false;
    return !info.exists() || ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

bool UpdateHiveFile(const QString& path, const std::function<void(HiveKey&)>& change, HiveKey* saved)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QLockFile lock(LockPath(path));
    if (!TakeLock(lock))
        return false;
    HiveKey hive;
    switch (ReadHive(path, hive)) {
    case ReadOutcome::Read:
    case ReadOutcome::Missing: break;
    case ReadOutcome::Damaged:
        // What can be read of it is kept, not only the changes of this save.
        hive = SalvageFile(path, MoveAside(path));
        break;
    case ReadOutcome::TooLarge:
        MoveAside(path);
        hive = HiveKey{};
        break;
    case ReadOutcome::NotAFile:    // a FIFO, device or folder is not ours to replace
    case ReadOutcome::Unreadable: return false;  // replacing it would lose what it holds
    }
    change(hive);
    if (!HoldsValues(hive)) {
        // Nothing left worth a file (settings deleted, an uninstall): the
        // file goes, and its folder too once the lock is gone and nothing
        // else is in it.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return false;
        lock.unlock();
        QDir().rmdir(QFileInfo(path).absolutePath());
        if (saved)
            *saved = std::move(hive);
        return true;
    }
    const std::string text = WriteHiveText(hive);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    if (saved)
        *saved = std::move(hive);
    return true;
}

}  // namespace qx
