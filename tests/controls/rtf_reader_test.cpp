// The RTF reader on small documents, one feature each, and on damaged ones;
// plain text; link detection.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "controls/link_finder.h"
#include "controls/rtf_reader.h"

namespace qx::test {
namespace {

// The document's text with paragraphs joined by "|".
std::string Flat(const RtfDocument& doc)
{
    std::string s;
    // Paragraphs() is taken once, by value, before the loop. A "|" inside a paragraph's own text
    // would look the same as a separator.
    const std::vector<RtfDocument::Paragraph> paragraphs = doc.Paragraphs();
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i)
            s += '|';
        s += paragraphs[i].Text();
    }
    return s;
}

// Name feeds SCOPED_TRACE. Rtf is a std::string so a case can hold NUL bytes: the control-bytes
// case builds a 12-byte string with an embedded zero.
struct TextCase {
    const char* Name;
    std::string Rtf;
    const char* Text;
};

// clang-format off
const TextCase kTextCases[] = {
    {"paragraphs", R"({\rtf1 one\par two\par three})", "one|two|three"},
    {"final par makes no empty paragraph", R"({\rtf1 one\par})", "one"},
    {"line break and tab", R"({\rtf1 a\line b\tab c})", "a\nb\tc"},
    {"escaped braces and backslash", R"({\rtf1 \{x\} \\y})", "{x} \\y"},
    {"delimiting space is eaten, others kept", R"({\rtf1 \b  bold})", " bold"},
    {"raw line ends are not text", "{\\rtf1 ab\r\ncd\n}", "abcd"},
    {"backslash newline is a paragraph", "{\\rtf1 ab\\\ncd}", "ab|cd"},
    {"hex bytes in cp1252", R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80})", "caf\xC3\xA9 \xE2\x82\xAC"},
    {"hex bytes in cp1251 by ansicpg", R"({\rtf1\ansi\ansicpg1251 \'c4\'e0})", "\xD0\x94\xD0\xB0"},
    {"double-byte pair in the font's charset", R"({\rtf1{\fonttbl{\f1\fcharset134 SimSun;}}\f1 \'d6\'d0})", "\xE4\xB8\xAD"},
    {"double-byte lead byte with a raw trail", R"({\rtf1{\fonttbl{\f1\fcharset134 SimSun;}}\f1 \'81@})", "\xE4\xB8\x82"},
    {"invalid byte of the code page", R"({\rtf1{\fonttbl{\f1\fcharset134 SimSun;}}\f1 \'ff})", "\xEF\xBF\xBD"},
    {"unicode with one fallback", R"({\rtf1 \u20013?x})", "\xE4\xB8\xADx"},
    {"negative unicode", R"({\rtf1 \u-29762?})", "\xE8\xAE\xBE"},
    {"uc2 skips two fallbacks, hex counts one", R"({\rtf1\uc2 \u20013\'3f\'3fy})", "\xE4\xB8\xADy"},
    {"uc0 keeps what follows", R"({\rtf1\uc0 \u65 B})", "AB"},
    {"fallback skipping ends with the group", R"({\rtf1\uc3 {\u65 x}yz})", "Ayz"},
    {"surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", "\xF0\x9F\x98\x80"},
    {"lone surrogates", R"({\rtf1 \u-10179?a\u-8704?})", "\xEF\xBF\xBD" "a\xEF\xBF\xBD"},
    {"named characters", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~})",
     "\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D\xC2\xA0"},
    {"starred destination skipped", R"({\rtf1 a{\*\unknown b{c}}d})", "ad"},
    {"known destinations skipped", R"({\rtf1{\info{\title T}}{\stylesheet{\s0 Normal;}}{\pict 0123}a})", "a"},
    {"unknown word without star is ignored", R"({\rtf1 \foo12 a})", "a"},
    {"font and colour tables are not text", R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;}a})", "a"},
    {"binary data skipped", "{\\rtf1 a\\bin3 }}}b}", "ab"},
    {"hyperlink field shows its result", R"({\rtf1 {\field{\*\fldinst{HYPERLINK "http://example.org/"}}{\fldrslt{site}}} x})", "site x"},
    {"table cells and rows", R"({\rtf1 a\cell b\cell\row c})", "a\tb\t|c"},
    {"text after the document's group is ignored", R"({\rtf1 a}junk{b})", "a"},
    // Damaged documents.
    {"truncated in a group", R"({\rtf1 a{\b b)", "ab"},
    {"truncated in a control word", R"({\rtf1 a\pa)", "a"},
    {"truncated after a backslash", "{\\rtf1 a\\", "a"},
    {"truncated hex", R"({\rtf1 a\'4)", "a"},
    {"bad hex digits", R"({\rtf1 a\'zzb})", "azzb"},
    {"huge parameter saturates", R"({\rtf1\fs99999999999999999999 a\u99999999999999?b})", "a\xEF\xBF\xBD" "b"},
    {"huge bin length stops at the end", R"({\rtf1 a\bin999999999999 b})", "a"},
    {"overlong control word", "{\\rtf1 \\" + std::string(5000, 'p') + "ar a}", "a"},
    {"unbalanced closing brace ends it", R"({\rtf1 a}}b)", "a"},
    {"control bytes dropped", std::string("{\\rtf1 a\x01\x00" "b}", 12), "ab"},
};
// clang-format on

