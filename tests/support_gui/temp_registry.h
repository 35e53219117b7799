// Points both registry hives at a fresh temporary folder for one test and
// back at the previous folder afterwards.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <string>

namespace qx::test {

class TempRegistry {
public:
    TempRegistry() : previous_(qgetenv("QUORVIX_REGISTRY_DIR"))
    {
        qputenv("QUORVIX_REGISTRY_DIR", QFile::encodeName(dir_.path()));
    }
    ~TempRegistry() { qputenv("QUORVIX_REGISTRY_DIR", previous_); }
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    QString Folder() const { return dir_.path(); }
    QString UserHive() const { return dir_.path() + QStringLiteral("/HKEY_CURRENT_USER.txt"); }
    QString MachineHive() const { return dir_.path() + QStringLiteral("/HKEY_LOCAL_MACHINE.txt"); }

    // The bytes of a hive file ("" when it does not exist).
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Put(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

}  // namespace qx::test
