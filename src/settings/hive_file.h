// Where the hive files live and how they are read and replaced. Every save
// holds the hive's lock file, reads the file afresh, applies its changes and
// replaces the file atomically, so two programs saving at once leave one
// complete file and a program killed during a save leaves the previous one.
#pragma once

#include "platform/tr_text.h"

#include <QString>
#include <functional>
#include <string_view>
#include <vector>

#include "settings/hive.h"

namespace qx {

enum class HiveId { CurrentUser, LocalMachine };

// The folder of a hive: $QUORVIX_REGISTRY_DIR when set (for both hives),
// otherwise $XDG_CONFIG_HOME/quorvix (default ~/.config/quorvix) for the
// user and /etc/quorvix for the machine.
QString HiveFolder(HiveId hive);
// The hive's file in that folder: HKEY_CURRENT_USER.txt or HKEY_LOCAL_MACHINE.txt.
QString HiveFilePath(HiveId hive);

// A hive file is read only when it is a regular file (a link to one counts)
// of at most this size; it is opened without blocking, so a FIFO or device
// in its place never stops the program.
inline constexpr qint64 kMaxHiveFileBytes = 64 * 1024 * 1024;

inline constexpr const char* kFmtSettingsTooLarge = QX_TRANSLATE_NOOP("Quorvix",
    "The settings file\r\n\"%s\"\r\nis larger than 64 MiB. It has been kept as\r\n\"%s\"\r\n"
    "and Quorvix starts with its default settings.");
inline constexpr const char* kFmtSettingsNotAFile = QX_TRANSLATE_NOOP("Quorvix",
    "The settings file\r\n\"%s\"\r\nis not a regular file. It has been left as it is, and Quorvix starts "
    "with its default settings.");

// Reads a hive file. A missing file is an empty hive. A file that cannot be
// read as a hive is renamed to "<name>.damaged-<yyyyMMdd-HHmmss>" (never
// over another file); what can still be read of it (see SalvageHiveText)
// is the hive, and the damage is reported through TakeHiveDamage. One over
// kMaxHiveFileBytes is renamed the same way and counts as empty; anything
// that is not a regular file is left alone and counts as empty.
HiveKey LoadHiveFile(const QString& path);

// Reads as much of a damaged hive text as can be read: every key line and
// value line that reads on its own, a value under the last key line that
// read; lines that do not read are passed over, and so are the values after
// a key line that does not. A key named twice is one key; of a value named
// twice in a key the first is kept. `firstBadLine` (1-based) receives the
// first line passed over, 0 when there was none.
HiveKey SalvageHiveText(std::string_view text, int* firstBadLine = nullptr);

// A damaged hive file found by LoadHiveFile: where it was, where it was kept
// aside and the first line that could not be read.
struct HiveDamage {
    QString File;
    QString KeptAs;
    int Line = 0;
};
// The damage found since the last call, each once.
std::vector<HiveDamage> TakeHiveDamage();

// What loading had to put aside or leave alone for its size or kind, to be
// said to the user once: the path, and the name it was kept under (empty
// when it was left where it is).
struct HiveNotice {
    QString Path;
    QString KeptAs;
};
std::vector<HiveNotice> TakeHiveNotices();

// Whether the hive's folder exists or can be made and the file in it can
// be replaced.
bool HiveWritable(const QString& path);

// Under the hive's lock: reads the current file, lets `change` edit it and
// writes the result; a hive left without any value is no file at all (the
// file is removed, and its folder when that is left empty). On success
// `saved` receives the new content. Returns false (the file untouched) when
// the lock, the folder or the write fails.
bool UpdateHiveFile(const QString& path, const std::function<void(HiveKey&)>& change, HiveKey* saved = nullptr);

}  // namespace qx