TEST(RtfReader, TextOfEachFeatureAndDamagedDocuments)
{
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.Name);
        // ReadRtf is called directly, not ReadRichOrPlainText, so even truncated or damaged input
        // goes through the RTF reader.
        EXPECT_EQ(Flat(ReadRtf(c.Rtf)), c.Text);
    }
}

TEST(RtfReader, DeepNestingKeepsTextAndRestoresFormatting)
{
    // There are 100000 opening braces before \b and as many closing ones after it. The text must
    // still come out as one paragraph with the " y" that follows.
    const int depth = 100000;
    const std::string rtf = "{\\rtf1 " + std::string(depth, '{') + "\\b x" + std::string(depth, '}') + " y}";
    const RtfDocument doc = ReadRtf(rtf);
    const auto paragraphs = doc.Paragraphs();
    ASSERT_EQ(paragraphs.size(), 1u);
    EXPECT_EQ(paragraphs[0].Text(), "x y");
    // Deep groups share one state; the shallow ones unwind properly.
    EXPECT_FALSE(paragraphs[0].Runs.back().Format->Bold);
}

TEST(RtfReader, CharacterFormatting)
{
    // The colour table starts with an empty entry (";"), so \cf1 is the first listed colour and
    // \cb2 the second. \cf9 points past the end of the table.
    const RtfDocument doc = ReadRtf(
        R"({\rtf1{\fonttbl{\f0\fswiss Tahoma;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;\red0\green0\blue300;})"
        R"(\f0\fs20 plain {\b bold}{\i ital}{\ul under\ulnone no}{\strike gone}{\f1\fs30 mono}{\cf1 red}{\cb2 bg})"
        R"({\super up}{\sub down}{\b\i\plain reset}{\b on\b0 off}{\cf9 nocolour}})");
    const auto paragraphs = doc.Paragraphs();
    ASSERT_EQ(paragraphs.size(), 1u);
    // Every run in this document has distinct text, so each key maps to exactly one run. A key
    // that is not present would default-construct a format through operator[].
    std::map<std::string, RtfCharFormat> byText;
    for (const RtfDocument::Run& r : paragraphs[0].Runs)
        byText[std::string(r.Text)] = *r.Format;
    ASSERT_EQ(doc.Fonts.size(), 2u);
    EXPECT_EQ(doc.Fonts[0], "Tahoma");
    EXPECT_EQ(doc.Fonts[1], "Courier New");
    // HalfPoints keeps the \fs value unchanged: \fs20 gives 20, which is 10 points.
    EXPECT_EQ(byText["plain "].Font, 0);
    EXPECT_EQ(byText["plain "].HalfPoints, 20);
    EXPECT_TRUE(byText["bold"].Bold);
    EXPECT_TRUE(byText["ital"].Italic);
    EXPECT_TRUE(byText["under"].Underline);
    EXPECT_FALSE(byText["no"].Underline);
    EXPECT_TRUE(byText["gone"].Strike);
    EXPECT_EQ(byText["mono"].Font, 1);
    EXPECT_EQ(byText["mono"].HalfPoints, 30);
    EXPECT_TRUE(byText["red"].HasColour);
    EXPECT_EQ(byText["red"].Colour, (RtfColour{255, 0, 0}));
    EXPECT_TRUE(byText["bg"].HasBackground);
    EXPECT_EQ(byText["bg"].Background, (RtfColour{0, 0, 255}));  // 300 clamps to 255
    EXPECT_EQ(byText["up"].Vertical, RtfVertical::Super);
    EXPECT_EQ(byText["down"].Vertical, RtfVertical::Sub);
    // \plain clears bold and italic set in the same group. It resets Font to -1, which differs
    // from the 0 that \f0 sets.
    EXPECT_FALSE(byText["reset"].Bold);
    EXPECT_FALSE(byText["reset"].Italic);
    EXPECT_EQ(byText["reset"].Font, -1);
    EXPECT_TRUE(byText["on"].Bold);
    EXPECT_FALSE(byText["off"].Bold);
    EXPECT_FALSE(byText["nocolour"].HasColour);  // index beyond the table: the view's colour
}

