/*
 * Gives registry-style access to the two hive files through an in-memory view per hive, which is
 * loaded on first use, together with a queue of pending changes. Each write applies its change to
 * the view at once and also queues it. Flush replays the queue onto the file as read afresh under
 * its lock, so edits another program saved in between survive, and then takes the saved result as
 * the new view. CloseKey, SetRootKey and the destructor all flush. Key paths are relative to the
 * open key unless they begin with a backslash.
 */
#include "settings/registry.h"

#include <cstring>

namespace qx {

namespace {

// Puts `name` in place of the first "%s" in the translated format.
std::string WithName(const char* format, std::string_view name)
{
    std::string text(format);
    const size_t at = text.find("%s");
    text.replace(at, 2, name);
    return text;
}

// Little-endian: 0x01020304 becomes the bytes 04 03 02 01, and -1 becomes four 0xff bytes.
std::string DwordBytes(std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((u >> (8 * i)) & 0xff);
    return bytes;
}

// Data shorter than 4 bytes reads with its missing high bytes as zero, so "\x05" gives 5; bytes
// past the fourth are ignored.
std::int32_t DwordOf(const std::string& bytes)
{
    std::uint32_t u = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
        u |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<std::int32_t>(u);
}

}  // namespace

// A full stop is added only when the last byte is above '.'; "Failed" becomes "Failed.", while
// text ending in "." or "!" stays as it is.
std::string ErrorReportText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

TRegistry::TRegistry() = default;

// Flushes both hives, since Flush only works on the hive root_ selects.
TRegistry::~TRegistry()
{
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        root_ = hive;
        Flush();
    }
}

void TRegistry::SetRootKey(HKEY root)
{
    // Pending changes belong to the old root's slot, so they are flushed before root_ changes
    // which slot State() returns.
    CloseKey();
    root_ = root;
}

TRegistry::HiveState& TRegistry::State()
{
    // Any root other than HKEY_CURRENT_USER uses the second slot.
    return hives_[root_ == HKEY_CURRENT_USER ? 0 : 1];
}

HiveKey& TRegistry::View()
{
    HiveState& state = State();
    // The file is read once per hive; after that only Flush replaces the view.
    if (!state.View)
        state.View = LoadHiveFile(HiveFilePath(root_));
    return *state.View;
}

// With current_ ["Software","Q"], "Sub\\X" gives ["Software","Q","Sub","X"], "\\Software" gives
// ["Software"], and "" gives the open key itself.
std::vector<std::string> TRegistry::Resolve(std::string_view key) const
{
    std::vector<std::string> path;
    if (key.empty() || key.front() != '\\')
        path = current_;
    for (std::string& part : SplitKeyPath(key))
        path.push_back(std::move(part));
    return path;
}

bool TRegistry::OpenKey(std::string_view key, bool canCreate)
{
    std::vector<std::string> path = Resolve(key);
    if (path.size() > kMaxHiveKeyDepth)
        return false;  // such a key could not be read back
    HiveKey& view = View();
    if (!canCreate) {
        if (!view.Find(path))
            return false;
    } else {
        // Checked before creating anything, so a key in a hive that cannot be saved fails now
        // rather than at Flush.
        if (!HiveWritable(HiveFilePath(root_)))
            return false;
        if (!view.Find(path)) {
            Change change{Change::CreateKey, path, {}, {}, {}};
            Apply(view, change);
            // Queued so that Flush also creates the key in the file, even when it holds no values.
            State().Pending.push_back(std::move(change));
        }
    }
    // Keep the spelling the keys have in the hive.
    current_.clear();
    // Every step finds a key, because the path was either found or has just been created.
    HiveKey* at = &view;
    for (const std::string& name : path) {
        at = at->FindSubKey(name);
        current_.push_back(at->Name);
    }
    return true;
}

void TRegistry::CloseKey()
{
    Flush();
    current_.clear();
}

std::string TRegistry::CurrentPath() const
{
    std::string path;
    for (const std::string& name : current_) {
        if (!path.empty())
            path += '\\';
        path += name;
    }
    return path;
}

bool TRegistry::KeyExists(std::string_view key)
{
    return View().Find(Resolve(key)) != nullptr;
}

const HiveValue* TRegistry::FindValue(std::string_view name)
{
    // The open key may have been deleted since it was opened; then no value is found.
    const HiveKey* key = View().Find(current_);
    return key ? key->FindValue(name) : nullptr;
}

bool TRegistry::ValueExists(std::string_view name)
{
    return FindValue(name) != nullptr;
}

std::optional<RegType> TRegistry::GetDataType(std::string_view name)
{
    const HiveValue* value = FindValue(name);
    return value ? std::optional<RegType>(value->Type) : std::nullopt;
}

