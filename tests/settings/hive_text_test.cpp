#include "settings/hive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

namespace qx {
namespace {

HiveKey SettingsHive()
{
    HiveKey root;
    HiveKey& key = root.FindOrCreate({"Software", "Plenarch", "Quorvix"});
    key.SetValue("Folders", RegType::Sz, "/home/me/照片/\r\n/srv/\"shared\"\\x=1\r\n");
    key.SetValue("FoldersRecursively", RegType::Sz, "10");
    key.SetValue("NamesIdentical", RegType::Dword, std::string("\x01\0\0\0", 4));
    key.SetValue("LeaveOutSizeLimit", RegType::Dword, std::string("\x00\x04\0\0", 4));
    key.SetValue("Empty", RegType::Sz, "");
    key.SetValue("Path", RegType::ExpandSz, "$HOME\t\x01\x7f");
    key.SetValue("Blob", RegType::Binary, std::string("\0\xff\x10", 3));
    return root;
}

TEST(HiveText, WritesOneReadableLinePerKeyAndValue)
{
    EXPECT_EQ(WriteHiveText(SettingsHive()),
              "; Quorvix registry hive: one [key] line per key, then its values as \"name\"=type:data.\n"
              "; Types: sz and expand_sz (quoted text), dword (8 hex digits), hex (bytes).\n"
              "\n[Software]\n"
              "\n[Software\\Plenarch]\n"
              "\n[Software\\Plenarch\\Quorvix]\n"
              "\"Folders\"=sz:\"/home/me/照片/\\r\\n/srv/\\\"shared\\\"\\\\x=1\\r\\n\"\n"
              "\"FoldersRecursively\"=sz:\"10\"\n"
              "\"NamesIdentical\"=dword:00000001\n"
              "\"LeaveOutSizeLimit\"=dword:00000400\n"
              "\"Empty\"=sz:\"\"\n"
              "\"Path\"=expand_sz:\"$HOME\\t\\x01\\x7f\"\n"
              "\"Blob\"=hex:00,ff,10\n");
}

TEST(HiveText, ReadsBackByteForByte)
{
    const HiveKey hive = SettingsHive();
    const std::optional<HiveKey> read = ReadHiveText(WriteHiveText(hive));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, hive);
}

TEST(HiveText, AcceptsCommentsBlankLinesAndWindowsLineEnds)
{
    const std::optional<HiveKey> read =
        ReadHiveText("; note\r\n\r\n[A\\B%5d]\r\n\"v\"=dword:0000000A\r\n\"w\"=hex:\r\n[]\n\"top\"=sz:\"t\"");
    ASSERT_TRUE(read);
    ASSERT_NE(read->Find({"a", "b]"}), nullptr);
    const HiveValue* v = read->Find({"A", "B]"})->FindValue("V");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Data, std::string("\x0a\0\0\0", 4));
    EXPECT_EQ(read->Find({"A", "B]"})->FindValue("w")->Data, "");
    EXPECT_EQ(read->FindValue("top")->Data, "t");
}

TEST(HiveText, RefusesTextsItCannotUnderstand)
{
    const char* damaged[] = {
        "\"v\"=sz:\"x\"",                   // a value before any key
        "[A",                               // no closing bracket
        "[A\\\\B]",                         // an empty key name
        "[A%zz]",                           // a bad escape in a key name
        "[A]\n[a]",                         // the same key twice
        "[A]\n\"v\"=sz:\"x\"\n\"V\"=sz:\"y\"", // the same value twice
        "[A]\n\"v\"=sz:\"x",                // an unterminated text
        "[A]\n\"v\"=sz:\"x\" ",             // something after the text
        "[A]\n\"v\"=sz:\"\\q\"",            // an unknown escape
        "[A]\n\"v\"=sz:\"\\x4\"",           // a short byte escape
        "[A]\n\"v\"=sz:\"a\tb\"",           // a raw control byte
        "[A]\n\"v\"=dword:1",               // a short DWORD
        "[A]\n\"v\"=dword:0000000g",        // not hexadecimal
        "[A]\n\"v\"=hex:0,1",               // half bytes
        "[A]\n\"v\"=hex:00;01",             // a wrong separator
        "[A]\n\"v\"=qword:00",              // an unknown type
        "[A]\nv=sz:\"x\"",                  // an unquoted name
        "[A]\n\"v\"sz:\"x\"",               // no '='
        "[A]\n\"v\"=sz\"x\"",               // no ':'
        "\xef\xbb\xbf[A]",                  // a byte order mark
    };
    for (const char* text : damaged)
        EXPECT_FALSE(ReadHiveText(text)) << text;
}

// Random names and bytes, weighted towards the characters the format has to
// escape.
std::string RandomBytes(std::mt19937& rng, size_t maxLength, bool keyName)
{
    static const std::string special = "\"\\=[]%;\r\n\t\x01\x7f\xff" "ab";
    std::uniform_int_distribution<size_t> length(keyName ? 1 : 0, maxLength);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> pick(0, 3);
    std::string text(length(rng), '\0');
    for (char& c : text)
        c = pick(rng) == 0 ? special[size_t(byte(rng)) % special.size()] : static_cast<char>(byte(rng));
    if (keyName) {
        for (char& c : text)
            if (c == '\\')
                c = '/';  // a key name never holds the path separator
        if (text.empty())
            text = "k";
    }
    return text;
}