TEST(RtfReader, ParagraphFormattingTakesTheStateAtTheParagraphsEnd)
{
    // Each \pard resets paragraph formatting. In the fourth paragraph \qc comes after some text
    // yet applies to the whole paragraph. The last paragraph has no closing \par but still counts.
    const RtfDocument doc = ReadRtf(
        R"({\rtf1\pard\qc centre\par\pard\qr right\par\pard\qj\li720\ri360\fi-200\sb120\sa60\tx1440\tx2880 just\par)"
        R"(\pard plain\qc now centred\par\pard left})");
    const auto paragraphs = doc.Paragraphs();
    ASSERT_EQ(paragraphs.size(), 5u);
    EXPECT_EQ(paragraphs[0].Format->Align, RtfAlign::Centre);
    EXPECT_EQ(paragraphs[1].Format->Align, RtfAlign::Right);
    const RtfParaFormat& j = *paragraphs[2].Format;
    EXPECT_EQ(j.Align, RtfAlign::Justify);
    EXPECT_EQ(j.LeftIndent, 720);
    EXPECT_EQ(j.RightIndent, 360);
    EXPECT_EQ(j.FirstIndent, -200);
    EXPECT_EQ(j.SpaceBefore, 120);
    EXPECT_EQ(j.SpaceAfter, 60);
    // Tab stops are read through the document with TabStopsOf, in the order the \tx words give
    // them.
    EXPECT_EQ(doc.TabStopsOf(j), (std::vector<int>{1440, 2880}));
    EXPECT_EQ(paragraphs[3].Format->Align, RtfAlign::Centre);
    // After \pard the final paragraph compares equal to a default-constructed format.
    EXPECT_EQ(*paragraphs[4].Format, RtfParaFormat());
}

