// The link-aware rich text view: which presses report a link, with what
// text, and what it shows for RTF and for plain text.
#include <gtest/gtest.h>

#include <QTest>
#include <QTextBlock>

#include "controls/rich_edit_url.h"

namespace qx::test {
namespace {

// Fixture for the link-aware view: one shown TRichEditURL, with each URL that OnURLClick reports
// appended to clicks. gtest builds a new fixture for every test, so every test starts with an
// empty view and an empty list.
class RichEditUrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(500, 300);
        view.show();
        // cursorRect and viewport mouse events only give real positions once the window is on
        // screen. ASSERT_TRUE inside SetUp ends the test at this point if the window never
        // appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The handler checks that the sender is this view. It stores the URL as std::string so
        // tests can compare clicks with a std::vector<std::string> of literals.
        QObject::connect(&view, &TRichEditURL::OnURLClick, [this](QObject* sender, const QString& url) {
            EXPECT_EQ(sender, &view);
            clicks.push_back(url.toStdString());
        });
    }

    // The middle of the character at `offset` in the plain text, in
    // viewport coordinates.
    QPoint PointAt(const QString& text, int extra = 1)
    {
        // indexOf finds the first occurrence of the text, or -1 when it is absent. EXPECT_GE
        // records that failure but the function still returns a point.
        const int offset = static_cast<int>(view.toPlainText().indexOf(text));
        EXPECT_GE(offset, 0) << text.toStdString();
        QTextCursor c(view.document());
        // For example, PointAt("mailto:", 3) puts the cursor between "i" and "l". cursorRect is
        // then the caret at the left edge of "l".
        c.setPosition(offset + extra);
        const QRect r = view.cursorRect(c);
        // Two pixels left of the caret lands inside the character before it, not on the boundary
        // between two characters. The vertical middle of the line keeps the point on the text.
        return QPoint(r.left() - 2, r.center().y());
    }

    TRichEditURL view;
    std::vector<std::string> clicks;
};

TEST_F(RichEditUrlTest, OnlyALeftPressOnALinkReportsItsText)
{
    // Each link is followed by punctuation ("!" and "."). The expected texts below show that the
    // punctuation is not part of the link.
    view.LoadContent("{\\rtf1 Write to mailto:team@example.org! or see https://www.example.org/a.html. Thanks}");
    const QPoint onMail = PointAt(QStringLiteral("mailto:"), 3);
    const QPoint onWeb = PointAt(QStringLiteral("https:"), 3);
    const QPoint onText = PointAt(QStringLiteral("Thanks"), 3);
    QWidget* vp = view.viewport();

    // The right press is made on the link itself. This shows that a link reacts only to the left
    // button, and not just that presses elsewhere are ignored.
    QTest::mouseMove(vp, onMail);
    QTest::mousePress(vp, Qt::RightButton, {}, onMail);
    QTest::mouseRelease(vp, Qt::RightButton, {}, onMail);
    QTest::mousePress(vp, Qt::LeftButton, {}, onText);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, onText);
    // Neither the right press on a link nor the left press on plain text adds an entry.
    EXPECT_TRUE(clicks.empty());

    // The link is reported on the press, checked before any release is sent. The same press
    // selects the whole link text.
    QTest::mousePress(vp, Qt::LeftButton, {}, onMail);
    EXPECT_EQ(clicks, std::vector<std::string>{"mailto:team@example.org"});
    EXPECT_EQ(view.textCursor().selectedText().toStdString(), "mailto:team@example.org");
    QTest::mouseRelease(vp, Qt::LeftButton, {}, onMail);  // the release adds nothing
    EXPECT_EQ(clicks.size(), 1u);

    // mouseClick sends both a press and a release, yet only one entry is added.
    QTest::mouseClick(vp, Qt::LeftButton, {}, onWeb);
    EXPECT_EQ(clicks.back(), "https://www.example.org/a.html");
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(RichEditUrlTest, HyperlinkFieldReportsItsTarget)
{
    // The field's result contains a bold run. Only that result reaches the text; the instruction
    // with the target does not.
    view.LoadContent(
        "{\\rtf1 Visit {\\field{\\*\\fldinst{HYPERLINK \"https://www.example.org/quorvix/\"}}{\\fldrslt{our {\\b site}}}}"
        " today.}");
    EXPECT_EQ(view.toPlainText().toStdString(), "Visit our site today.");
    // An extra of 2 puts the point inside the "u" of "our", in the part of the link that is not
    // bold.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointAt(QStringLiteral("our"), 2));
    ASSERT_EQ(clicks, std::vector<std::string>{"https://www.example.org/quorvix/"});
    // The whole link is selected, across its bold part.
    EXPECT_EQ(view.textCursor().selectedText().toStdString(), "our site");
}

TEST_F(RichEditUrlTest, ShowsRtfAndPlainTextAndCountsLines)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        const char* Text;
        int Lines;
    };
    // A \par makes a new line but \line does not. Plain text keeps its braces as literal text, and
    // its final newline adds no empty line. Empty input and RTF without text both count zero
    // lines.
    const Case cases[] = {
        {"rtf", "{\\rtf1\\ansi {\\b Quorvix} Help\\par second}", "Quorvix Help\nsecond", 2},
        {"rtf with a line break (one paragraph)", "{\\rtf1 a\\line b}", "a\nb", 1},
        {"plain text", "plain {\\b text}\nline 2\n", "plain {\\b text}\nline 2", 2},
        {"empty", "", "", 0},
        {"rtf without text", "{\\rtf1{\\fonttbl{\\f0 Tahoma;}}}", "", 0},
    };
    // One view is reused for every case, so each LoadContent must fully replace what the case
    // before it loaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        view.LoadContent(c.Bytes);
        EXPECT_EQ(view.toPlainText().toStdString(), c.Text);
        EXPECT_EQ(view.LineCount(), c.Lines);
    }
    view.LoadContent("{\\rtf1 {\\b bold} x}");
    // This checks that formatting, not only text, reaches the QTextDocument. The first fragment of
    // the first block is the bold word.
    EXPECT_EQ(view.document()->firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

}  // namespace
}  // namespace qx::test

namespace qx::test {
namespace {

TEST_F(RichEditUrlTest, ALinkOverSeveralRunsIsOneLinkAndKeepsTheirLooks)
{
    // Marked as the text goes in: a link whose characters come in runs of
    // different formats carries one target over all of them.
    view.LoadContent("{\\rtf1 see https://www.example.org/{\\b bold}/page. and www.b.org}");
    QTextCursor c(view.document());
    std::vector<std::pair<std::string, std::string>> fragments;  // text, target
    // Only the first block is walked, since the whole content is one paragraph.
    for (auto it = view.document()->begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        fragments.push_back({f.text().toStdString(), f.charFormat().anchorHref().toStdString()});
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"see ", ""},
        {"https://www.example.org/", "https://www.example.org/bold/page"},
        {"bold", "https://www.example.org/bold/page"},
        {"/page", "https://www.example.org/bold/page"},
        {". and ", ""},
        {"www.b.org", "www.b.org"}};
    EXPECT_EQ(fragments, expected);
    // A press on the bold middle part reports the full target and selects the whole link across
    // all three runs.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, PointAt(QStringLiteral("bold"), 2));
    EXPECT_EQ(clicks, std::vector<std::string>{"https://www.example.org/bold/page"});
    EXPECT_EQ(view.textCursor().selectedText().toStdString(), "https://www.example.org/bold/page");
}

}  // namespace
}  // namespace qx::test
