// One registry hive in memory (a tree of keys holding typed values) and its
// text form. Names compare without regard to case and keep their spelling;
// value data are byte strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text_lines.h"

namespace qx {

// The value types, numbered as the registry numbers them.
enum class RegType : std::uint8_t { Sz = 1, ExpandSz = 2, Binary = 3, Dword = 4 };

struct HiveValue {
    std::string Name;
    RegType Type = RegType::Sz;
    std::string Data;  // a DWORD holds its 4 bytes, little-endian

    bool operator==(const HiveValue&) const = default;
};

// Keys nested deeper than this make a hive file damaged, and no key is
// created deeper: every walk over a hive stays short.
inline constexpr std::size_t kMaxHiveKeyDepth = 512;

// Positions of names in a list of keys or values, by their case-folded
// spelling, so that a key with 100,000 subkeys or values finds one at once.
// Built when first needed and brought up to date on each lookup; it is no
// part of a key's value, so two keys compare equal whatever their indexes.
struct HiveNameIndex {
    std::unordered_map<std::string, std::size_t> Slots;
    std::size_t Covered = 0;  // entries 0 .. Covered-1 are in Slots
    void Clear()
    {
        Slots.clear();
        Covered = 0;
    }
    bool operator==(const HiveNameIndex&) const { return true; }
};

struct HiveKey {
    std::string Name;
    std::vector<HiveValue> Values;   // in order of creation
    std::vector<HiveKey> SubKeys;    // in order of creation
    mutable HiveNameIndex ValueIndex_;
    mutable HiveNameIndex SubKeyIndex_;

    HiveKey* FindSubKey(std::string_view name);
    const HiveKey* FindSubKey(std::string_view name) const;
    HiveValue* FindValue(std::string_view name);
    const HiveValue* FindValue(std::string_view name) const;

    // The key at `path` below this one (components without separators), or null.
    HiveKey* Find(const std::vector<std::string>& path);
    const HiveKey* Find(const std::vector<std::string>& path) const;
    // The same, creating missing keys with the spelling given.
    HiveKey& FindOrCreate(const std::vector<std::string>& path);
    // Sets a value, replacing one of the same name (its spelling kept).
    void SetValue(std::string_view name, RegType type, std::string data);
    bool RemoveValue(std::string_view name);
    bool RemoveSubKey(std::string_view name);

    bool operator==(const HiveKey&) const = default;
};

// Key and value names: equal when they differ in letter case only.
bool SameRegistryName(std::string_view a, std::string_view b);

// Splits a key path at backslashes; empty components are dropped.
std::vector<std::string> SplitKeyPath(std::string_view path);

// The text form of a hive (see README, "Settings file").
std::string WriteHiveText(const HiveKey& root);
// Reads the text form; nullopt when any line cannot be understood or a key
// lies deeper than kMaxHiveKeyDepth.
std::optional<HiveKey> ReadHiveText(std::string_view text);

// Calls onLine(line, number) for each line of the text form that holds
// something: without its line end ("\n", or "\r\n" as a Windows editor
// saves it), numbered from 1 among all lines; blank lines and comments
// (";") are passed over. Stops at the first call that returns false, and
// returns false then.
template <typename OnLine>
bool ForEachHiveLine(std::string_view text, OnLine&& onLine)
{
    int number = 0;
    return ForEachLine(text, [&](std::string_view line) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';')
            return true;
        return static_cast<bool>(onLine(line, number));
    });
}

}  // namespace qx
