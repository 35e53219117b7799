/*
 * Tests four groups of settings rules: when a mask gets the "*.ext" suggestion, the wording of
 * that question, how an invalid mask is reported through a message box that a test double records,
 * and the largest size limit allowed for each unit. Each test is independent and calls the
 * functions directly.
 */
#include "settings/mask_list_rules.h"

#include <gtest/gtest.h>

#include "support/scripted_boxer.h"

namespace qx {
namespace {

TEST(ExtensionSuggestion, ExactConditions)
{
    // Going by these cases, a suggestion is offered only for a full stop followed by a short plain
    // extension. ".jpeg" is asked but ".mpeg4" is not, ".日" counts as four bytes, and wildcards,
    // spaces, a second dot, a leading "*" or nothing after the dot rule it out.
    const struct {
        const char* Mask;
        bool Asked;
    } cases[] = {
        {".txt", true},   {".c", true},      {".jpeg", true},  {".mpeg4", false}, {".", false},
        {".tar.gz", false}, {".t?t", false}, {".*", false},    {".a b", false},   {"*.txt", false},
        {"txt", false},   {"", false},       {"..", false},    {".日", true},  // 4 bytes: a full stop and a 3-byte character
    };
    for (const auto& c : cases)
        EXPECT_EQ(WantsExtensionSuggestion(c.Mask), c.Asked) << c.Mask;
}

TEST(ExtensionSuggestion, QuestionText)
{
    // The question breaks its lines with "\r\n", and the mask is quoted once as typed and twice
    // with "*" prefixed.
    EXPECT_EQ(ExtensionSuggestionText(".txt"),
              "You entered a mask \".txt\". This mask would only match\r\n"
              "files with exactly this name while \"*.txt\" would also\r\n"
              "match \"foo.txt\", \"bar.txt\" and so on.\r\n"
              "Do you want to add \"*.txt\" instead of \".txt\"?");
}

TEST(MaskCheck, InvalidMaskIsToldInAPlainBox)
{
    // While the ScriptedBoxer lives, the test reads each box that would have been shown from
    // boxer.boxes. A valid mask must leave that list empty.
    test::ScriptedBoxer boxer;
    EXPECT_TRUE(IsValidMaskOrTell("*.dll"));
    EXPECT_TRUE(boxer.boxes.empty());
    EXPECT_FALSE(IsValidMaskOrTell("[abc"));
    ASSERT_EQ(boxer.boxes.size(), 1u);
    EXPECT_EQ(boxer.boxes[0].Caption, QStringLiteral("Quorvix"));
    EXPECT_EQ(boxer.boxes[0].Flags, unsigned(MB_OK));
    EXPECT_EQ(boxer.boxes[0].Text,
              QStringLiteral("\"[abc\" is no valid mask. See help for\r\nmore information about the mask's syntax."));
}

TEST(SizeLimit, UnitMaximumKeepsBytesInSigned32Bits)
{
    // The unit is a power of 1024, shifted by 10*unit. Unit 1 gives 2097151 << 10 = 2147482624 and
    // unit 2 gives 2047 << 20 = 2146435072, both within the signed 32-bit maximum that unit 0 uses
    // directly.
    EXPECT_EQ(SizeLimitMaximum(0), 2147483647);
    EXPECT_EQ(SizeLimitMaximum(1), 2097151);
    EXPECT_EQ(SizeLimitMaximum(2), 2047);
    for (int unit = 0; unit <= 2; ++unit)
        EXPECT_LE(static_cast<long long>(SizeLimitMaximum(unit)) << (10 * unit), 2147483647LL);
}

}  // namespace
}  // namespace qx
