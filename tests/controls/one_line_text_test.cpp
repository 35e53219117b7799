// Shown texts stay on one line whatever control characters a name holds.
#include "controls/one_line_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/message_service.h"

namespace qx {
namespace {

TEST(OneLineText, ControlCharactersBecomeTheStandIn)
{
    const struct {
        const char16_t* Text;
        bool KeepTabs;
        const char16_t* Shown;
    } cases[] = {
        {u"/data/new\nline/", false, u"/data/new?line/"},
        {u"a\r\nb", false, u"a??b"},
        {u"tab\there", false, u"tab?here"},
        {u"状态:\t\t/a\nb", true, u"状态:\t\t/a?b"},
        {u"del\u007Fc1\u0085ls\u2028ps\u2029", false, u"del?c1?ls?ps?"},
        {u"a&b <i>x</i> 文件 ~", false, u"a&b <i>x</i> 文件 ~"},  // printable: untouched
        {u"", false, u""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        EXPECT_EQ(OneLineText(text, c.KeepTabs), QString::fromUtf16(c.Shown)) << text.toStdString();
    }
}

// The real message box shows its text as it is: a quoted folder named like
// markup must not be rendered as markup (or lose its tags).
TEST(MessageService, RealBoxShowsTheTextAsPlainText)
{
    SetMessageBoxer(nullptr);
    bool seen = false;
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                box = b;
        if (!box || seen)
            return;
        seen = true;
        format = box->textFormat();
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(5);
    const std::string text = "The directory \"/tmp/<i>old</i>\" doesn't exist.";
    const int answer = QXMessageOut(text, MsgKind::Error);
    ASSERT_TRUE(seen);
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown.toStdString(), text);
}

}  // namespace
}  // namespace qx
