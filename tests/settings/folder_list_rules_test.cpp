/*
 * Checks the rules for adding a folder to the scan list. DecideAddFolder takes the listed folders
 * and a new path and returns whether to append it, whether to check it, and which notices to show,
 * with FormatNotice filling in the notice texts. Separate tests cover which path forms qualify and
 * locale lower-casing of text.
 */
#include "settings/folder_list_rules.h"

#include <gtest/gtest.h>

#include "platform/path_text.h"

namespace qx {
namespace {

struct AddCase {
    const char* Name;
    std::vector<FolderItem> Listed;
    std::string NewPath;
    bool Append;
    bool Checked;
    std::vector<FolderNotice> Notices;
};

// Fills a notice format with one or two paths; b stays empty for formats that take a single path.
std::string Fmt(const char* f, std::string_view a, std::string_view b = {}) { return FormatNotice(f, a, b); }

TEST(DecideAddFolder, CasesInCheckingOrder)
{
    // The expected notices show the order of checks. An empty path is an error. A folder listed
    // with other letter case, non-ASCII included, is reported and nothing else is checked. Next,
    // only the first listed folder inside the new one is named, and the new one is appended
    // unchecked. A path inside a checked folder is then refused, even after that note, while one
    // inside an unchecked folder is appended checked. Nesting is letter-case exact, a shared
    // prefix like "/data" and "/database" is not nesting, and "/" contains everything.
    const std::vector<AddCase> cases = {
        {"empty choice is invalid", {{"/data", true}}, "", false, false,
         {{MsgKind::Error, kMsgInvalidFolderChoice}}},
        {"into an empty list, checked", {}, "/data", true, true, {}},
        {"inside a checked folder is refused", {{"/data", true}}, "/data/pics", false, false,
         {{MsgKind::Error, Fmt(kFmtInsideCheckedFolder, "/data/pics", "/data")}}},
        {"inside an unchecked folder is added checked", {{"/data", false}}, "/data/pics", true, true, {}},
        {"a listed folder inside the new one clears its check mark", {{"/data/pics", true}}, "/data", true, false,
         {{MsgKind::Information, Fmt(kFmtListedFolderInside, "/data/pics", "/data")}}},
        {"only the first inner folder is named", {{"/data/a", true}, {"/data/b", false}}, "/data", true, false,
         {{MsgKind::Information, Fmt(kFmtListedFolderInside, "/data/a", "/data")}}},
        {"refusal still runs after an inner folder was named", {{"/a/b/c", true}, {"/a", true}}, "/a/b", false, false,
         {{MsgKind::Information, Fmt(kFmtListedFolderInside, "/a/b/c", "/a/b")},
          {MsgKind::Error, Fmt(kFmtInsideCheckedFolder, "/a/b", "/a")}}},
        {"same folder with other letter case is already listed", {{"/Data", true}}, "/data", false, false,
         {{MsgKind::Information, Fmt(kFmtFolderAlreadyListed, "/data")}}},
        {"duplicate test comes before the nesting test", {{"/x", true}, {"/X/y", true}}, "/x/Y", false, false,
         {{MsgKind::Information, Fmt(kFmtFolderAlreadyListed, "/x/Y")}}},
        {"non-ASCII letter case is ignored too", {{"/Ärger", true}}, "/ärger", false, false,
         {{MsgKind::Information, Fmt(kFmtFolderAlreadyListed, "/ärger")}}},
        {"a common prefix is not nesting", {{"/data", true}}, "/database", true, true, {}},
        {"nesting is letter-case exact", {{"/Data", true}}, "/data/pics", true, true, {}},
        {"the root contains everything", {{"/", true}}, "/home", false, false,
         {{MsgKind::Error, Fmt(kFmtInsideCheckedFolder, "/home", "/")}}},
        {"adding the root below listed folders", {{"/home", true}}, "/", true, false,
         {{MsgKind::Information, Fmt(kFmtListedFolderInside, "/home", "/")}}},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.Name);
        AddFolderDecision d = DecideAddFolder(c.Listed, c.NewPath);
        EXPECT_EQ(d.Append, c.Append);
        // The check mark matters only when the folder is appended, so it is compared just then.
        if (c.Append) {
            EXPECT_EQ(d.Checked, c.Checked);
        }
        // ASSERT ends the case on a count mismatch, so the loop below never indexes past either
        // list.
        ASSERT_EQ(d.Notices.size(), c.Notices.size());
        for (std::size_t i = 0; i < c.Notices.size(); ++i) {
            EXPECT_EQ(d.Notices[i].Kind, c.Notices[i].Kind);
            EXPECT_EQ(d.Notices[i].Text, c.Notices[i].Text);
        }
    }
}

TEST(DecideAddFolder, NoticeTextsAsShown)
{
    // Each path appears in double quotes inside the notice text.
    EXPECT_EQ(Fmt(kFmtFolderAlreadyListed, "/a"), "\"/a\"已在此列表中.");
    EXPECT_EQ(Fmt(kFmtInsideCheckedFolder, "/a/b", "/a"),
              "你刚才选择的(\"/a/b\")是子目录文件夹\"/a\",已经在列表中.所以新的文件夹将会被扫瞄两次.");
    // A path holding a percent sign is inserted as it is, never read as a format.
    EXPECT_EQ(Fmt(kFmtFolderAlreadyListed, "/100%s"), "\"/100%s\"已在此列表中.");
}

TEST(PathFormTest, QualifyingForms)
{
    // Only absolute paths below the root qualify, a trailing slash allowed. The root alone fails,
    // as do anything starting with two slashes, an empty path, and relative forms such as "new",
    // "./", "../" or "~/".
    const struct {
        const char* Path;
        bool Qualifies;
    } cases[] = {
        {"/new", true},      {"/backup/new", true}, {"/new/", true},  {"/a", true},
        {"/", false},        {"//", false},         {"//server/share/new", false},
        {"", false},         {"new", false},        {"./new", false}, {"../new", false},
        {"~/new", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PassesPathFormTest(c.Path), c.Qualifies) << c.Path;
}

TEST(AnsiLowerCase, LocaleCaseKeepsUndecodableBytes)
{
    // ASCII letters and letters with umlauts are lowered; Chinese characters, which have no case,
    // pass through unchanged.
    EXPECT_EQ(AnsiLowerCase("*.TXT"), "*.txt");
    EXPECT_EQ(AnsiLowerCase("ÄÖÜ.JPG"), "äöü.jpg");
    EXPECT_EQ(AnsiLowerCase("文件.DOC"), "文件.doc");
    // A stray byte that is no UTF-8 character is kept, the rest still mapped.
    EXPECT_EQ(AnsiLowerCase(std::string("A\xff" "B")), std::string("a\xff" "b"));
}

}  // namespace
}  // namespace qx