bool TRegistry::HasSubKeys()
{
    const HiveKey* key = View().Find(current_);
    return key && !key->SubKeys.empty();
}

// A missing value or a value of neither type `a` nor `b` throws RegistryError with the translated
// message.
const HiveValue& TRegistry::ValueOfType(std::string_view name, RegType a, RegType b)
{
    const HiveValue* value = FindValue(name);
    if (!value)
        throw RegistryError(WithName(Tr("Quorvix", kFmtRegGetDataFailed), name));
    if (value->Type != a && value->Type != b)
        throw RegistryError(WithName(Tr("Quorvix", kFmtRegInvalidType), name));
    return *value;
}

bool TRegistry::ReadBool(std::string_view name)
{
    return ReadInteger(name) != 0;
}

std::int32_t TRegistry::ReadInteger(std::string_view name)
{
    const HiveValue& value = ValueOfType(name, RegType::Dword, RegType::Dword);
    return DwordOf(value.Data);
}

std::string TRegistry::ReadString(std::string_view name)
{
    // Unlike ReadInteger and ReadBinaryData, a missing value gives an empty string instead of
    // throwing.
    if (!FindValue(name))
        return {};
    return ValueOfType(name, RegType::Sz, RegType::ExpandSz).Data;
}

std::string TRegistry::ReadBinaryData(std::string_view name)
{
    return ValueOfType(name, RegType::Binary, RegType::Binary).Data;
}

void TRegistry::Write(std::string_view name, RegType type, std::string data)
{
    // Applying SetValue goes through FindOrCreate, so writing under a deleted open key creates
    // that key again.
    Change change{Change::SetValue, current_, std::string(name), type, std::move(data)};
    Apply(View(), change);
    State().Pending.push_back(std::move(change));
}

void TRegistry::WriteBool(std::string_view name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteInteger(std::string_view name, std::int32_t value)
{
    Write(name, RegType::Dword, DwordBytes(value));
}

void TRegistry::WriteString(std::string_view name, std::string_view value)
{
    Write(name, RegType::Sz, std::string(value));
}

void TRegistry::WriteExpandString(std::string_view name, std::string_view value)
{
    Write(name, RegType::ExpandSz, std::string(value));
}

void TRegistry::WriteBinaryData(std::string_view name, std::string_view bytes)
{
    Write(name, RegType::Binary, std::string(bytes));
}

bool TRegistry::DeleteValue(std::string_view name)
{
    if (!ValueExists(name))
        return false;
    Change change{Change::RemoveValue, current_, std::string(name), {}, {}};
    Apply(View(), change);
    State().Pending.push_back(std::move(change));
    return true;
}

bool TRegistry::DeleteKey(std::string_view key)
{
    std::vector<std::string> path = Resolve(key);
    if (path.empty() || !View().Find(path))
        return false;  // the root itself is never deleted
    Change change{Change::RemoveKey, std::move(path), {}, {}, {}};
    Apply(View(), change);
    State().Pending.push_back(std::move(change));
    return true;
}

// Runs both on the view and, during Flush, on the freshly read file, so a change must also make
// sense there: SetValue creates missing keys, and removing something already absent does nothing.
void TRegistry::Apply(HiveKey& hive, const Change& change)
{
    switch (change.What) {
    case Change::CreateKey: hive.FindOrCreate(change.Path); break;
    case Change::SetValue: hive.FindOrCreate(change.Path).SetValue(change.Name, change.Type, change.Data); break;
    case Change::RemoveValue:
        if (HiveKey* key = hive.Find(change.Path))
            key->RemoveValue(change.Name);
        break;
    case Change::RemoveKey: {
        // The path is never empty here, because DeleteKey refuses the root, so end() - 1 is valid.
        std::vector<std::string> parent(change.Path.begin(), change.Path.end() - 1);
        if (HiveKey* key = hive.Find(parent))
            key->RemoveSubKey(change.Path.back());
        break;
    }
    }
}

bool TRegistry::Flush()
{
    HiveState& state = State();
    if (state.Pending.empty())
        return true;
    // The queue is moved out and cleared before saving, so changes made during the save start a
    // new queue.
    std::vector<Change> pending = std::move(state.Pending);
    state.Pending.clear();
    HiveKey saved;
    const bool ok = UpdateHiveFile(
        HiveFilePath(root_),
        [&pending](HiveKey& hive) {
            for (const Change& change : pending)
                Apply(hive, change);
        },
        &saved);
    // On success the view becomes the file as saved, including other programs' edits; on failure
    // the view keeps the local changes.
    if (ok)
        state.View = std::move(saved);
    return ok;
}

}  // namespace qx
