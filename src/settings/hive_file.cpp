#include "settings/hive_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <unistd.h>

namespace qx {

namespace {

// Long enough for a slow disk, short enough that a stuck lock never keeps
// the window from closing for long.
constexpr int kLockTimeoutMs = 5000;

enum class ReadOutcome { Read, Missing, Damaged, Unreadable };

ReadOutcome ReadHive(const QString& path, HiveKey& hive)
{
    QFile file(path);
    if (!file.exists())
        return ReadOutcome::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadOutcome::Unreadable;
    const QByteArray bytes = file.readAll();
    std::optional<HiveKey> read = ReadHiveText(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!read)
        return ReadOutcome::Damaged;
    hive = std::move(*read);
    return ReadOutcome::Read;
}

// Keeps a damaged file for the user to look at; a name already taken gets a
// number so that no earlier copy is lost.
void MoveAside(const QString& path)
{
    const QString base = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    QFile::rename(path, target);
}

QString LockPath(const QString& path)
{
    return path + QStringLiteral(".lock");
}

}  // namespace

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
    if (ReadHive(path, hive) != ReadOutcome::Damaged)
        return hive;
    // Look again under the lock: the file seen may have been replaced in the
    // meantime, and only one program should move it.
    QLockFile lock(LockPath(path));
    if (!lock.tryLock(kLockTimeoutMs))
        return HiveKey{};
    hive = HiveKey{};
    if (ReadHive(path, hive) == ReadOutcome::Damaged) {
        MoveAside(path);
        hive = HiveKey{};
    }
    return hive;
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
    if (!lock.tryLock(kLockTimeoutMs))
        return false;
    HiveKey hive;
    switch (ReadHive(path, hive)) {
    case ReadOutcome::Read:
    case ReadOutcome::Missing: break;
    case ReadOutcome::Damaged:
        MoveAside(path);
        hive = HiveKey{};
        break;
    case ReadOutcome::Unreadable: return false;  // replacing it would lose what it holds
    }
    change(hive);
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
