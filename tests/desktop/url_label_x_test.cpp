// The About page's link labels on a real X server: the context menu holds
// the mouse while it is open, which the offscreen platform never does.
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QProcess>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "app/tform1.h"
#include "desktop/x_input.h"
#include "support_gui/temp_registry.h"

namespace qx {
namespace {

using test::WaitUntil;

TEST(UrlLabelOnX, TheHoverEndsWhenTheMouseLeavesAfterTheContextMenu)
{
    if (!test::HaveXdotool())
        GTEST_SKIP() << "xdotool missing";
    test::TempRegistry registry;
    TForm1 form;
    form.FormCreate();
    form.PageControl1->setCurrentWidget(form.TabSheetAbout);
    form.move(50, 50);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TUrlLabel* link = form.UrlLabelSite;
    const QRect place = link->geometry();

    ASSERT_TRUE(test::Xdotool({QStringLiteral("mousemove"), QString::number(link->mapToGlobal(QPoint(8, 8)).x()),
                               QString::number(link->mapToGlobal(QPoint(8, 8)).y())}));
    ASSERT_TRUE(WaitUntil([&] { return link->HoverShown(); }, 3000));
    EXPECT_EQ(link->geometry(), place);  // the hover font does not move the label

    // The menu runs its own event loop until it closes: the right click
    // and the Escape that closes the menu are both sent from outside it.
    bool menuSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!menuSeen && QApplication::activePopupWidget()) {
            menuSeen = true;
            QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        }
    });
    watch.start(50);
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("3")}));
    ASSERT_TRUE(WaitUntil([&] { return menuSeen && QApplication::activePopupWidget() == nullptr; }, 5000));
    watch.stop();
    const QPoint away = form.mapToGlobal(QPoint(5, form.height() - 5));
    ASSERT_TRUE(test::Xdotool({QStringLiteral("mousemove"), QString::number(away.x()), QString::number(away.y())}));
    EXPECT_TRUE(WaitUntil([&] { return !link->HoverShown(); }, 3000)) << "the underline stayed";

    // The mail label keeps its place too while it shows the hover font.
    TUrlLabel* mail = form.UrlLabelMail;
    const QRect mailPlace = mail->geometry();
    const QPoint on = mail->mapToGlobal(QPoint(5, mail->height() / 2));
    ASSERT_TRUE(test::Xdotool({QStringLiteral("mousemove"), QString::number(on.x()), QString::number(on.y())}));
    ASSERT_TRUE(WaitUntil([&] { return mail->HoverShown(); }, 3000));
    EXPECT_EQ(mail->geometry(), mailPlace);
    EXPECT_TRUE(mail->alignment() & Qt::AlignLeft);
}

}  // namespace
}  // namespace qx