TEST(RtfReader, HyperlinkFieldsLinkOnlyToWebAndMail)
{
    struct Case {
        const char* Instruction;
        const char* Target;  // "" : no link
    };
    const Case cases[] = {
        {R"(HYPERLINK "https://www.example.org/a b")", ""},  // a space: no link target
        {R"(HYPERLINK "https://www.example.org/quorvix/")", "https://www.example.org/quorvix/"},
        {R"( hyperlink  mailto:team@example.org )", "mailto:team@example.org"},
        {R"(HYPERLINK \\o "tip" "http://example.org/")", "http://example.org/"},
        {R"(HYPERLINK \\l "chapter2")", ""},
        {R"(HYPERLINK "file:///etc/passwd")", ""},
        {R"x(HYPERLINK "javascript:alert(1)")x", ""},
        {R"(PAGEREF x)", ""},
        {R"(HYPERLINK "http://unterminated)", "http://unterminated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Instruction);
        const RtfDocument doc =
            ReadRtf(std::string("{\\rtf1 {\\field{\\*\\fldinst{") + c.Instruction + "}}{\\fldrslt{\\b text}}} after}");
        const auto paragraphs = doc.Paragraphs();
        ASSERT_EQ(paragraphs.size(), 1u);
        const auto& runs = paragraphs[0].Runs;
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].Text, "text");
        EXPECT_EQ(runs[1].Format->Link, -1);  // the link ends with the field
        if (*c.Target) {
            ASSERT_GE(runs[0].Format->Link, 0);
            // Link is an index into doc.Links, and -1 means no link.
            EXPECT_EQ(doc.Links[runs[0].Format->Link], c.Target);
        } else {
            EXPECT_EQ(runs[0].Format->Link, -1);
        }
    }
}

TEST(RtfReader, PlainTextIsNotRtf)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        const char* Text;
    };
    // Only input that starts with the RTF opening counts as RTF: leading space or a later "{\rtf1"
    // does not. A UTF-8 byte order mark is dropped, and bytes that are not valid UTF-8 are read as
    // Windows-1252. Both line-end styles split paragraphs.
    const Case cases[] = {
        {"lines", "one\r\ntwo\nthree\n", "one|two|three"},
        {"utf-8 with bom", "\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F"},
        {"not utf-8: windows-1252", "gr\xFC\xDF \x80", "gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"},
        {"rtf-looking text later on", "hello {\\rtf1 x}", "hello {\\rtf1 x}"},
        {"space before the brace", " {\\rtf1 x}", " {\\rtf1 x}"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(LooksLikeRtf(c.Bytes));
        EXPECT_EQ(Flat(ReadRichOrPlainText(c.Bytes)), c.Text);
    }
    // Empty input gives no paragraphs at all, not one empty paragraph.
    EXPECT_TRUE(ReadRichOrPlainText("").Paragraphs().empty());
    // Input with a proper RTF start is passed to the RTF reader, so \par splits it.
    EXPECT_EQ(Flat(ReadRichOrPlainText("{\\rtf1 x\\par y}")), "x|y");
}

TEST(LinkFinder, FindsWebAndMailLinks)
{
    struct Case {
        std::u16string Text;
        std::vector<std::u16string> Links;
    };
    const Case cases[] = {
        {u"see https://www.example.org/quorvix/ now", {u"https://www.example.org/quorvix/"}},
        {u"at mailto:bugs@example.org! Include", {u"mailto:bugs@example.org"}},
        {u"(http://example.org/a_(b)), and www.example.org.", {u"http://example.org/a_(b)", u"www.example.org"}},
        {u"HTTP://EXAMPLE.ORG ftp://files.example.org/x", {u"HTTP://EXAMPLE.ORG", u"ftp://files.example.org/x"}},
        {u"<https://example.org/x>\"mailto:a@example.org\"", {u"https://example.org/x", u"mailto:a@example.org"}},
        {u"链接http://example.org/页面 end", {u"http://example.org/页面"}},
        {u"xhttp://example.org e-mailto:a@b www. http:// mailto: file:///etc", {}},
        {u"two\u00A0http://a.example\u2028http://b.example", {u"http://a.example", u"http://b.example"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text.begin(), c.Text.end()));
        std::vector<std::u16string> found;
        for (const TextRange& r : FindLinks(c.Text))
            found.push_back(c.Text.substr(r.Start, r.Length));
        EXPECT_EQ(found, c.Links);
    }
}

// Random damage to a real document: the reader must come back every time,
// with output no larger than a small multiple of the input.
TEST(RtfReader, SurvivesRandomMutations)
{
    const std::string seed = R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Tahoma;}{\f1\fcharset134 SimSun;}})"
                             R"({\colortbl ;\red0\green0\blue128;}\uc1\pard\qc\b\fs32 Title\b0\par)"
                             R"(\pard\li360\fi-200 \bullet\tab {\f1 \'d6\'d0} \u20013? {\field{\*\fldinst{HYPERLINK )"
                             R"("https://www.example.org/"}}{\fldrslt{\ul\cf1 site}}}\line mailto:a@example.org\par})";
    // Most characters in the alphabet matter to RTF syntax, plus two high bytes. This makes random
    // edits likely to hit the reader's edge cases.
    const std::string alphabet = "{}\\'*;0123456789-abfuclpr \x80\xff";
    // A fixed seed makes every round repeatable. A failure prints the damaged document through the
    // ASSERT message.
    std::mt19937 rng(20261213);
    for (int round = 0; round < 3000; ++round) {
        std::string doc = seed;
        // Each round applies 1 to 8 edits: replace, insert, erase or cut.
        const int edits = 1 + static_cast<int>(rng() % 8);
        // The loop stops early once a cut has emptied the document, because rng() % doc.size()
        // needs a non-zero size.
        for (int e = 0; e < edits && !doc.empty(); ++e) {
            const std::size_t at = rng() % doc.size();
            switch (rng() % 4) {
            case 0: doc[at] = alphabet[rng() % alphabet.size()]; break;
            case 1: doc.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
            // Erasing 1 to 6 bytes near the end removes only what is left, since erase clamps the
            // count.
            case 2: doc.erase(at, 1 + rng() % 6); break;
            case 3: doc.resize(at); break;  // cut off
            }
        }
        // ReadRichOrPlainText is used so that damage to the opening sends the input down the
        // plain-text path, which is tested as well.
        const RtfDocument out = ReadRichOrPlainText(doc);
        std::size_t bytes = 0;
        for (const RtfDocument::Paragraph& p : out.Paragraphs())
            bytes += p.Text().size();
        // The limit is four bytes of text per input byte plus 16. For example, a 300-byte document
        // may produce at most 1216 bytes.
        ASSERT_LE(bytes, doc.size() * 4 + 16) << doc;
    }
}

}  // namespace
}  // namespace qx::test
