/*
 * Converts a tree of keys and values to and from a line-based text. WriteHiveText writes a header
 * and then, for each key, a [key] line with its backslash-joined path followed by one
 * "name"=type:data line per value. ReadHiveText rebuilds the tree and returns nothing at all when
 * any line is malformed. Quoted text uses backslash escapes and key names use %-hex escapes, so
 * any byte survives the round trip. HiveKey lookups compare names by locale case folding through a
 * per-key index that grows lazily; removals clear the index, and a lookup rebuilds it when the
 * list has shrunk or a name has changed.
 */
#include "settings/hive.h"

#include <unordered_set>

#include "platform/hex_digit.h"
#include "search/match_lower.h"

namespace qx {

namespace {

constexpr std::string_view kHeader =
    "; Quorvix registry hive: one [key] line per key, then its values as \"name\"=type:data.\n"
    "; Types: sz and expand_sz (quoted text), dword (8 hex digits), hex (bytes).\n";

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHexByte(std::string& out, unsigned char byte)
{
    // The high nibble comes first: 0x3a gives "3a".
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 15];
}

// Two hex digits at `text[pos]`, or -1.
int HexByteAt(std::string_view text, size_t pos)
{
    // Fewer than two bytes left gives -1, as does either digit not being hex; "7f" gives 127.
    if (pos + 2 > text.size())
        return -1;
    const int hi = HexValue(text[pos]);
    const int lo = HexValue(text[pos + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

bool IsControlByte(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

// A quoted text: backslash escapes for the quote, the backslash and control
// bytes; every other byte (also multibyte characters) as it is.
void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // The named escapes are tested before the general control-byte case; another control byte,
        // such as 0x01, becomes "\x01", and bytes from 0x80 up are copied unchanged.
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (IsControlByte(c)) {
                out += "\\x";
                AppendHexByte(out, c);
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// Reads a quoted text starting at `pos`; leaves `pos` after the closing quote.
std::optional<std::string> ReadQuoted(std::string_view line, size_t& pos)
{
    if (pos >= line.size() || line[pos] != '"')
        return std::nullopt;
    std::string text;
    // A raw control byte inside the quotes is refused, since AppendQuoted always escapes them; a
    // text without a closing quote falls out of the loop and fails.
    for (++pos; pos < line.size(); ++pos) {
        const char ch = line[pos];
        if (ch == '"') {
            ++pos;
            return text;
        }
        if (IsControlByte(static_cast<unsigned char>(ch)))
            return std::nullopt;
        if (ch != '\\') {
            text += ch;
            continue;
        }
        if (++pos >= line.size())
            return std::nullopt;
        switch (line[pos]) {
        case '"': text += '"'; break;
        case '\\': text += '\\'; break;
        case 'r': text += '\r'; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'x': {
            const int byte = HexByteAt(line, pos + 1);
            if (byte < 0)
                return std::nullopt;
            text += static_cast<char>(byte);
            // Skips the two digits; the loop's ++pos then steps past the last of them, so "\x1b"
            // yields byte 27.
            pos += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

// A key name in a [key] line: '%' escapes for the bytes that would end the
// line or the path, '%' itself and control bytes.
void AppendKeyName(std::string& out, std::string_view name)
{
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Escaping the backslash keeps a name that contains one from being split into two levels
        // when read back: "a\b" is written as "a%5cb".
        if (IsControlByte(c) || ch == '%' || ch == ']' || ch == '\\') {
            out += '%';
            AppendHexByte(out, c);
        } else {
            out += ch;
        }
    }
}

std::optional<std::vector<std::string>> ReadKeyPath(std::string_view inner)
{
    std::vector<std::string> path;
    // "[]" stands for the root itself, which WriteHiveText only emits when the root holds values.
    if (inner.empty())
        return path;  // the root itself
    std::string name;
    for (size_t i = 0; i <= inner.size(); ++i) {
        if (i == inner.size() || inner[i] == '\\') {
            // An empty name, from a leading, doubled or trailing backslash, is refused; the loop
            // runs to i == size so the last name is flushed too.
            if (name.empty())
                return std::nullopt;
            path.push_back(std::move(name));
            name.clear();
            continue;
        }
        const char ch = inner[i];
        if (ch == ']' || IsControlByte(static_cast<unsigned char>(ch)))
            return std::nullopt;
        if (ch == '%') {
            const int byte = HexByteAt(inner, i + 1);
            if (byte < 0)
                return std::nullopt;
            name += static_cast<char>(byte);
            // Together with the loop's ++i, this moves past both hex digits.
            i += 2;
        } else {
            name += ch;
        }
    }
    return path;
}

const char* TypeWord(RegType type)
{
    switch (type) {
    case RegType::Sz: return "sz";
    case RegType::ExpandSz: return "expand_sz";
    case RegType::Dword: return "dword";
    case RegType::Binary: return "hex";
    }
    // Reached only by a value outside the four enumerators.
    return "hex";
}

void AppendValue(std::string& out, const HiveValue& value)
{
    AppendQuoted(out, value.Name);
    out += '=';
    // A DWORD that does not hold exactly four bytes cannot be written as
    // one; it keeps its bytes as binary data.
    const bool dword = value.Type == RegType::Dword && value.Data.size() == 4;
    // A three-byte DWORD is therefore written as "hex:01,02,03" and reads back as Binary.
    out += dword || value.Type != RegType::Dword ? TypeWord(value.Type) : "hex";
    out += ':';
    switch (value.Type) {
    case RegType::Sz:
    case RegType::ExpandSz: AppendQuoted(out, value.Data); break;
    case RegType::Dword:
        if (dword) {
            // Data is kept least significant byte first and written most significant first: the
            // bytes 78 56 34 12 become "12345678".
            for (int i = 3; i >= 0; --i)
                AppendHexByte(out, static_cast<unsigned char>(value.Data[i]));
            break;
        }
        [[fallthrough]];
    case RegType::Binary:
        // Empty binary data is written as a bare "hex:", which ReadValueLine reads back as empty
        // data.
        for (size_t i = 0; i < value.Data.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendHexByte(out, static_cast<unsigned char>(value.Data[i]));
        }
        break;
    }
    out += '\n';
}

// One [key] line and the key's values.
void AppendKeyBlock(std::string& out, const HiveKey& key, const std::string& path)
{
    out += '\n';
    out += '[';
    out += path;
    out += "]\n";
    for (const HiveValue& value : key.Values)
        AppendValue(out, value);
}

// Keys in depth-first order, each before its subkeys. Walked with a stack
// of its own rather than by recursion, so no tree can exhaust the stack.
void AppendKeys(std::string& out, const HiveKey& root)
{
    struct Level {
        const HiveKey* Key;
        std::size_t Next;       // the subkey to write next
        std::size_t PathMark;   // the path's length at this key
    };
    std::string path;
    if (!root.Values.empty())
        AppendKeyBlock(out, root, path);
    // The root's path mark is 0; a stack deeper than one means the parent is not the root, so only
    // deeper names get a separating backslash. Root, A, B gives "[A]" and then "[A\B]".
    std::vector<Level> stack{{&root, 0, 0}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.Next == level.Key->SubKeys.size()) {
            path.resize(level.PathMark);
            stack.pop_back();
            continue;
        }
        const HiveKey& sub = level.Key->SubKeys[level.Next++];
        // Cut back to the parent's length because the previous sibling's name is still appended.
        path.resize(level.PathMark);
        if (stack.size() > 1)
            path += '\\';
        AppendKeyName(path, sub.Name);
        // Every subkey gets its [key] line even without values, so empty keys survive a round
        // trip.
        AppendKeyBlock(out, sub, path);
        stack.push_back({&sub, 0, path.size()});
    }
}

std::optional<HiveValue> ReadValueLine(std::string_view line)
{
    size_t pos = 0;
    std::optional<std::string> name = ReadQuoted(line, pos);
    if (!name || pos >= line.size() || line[pos] != '=')
        return std::nullopt;
    // The name is read as quoted text first, so a ':' inside the name does not end the type word.
    const size_t colon = line.find(':', pos + 1);
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view word = line.substr(pos + 1, colon - pos - 1);
    HiveValue value;
    value.Name = std::move(*name);
    pos = colon + 1;
    if (word == "sz" || word == "expand_sz") {
        value.Type = word == "sz" ? RegType::Sz : RegType::ExpandSz;
        std::optional<std::string> data = ReadQuoted(line, pos);
        // Anything after the closing quote of the data makes the line invalid.
        if (!data || pos != line.size())
            return std::nullopt;
        value.Data = std::move(*data);
    } else if (word == "dword") {
        // Exactly eight bytes must follow the colon; `pos` never exceeds the line length here
        // because the colon lies inside the line.
        if (line.size() - pos != 8)
            return std::nullopt;
        value.Type = RegType::Dword;
        value.Data.resize(4);
        for (int i = 0; i < 4; ++i) {
            const int byte = HexByteAt(line, pos + 2 * i);
            if (byte < 0)
                return std::nullopt;
            // The first pair is the most significant byte, which mirrors AppendValue.
            value.Data[3 - i] = static_cast<char>(byte);
        }
    } else if (word == "hex") {
        value.Type = RegType::Binary;
        while (pos < line.size()) {
            // Bytes are separated by single commas, so a trailing comma fails at the next
            // HexByteAt.
            if (!value.Data.empty()) {
                if (line[pos] != ',')
                    return std::nullopt;
                ++pos;
            }
            const int byte = HexByteAt(line, pos);
            if (byte < 0)
                return std::nullopt;
            value.Data += static_cast<char>(byte);
            pos += 2;
        }
    } else {
        return std::nullopt;
    }
    return value;
}

}  // namespace

namespace {

std::string FoldedName(std::string_view name)
{
    // One lower-caser is shared by all calls and built on the first.
    static const LocaleLowerCaser lower;
    return lower(name);
}

// The position of `name` in `list` (keys or values), through `index`; the
// first of several spellings that fold alike, as a search from the front
// would find.
template <typename Entry>
Entry* FindByName(std::vector<Entry>& list, HiveNameIndex& index, std::string_view name)
{
    // Covered counts the leading entries already in the index; entries appended since then are
    // added here, so push_back needs no index upkeep.
    if (index.Covered > list.size())
        index.Clear();  // entries were taken away behind the index's back
    for (; index.Covered < list.size(); ++index.Covered)
        index.Slots.emplace(FoldedName(list[index.Covered].Name), index.Covered);
    const auto it = index.Slots.find(FoldedName(name));
    if (it == index.Slots.end())
        return nullptr;
    Entry& entry = list[it->second];
    // The slot may point at an entry renamed in place, so the name found there is checked again
    // before it is returned.
    if (SameRegistryName(entry.Name, name))
        return &entry;
    // A name changed in place: look the slow way and start the index afresh.
    index.Clear();
    for (Entry& e : list)
        if (SameRegistryName(e.Name, name))
            return &e;
    return nullptr;
}

}  // namespace

bool SameRegistryName(std::string_view a, std::string_view b)
{
    // Identical bytes match without folding either name.
    if (a.size() == b.size() && a == b)
        return true;
    return FoldedName(a) == FoldedName(b);
}

HiveKey* HiveKey::FindSubKey(std::string_view name)
{
    return FindByName(SubKeys, SubKeyIndex_, name);
}

const HiveKey* HiveKey::FindSubKey(std::string_view name) const
{
    // Goes through the non-const lookup so the cached index is reused, although this updates the
    // index of a const key.
    return const_cast<HiveKey*>(this)->FindSubKey(name);
}

HiveValue* HiveKey::FindValue(std::string_view name)
{
    return FindByName(Values, ValueIndex_, name);
}

const HiveValue* HiveKey::FindValue(std::string_view name) const
{
    return const_cast<HiveKey*>(this)->FindValue(name);
}

HiveKey* HiveKey::Find(const std::vector<std::string>& path)
{
    HiveKey* key = this;
    for (const std::string& name : path) {
        key = key->FindSubKey(name);
        if (!key)
            return nullptr;
    }
    return key;
}

const HiveKey* HiveKey::Find(const std::vector<std::string>& path) const
{
    return const_cast<HiveKey*>(this)->Find(path);
}

HiveKey& HiveKey::FindOrCreate(const std::vector<std::string>& path)
{
    HiveKey* key = this;
    for (const std::string& name : path) {
        HiveKey* sub = key->FindSubKey(name);
        if (!sub) {
            // The new key keeps the spelling of the path; push_back may move the existing subkeys,
            // so pointers into SubKeys taken earlier are no longer valid.
            key->SubKeys.push_back(HiveKey{name, {}, {}, {}, {}});
            sub = &key->SubKeys.back();
        }
        key = sub;
    }
    return *key;
}

void HiveKey::SetValue(std::string_view name, RegType type, std::string data)
{
    // An existing value keeps its stored name spelling; only its type and data are replaced.
    if (HiveValue* value = FindValue(name)) {
        value->Type = type;
        value->Data = std::move(data);
        return;
    }
    Values.push_back(HiveValue{std::string(name), type, std::move(data)});
}

bool HiveKey::RemoveValue(std::string_view name)
{
    const HiveValue* value = FindValue(name);
    if (!value)
        return false;
    // Erasing shifts the entries that follow, which makes the index's stored positions wrong, so
    // it is cleared.
    Values.erase(Values.begin() + (value - Values.data()));
    ValueIndex_.Clear();
    return true;
}

bool HiveKey::RemoveSubKey(std::string_view name)
{
    const HiveKey* key = FindSubKey(name);
    if (!key)
        return false;
    SubKeys.erase(SubKeys.begin() + (key - SubKeys.data()));
    SubKeyIndex_.Clear();
    return true;
}

std::vector<std::string> SplitKeyPath(std::string_view path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts are dropped, so "\a\\b\" gives {"a", "b"} and "" gives no parts, unlike the
    // strict ReadKeyPath.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string WriteHiveText(const HiveKey& root)
{
    std::string out(kHeader);
    AppendKeys(out, root);
    return out;
}

std::optional<HiveKey> ReadHiveText(std::string_view text)
{
    HiveKey root;
    // The key of the last [key] line: its values follow it. Keys are only
    // added at a [key] line, which sets this afresh.
    HiveKey* current = nullptr;
    // Each key has one [key] line; a second one for the same key is a
    // damaged file, not a merge.
    std::unordered_set<std::string> headed;
    const LocaleLowerCaser lower;
    const bool read = ForEachHiveLine(text, [&](std::string_view line, int) {
        if (line.front() == '[') {
            if (line.back() != ']')
                return false;
            std::optional<std::vector<std::string>> path = ReadKeyPath(line.substr(1, line.size() - 2));
            // Deeper paths than kMaxHiveKeyDepth make the whole text invalid.
            if (!path || path->size() > kMaxHiveKeyDepth)
                return false;
            std::string folded;
            for (const std::string& name : *path) {
                const std::string folding = lower(name);
                // The length prefixes keep paths apart that join alike: {"ab","c"} gives "2:ab1:c"
                // and {"a","bc"} gives "1:a2:bc". Folding makes "[A]" after "[a]" a duplicate.
                folded += std::to_string(folding.size()) + ':' + folding;
            }
            if (!headed.insert(folded).second)
                return false;
            // A key already created as a parent, such as "a" after "[a\b]", may still get its own
            // line once and gathers the values that follow it. `current` is set afresh on every
            // [key] line, so a pointer that a later FindOrCreate could leave dangling is never
            // used.
            current = &root.FindOrCreate(*path);
            return true;
        }
        std::optional<HiveValue> value = ReadValueLine(line);
        // A value before any [key] line, or a name the key already holds in any case spelling,
        // makes the text invalid.
        if (!current || !value || current->FindValue(value->Name))
            return false;
        current->Values.push_back(std::move(*value));
        return true;
    });
    // A failing line leaves no partial tree: the caller gets nothing.
    if (!read)
        return std::nullopt;
    return root;
}

}  // namespace qx
