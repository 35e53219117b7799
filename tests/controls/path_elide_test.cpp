#include "controls/path_elide.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// One unit per character, so widths read as lengths.
int Chars(const QString& text) { return static_cast<int>(text.size()); }

TEST(ElidePathMiddle, KeepsBothEndsAndDropsWholeFoldersFirst)
{
    const struct {
        const char* Path;
        int Width;
        const char* Shown;
    } cases[] = {
        {"/home/u/pictures/2024/photos/", 29, "/home/u/pictures/2024/photos/"},  // fits exactly
        {"/home/u/pictures/2024/photos/", 28, "/home/u/…/2024/photos/"},
        {"/home/u/pictures/2024/photos/", 17, "/home/u/…/photos/"},
        {"/home/u/pictures/2024/photos/", 15, "/home/…/photos/"},
        // Not even the first and last folders fit: characters in the middle go.
        {"/home/u/pictures/2024/photos/", 14, "/home/u…hotos/"},
        {"/home/u/pictures/2024/photos/", 5, "/h…s/"},
        {"/home/u/pictures/2024/photos/", 1, "…"},
        // Too few folders to leave one out, or no room for the first and last.
        {"/averyveryverylongfolder/x/", 12, "/avery…er/x/"},
        {"relative/a/b/c/", 13, "relative/…/c/"},
        {"relative/a/b/c/", 12, "relati…/b/c/"},
    };
    for (const auto& c : cases) {
        const QString shown = ElidePathMiddle(QString::fromUtf8(c.Path), Chars, c.Width);
        EXPECT_EQ(shown.toStdString(), c.Shown) << c.Path << " in " << c.Width;
        EXPECT_LE(Chars(shown), c.Width) << c.Path << " in " << c.Width;
    }
}

}  // namespace
}  // namespace qx
