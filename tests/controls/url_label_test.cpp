// The link label: hover font, the enabled-state rules, click, copy and its
// context menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "controls/url_label.h"
#include "support/recording_desktop_services.h"

namespace qx::test {
namespace {

// Fixture with a link label in a window. The normal font is bold and the hover font is underlined
// and not bold, so Hovered and Normal tell the two apart by font alone. shell and clipboard record
// what the label opens and copies.
class UrlLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 120);
        label = new TUrlLabel(&window);
        label->setGeometry(10, 10, 150, 24);
        label->setText(QStringLiteral("team@example.org"));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        // HoverFont starts as a copy of the bold label font, so the two fonts differ only in bold
        // and underline.
        label->HoverFont = label->font();
        label->HoverFont.setBold(false);
        label->HoverFont.setUnderline(true);
        label->URL = QStringLiteral("mailto:team@example.org");
        label->CaptionLaunch = QStringLiteral("&Open eMail Program");
        label->CaptionCopy = QStringLiteral("&Copy eMail Address");
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Each clicked signal records how many links were already open at that moment. This shows
        // whether the link was opened before or after the signal.
        QObject::connect(label, &TUrlLabel::clicked, [this] { events.push_back("clicked, links opened: " + std::to_string(shell.urls.size())); });
        // The real cursor is moved off the label so that its position cannot start the label in
        // the hover state.
        MoveMouseAway();
    }
    // The popup runner is set through a static call, so it is cleared here. Otherwise a runner
    // capturing one test's locals would be used by a later test.
    void TearDown() override { TUrlLabel::SetPopupRunner(nullptr); }

    // Enter and Leave send made-up events straight to the label instead of moving the cursor, so
    // hover can be checked without the window system.
    void Enter()
    {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), label->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(label, &e);
    }
    void Leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(label, &e);
    }
    void MoveMouseOnto() { QCursor::setPos(label->mapToGlobal(QPoint(5, 5))); }
    void MoveMouseAway() { QCursor::setPos(window.mapToGlobal(QPoint(280, 100))); }
    // Hovered and Normal are both false for any other mix of bold and underline.
    bool Hovered() const { return label->font().underline() && !label->font().bold(); }
    bool Normal() const { return !label->font().underline() && label->font().bold(); }

    RecordingShell shell;
    RecordingClipboard clipboard;
    QWidget window;
    TUrlLabel* label = nullptr;
    std::vector<std::string> events;
};

TEST_F(UrlLabelTest, HoverFontOnlyWithHoverStyleAndWhileEnabled)
{
    struct Case {
        bool HoverStyle;
        bool Enabled;
        bool ShowsHover;
    };
    // Three cases: the hover font needs the usHover flag, and a disabled label never shows it.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "hover style " << c.HoverStyle << ", enabled " << c.Enabled);
        label->URLStyle = c.HoverStyle ? TUrlLabel::TUrlLabelStyles(TUrlLabel::usHover | TUrlLabel::usPopup)
                                       : TUrlLabel::TUrlLabelStyles(TUrlLabel::usPopup);
        label->setEnabled(c.Enabled);
        Enter();
        EXPECT_EQ(Hovered(), c.ShowsHover);
        EXPECT_EQ(Normal(), !c.ShowsHover);
        Leave();
        EXPECT_TRUE(Normal());
        // The label is enabled again so the next case starts from an enabled label.
        label->setEnabled(true);
    }
}

TEST_F(UrlLabelTest, EnabledChangesFollowTheMouse)
{
    // Disabling while the hover font shows puts the normal font back at once.
    MoveMouseOnto();
    // Both the real cursor and an Enter event put the label in the hover state.
    Enter();
    ASSERT_TRUE(Hovered());
    label->setEnabled(false);
    EXPECT_TRUE(Normal());

    // Enabling with the mouse on the label shows the hover font...
    label->setEnabled(true);
    EXPECT_TRUE(Hovered());

    // ...and with the mouse elsewhere it does not.
    Leave();
    label->setEnabled(false);
    MoveMouseAway();
    label->setEnabled(true);
    EXPECT_TRUE(Normal());

    // Disabling a label that never showed the hover font keeps the font it
    // was given after it was made.
    QFont big = label->font();
    big.setPixelSize(30);
    label->setFont(big);
    label->setEnabled(false);
    // The 30-pixel font set after construction survives disabling, so disabling restores no font
    // captured earlier.
    EXPECT_EQ(label->font().pixelSize(), 30);
}

TEST_F(UrlLabelTest, LeftClickOpensTheLinkAfterTheClickEvent)
{
    // A right click opens nothing.
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(shell.urls.empty());
    // Pressed on the label, released outside it: no click.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_TRUE(shell.urls.empty());

    // A press and a release both on the label make a click, which opens the URL once.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(shell.urls.size(), 1u);
    EXPECT_EQ(shell.urls[0], "mailto:team@example.org");
    EXPECT_EQ(events, std::vector<std::string>{"clicked, links opened: 0"});  // the event came first
}

TEST_F(UrlLabelTest, CopyPrefersTheClipboardText)
{
    struct Case {
        const char* Url;
        const char* Clip;
        std::vector<std::string> Copied;
    };
    // URLClipboard is copied when it is not empty, otherwise URL. With both empty nothing is
    // copied.
    const Case cases[] = {{"mailto:a@example.org", "a@example.org", {"a@example.org"}},
                          {"https://example.org/", "", {"https://example.org/"}},
                          {"", "", {}}};
    for (const Case& c : cases) {
        // The record is cleared so that each case checks only its own copy.
        clipboard.texts.clear();
        label->URL = QString::fromUtf8(c.Url);
        label->URLClipboard = QString::fromUtf8(c.Clip);
        label->CopyToClipboard();
        EXPECT_EQ(clipboard.texts, c.Copied) << c.Url;
    }
}

TEST_F(UrlLabelTest, ContextMenuOpensOrCopies)
{
    label->URLClipboard = QStringLiteral("team@example.org");
    int shown = 0;
    QString choice;
    // The runner stands in for showing the menu. It checks the two actions and their order, then
    // returns the one whose text matches choice, or nullptr to act as a menu closed without a
    // choice.
    TUrlLabel::SetPopupRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        ++shown;
        const QList<QAction*> actions = menu.actions();
        EXPECT_EQ(actions.size(), 2);
        EXPECT_EQ(actions[0]->text().toStdString(), "&Open eMail Program");
        EXPECT_EQ(actions[1]->text().toStdString(), "&Copy eMail Address");
        for (QAction* a : actions)
            if (a->text() == choice)
                return a;
        return nullptr;
    });
    const auto rightClick = [&] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(label, &e);
    };

    choice = label->CaptionLaunch;
    rightClick();
    EXPECT_EQ(shell.urls, std::vector<std::string>{"mailto:team@example.org"});
    EXPECT_EQ(events.size(), 1u);  // the click event too, as for a left click

    choice = label->CaptionCopy;
    rightClick();
    EXPECT_EQ(clipboard.texts, std::vector<std::string>{"team@example.org"});

    choice.clear();  // menu closed without a choice
    rightClick();
    EXPECT_EQ(shell.urls.size(), 1u);
    EXPECT_EQ(clipboard.texts.size(), 1u);
    EXPECT_EQ(shown, 3);

    // Without usPopup the label shows no menu, so the runner is not called and shown stays at 3.
    label->URLStyle = TUrlLabel::usHover;  // no menu of its own
    rightClick();
    EXPECT_EQ(shown, 3);
}

}  // namespace
}  // namespace qx::test
