// The program's registry: keys and typed values in two hives, the current
// user's and the machine's, each kept in a text file (see hive_file.h).
//
// Works like the registry class the program was written against: one open
// key at a time, paths relative to it or absolute with a leading backslash,
// reads that throw RegistryError for a missing value or a wrong type.
// Changes are kept in the object and saved when the key is closed, the root
// key is switched or the object goes; the save re-applies them to the file
// as it is then, so changes of another program in between are not lost.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "settings/hive.h"
#include "settings/hive_file.h"
#include "platform/tr_text.h"

namespace qx {

using HKEY = HiveId;
inline constexpr HKEY HKEY_CURRENT_USER = HiveId::CurrentUser;
inline constexpr HKEY HKEY_LOCAL_MACHINE = HiveId::LocalMachine;

inline constexpr const char* kFmtRegGetDataFailed = QX_TRANSLATE_NOOP("Quorvix", "无法获得 '%s' 数据");
inline constexpr const char* kFmtRegInvalidType = QX_TRANSLATE_NOOP("Quorvix", "无效的数据类型 '%s'");

// A read of a missing value or of a value of the wrong type. what() is the
// message the user sees (without the closing full stop, see ErrorReportText).
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of an error box for an error message: a full stop is added when
// the text ends in a character that sorts after it.
std::string ErrorReportText(std::string_view message);

class TRegistry {
public:
    TRegistry();
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey() const { return root_; }
    // Closes the open key (saving changes) and switches the hive.
    void SetRootKey(HKEY root);

    // Opens `key` relative to the open key, or from the root when it starts
    // with a backslash. With `canCreate` missing keys are created; that
    // fails when the hive cannot be written. On failure the open key stays.
    bool OpenKey(std::string_view key, bool canCreate);
    // Saves the changes made so far and closes the key; reads and writes then
    // go to the root.
    void CloseKey();
    // The open key's path from the root, without a leading backslash.
    std::string CurrentPath() const;

    bool KeyExists(std::string_view key);
    bool ValueExists(std::string_view name);
    std::optional<RegType> GetDataType(std::string_view name);
    bool HasSubKeys();

    bool ReadBool(std::string_view name);              // a DWORD other than 0
    std::int32_t ReadInteger(std::string_view name);   // a DWORD
    std::string ReadString(std::string_view name);     // REG_SZ or REG_EXPAND_SZ; missing reads ""
    std::string ReadBinaryData(std::string_view name); // REG_BINARY

    void WriteBool(std::string_view name, bool value);  // DWORD 1 or 0
    void WriteInteger(std::string_view name, std::int32_t value);
    void WriteString(std::string_view name, std::string_view value);
    void WriteExpandString(std::string_view name, std::string_view value);
    void WriteBinaryData(std::string_view name, std::string_view bytes);

    bool DeleteValue(std::string_view name);
    // Deletes a key with everything below it.
    bool DeleteKey(std::string_view key);

    // Saves the changes made so far; false when the hive file could not be
    // written (the changes are then dropped, the file keeps what it had).
    bool Flush();

private:
    struct Change {
        enum Kind { CreateKey, SetValue, RemoveValue, RemoveKey } What;
        std::vector<std::string> Path;
        std::string Name;
        RegType Type = RegType::Sz;
        std::string Data;
    };
    struct HiveState {
        std::optional<HiveKey> View;  // the file as read, with this object's changes
        std::vector<Change> Pending;
    };

    HiveState& State();
    HiveKey& View();
    std::vector<std::string> Resolve(std::string_view key) const;
    const HiveValue* FindValue(std::string_view name);
    const HiveValue& ValueOfType(std::string_view name, RegType a, RegType b);
    void Write(std::string_view name, RegType type, std::string data);
    static void Apply(HiveKey& hive, const Change& change);

    HKEY root_ = HKEY_CURRENT_USER;
    std::vector<std::string> current_;  // the open key, spelled as stored
    std::array<HiveState, 2> hives_;
};

}  // namespace qx