void FillRandomKey(HiveKey& key, std::mt19937& rng, int depth)
{
    std::uniform_int_distribution<int> count(0, 4);
    std::uniform_int_distribution<int> type(1, 4);
    for (int n = count(rng); n > 0; --n) {
        std::string name = RandomBytes(rng, 12, false);
        if (key.FindValue(name))
            continue;
        const auto t = static_cast<RegType>(type(rng));
        std::string data = t == RegType::Dword ? RandomBytes(rng, 4, false) : RandomBytes(rng, 40, false);
        data.resize(t == RegType::Dword ? 4 : data.size(), '\0');
        key.Values.push_back({name, t, data});
    }
    if (depth == 0)
        return;
    for (int n = count(rng); n > 0; --n) {
        std::string name = RandomBytes(rng, 10, true);
        if (key.FindSubKey(name))
            continue;
        HiveKey sub;
        sub.Name = name;
        key.SubKeys.push_back(std::move(sub));
        FillRandomKey(key.SubKeys.back(), rng, depth - 1);
    }
}

TEST(HiveText, RandomHivesSurviveTheRoundTrip)
{
    std::mt19937 rng(20261213);
    for (int round = 0; round < 300; ++round) {
        HiveKey hive;
        FillRandomKey(hive, rng, 3);
        const std::string text = WriteHiveText(hive);
        const std::optional<HiveKey> read = ReadHiveText(text);
        ASSERT_TRUE(read) << "round " << round << ":\n" << text;
        ASSERT_EQ(*read, hive) << "round " << round << ":\n" << text;
    }
}

// Mutates valid hive texts at random and feeds them to the reader: it must
// neither crash nor hang, and whatever it accepts must write and read back
// to the same hive. QUORVIX_HIVE_MUTATIONS sets the number of rounds (for a
// longer run by hand).
TEST(HiveText, MutatedTextsAreReadOrRefusedNeverMisread)
{
    const char* env = std::getenv("QUORVIX_HIVE_MUTATIONS");
    const long rounds = env ? std::atol(env) : 20000;
    std::mt19937 rng(7);
    std::vector<std::string> seeds;
    for (int i = 0; i < 8; ++i) {
        HiveKey hive;
        FillRandomKey(hive, rng, 2);
        seeds.push_back(WriteHiveText(hive));
    }
    seeds.push_back(WriteHiveText(SettingsHive()));
    std::uniform_int_distribution<int> byte(0, 255);
    long accepted = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long round = 0; round < rounds; ++round) {
        std::string text = seeds[size_t(round) % seeds.size()];
        const int edits = 1 + int(rng() % 8);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 5) {
            case 0: text[at] = static_cast<char>(byte(rng)); break;
            case 1: text.insert(at, 1, "\"\\[]=:%,\n\r"[rng() % 10]); break;
            case 2: text.erase(at, 1 + rng() % 4); break;
            case 3: text.insert(at, text.substr(rng() % text.size(), rng() % 16)); break;
            case 4: text.resize(at); break;
            }
        }
        const std::optional<HiveKey> read = ReadHiveText(text);
        if (!read)
            continue;
        ++accepted;
        const std::optional<HiveKey> again = ReadHiveText(WriteHiveText(*read));
        ASSERT_TRUE(again) << text;
        ASSERT_EQ(*again, *read) << text;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("accepted", int(accepted));
    std::printf("%ld mutated texts in %.1f s, %ld accepted\n", rounds, seconds, accepted);
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// One [key] line `depth` levels deep.
std::string DeepKeyLine(std::size_t depth)
{
    std::string line = "[k";
    for (std::size_t i = 1; i < depth; ++i)
        line += "\\k";
    return line + "]\n\"V\"=dword:00000001\n";
}

TEST(HiveText, KeysDeeperThanTheLimitMakeTheFileDamaged)
{
    // At the limit the hive reads and writes back unchanged; one level more,
    // or the hundreds of thousands of levels of a hostile file, are refused
    // without exhausting the stack.
    const std::optional<HiveKey> atLimit = ReadHiveText(DeepKeyLine(kMaxHiveKeyDepth));
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(ReadHiveText(WriteHiveText(*atLimit)), atLimit);
    for (const std::size_t depth : {kMaxHiveKeyDepth + 1, std::size_t(100'000), std::size_t(2'000'000)})
        EXPECT_FALSE(ReadHiveText(DeepKeyLine(depth))) << depth;
}

TEST(HiveText, ManySiblingKeysAndValuesAreFoundByAnySpelling)
{
    // 100,000 subkeys and values under one key: every one is found again in
    // another letter case, a second [key] line for one of them is still
    // refused, and a removal leaves the others findable.
    constexpr int kCount = 100'000;
    std::string text = "[Wide]\n";
    for (int i = 0; i < kCount; ++i)
        text += "\"Value" + std::to_string(i) + "\"=dword:00000000\n";
    for (int i = 0; i < kCount; ++i)
        text += "[Wide\\Key" + std::to_string(i) + "]\n";
    std::optional<HiveKey> hive = ReadHiveText(text);
    ASSERT_TRUE(hive);
    HiveKey* wide = hive->FindSubKey("WIDE");
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->SubKeys.size(), std::size_t(kCount));
    for (int i = 0; i < kCount; i += 997) {
        const HiveKey* key = wide->FindSubKey("kEY" + std::to_string(i));
        ASSERT_TRUE(key) << i;
        EXPECT_EQ(key->Name, "Key" + std::to_string(i));
        ASSERT_TRUE(wide->FindValue("VALUE" + std::to_string(i))) << i;
    }
    EXPECT_FALSE(wide->FindSubKey("Key" + std::to_string(kCount)));
    EXPECT_TRUE(wide->RemoveSubKey("key5"));
    EXPECT_FALSE(wide->FindSubKey("Key5"));
    ASSERT_TRUE(wide->FindSubKey("Key6"));
    EXPECT_EQ(wide->FindSubKey("Key6")->Name, "Key6");
    EXPECT_FALSE(ReadHiveText(text + "[WIDE\\KEY7]\n"));
}

}  // namespace
}  // namespace qx
