#include "search/minimize_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

// One unit per byte keeps the expected widths readable.
int ByteWidth(std::string_view text) { return static_cast<int>(text.size()); }

TEST(MinimizeName, DropsLeadingFoldersUntilTheTextFits)
{
    struct Case { const char* path; int width; const char* expected; };
    const Case cases[] = {
        {"/a/b/c/name", 100, "/a/b/c/name"},
        {"/a/b/c/name", 11, "/a/b/c/name"},      // exactly fits
        {"/aaaa/b/c/name", 13, "/.../b/c/name"},
        {"/a/b/c/name", 10, "/.../name"},        // "/.../b/c/name" is wider than the original
        {"/a/b/c/name", 9, "/.../name"},
        {"/a/b/c/name", 8, ".../name"},
        {"/a/b/c/name", 0, "name"},              // the name is never cut
        {"/a/b/c/", 5, "/.../"},                 // a folder path has an empty name
        {"/a/b/c/", 0, ""},
        {"/name", 0, "name"},
        {"name", 0, "name"},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinimizeName(c.path, ByteWidth, c.width), c.expected) << c.path << " in " << c.width;
}

TEST(MinimizeName, AFolderBeginningWithADotIsDroppedAloneLikeAnyOther)
{
    std::vector<std::string> measured;
    auto measure = [&](std::string_view text) {
        measured.emplace_back(text);
        return 1000;  // never fits
    };
    EXPECT_EQ(MinimizeName("/.ab/x/y/name", measure, 10), "name");
    const std::vector<std::string> expected = {
        "/.ab/x/y/name", "/.../x/y/name", "/.../y/name", "/.../name", ".../name",
    };
    EXPECT_EQ(measured, expected);
}

TEST(MinimizeName, MeasuresMultibyteTextWithTheCallersMeasure)
{
    // The measure decides, not the byte count: two units per character here.
    auto measure = [](std::string_view text) {
        int chars = 0;
        for (unsigned char c : text)
            chars += (c & 0xC0) != 0x80;
        return chars * 2;
    };
    const std::string path = "/长文件夹名/子目录/名字.txt";  // 17 characters
    EXPECT_EQ(MinimizeName(path, measure, 34), path);
    EXPECT_EQ(MinimizeName(path, measure, 30), "/.../子目录/名字.txt");
}

}  // namespace
}  // namespace qx
