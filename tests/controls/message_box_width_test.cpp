// The real message box is never narrower than its title bar needs, so the
// window manager shows the whole caption, "— Quorvix" included.
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/message_service.h"

namespace qx {
namespace {

TEST(MessageService, RealBoxIsAtLeastAsWideAsItsTitle)
{
    SetMessageBoxer(nullptr);
    const QString oldDisplayName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvix"));
    EXPECT_EQ(ShownWindowTitle(QStringLiteral("Warning")), QString::fromUtf8("Warning \u2014 Quorvix"));
    EXPECT_EQ(ShownWindowTitle(QStringLiteral("Quorvix")), QStringLiteral("Quorvix"));

    for (MsgKind kind : {MsgKind::Question, MsgKind::Warning, MsgKind::Information, MsgKind::Error}) {
        const QString caption = CaptionForStyle(StyleForKind(kind));
        SCOPED_TRACE(caption.toStdString());
        int width = 0, needed = 0, titleText = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible() || width)
                    continue;
                width = box->width();
                needed = MinimumWidthForTitle(*box);
                titleText = QFontMetrics(box->font()).horizontalAdvance(ShownWindowTitle(box->windowTitle()));
                box->buttons().front()->click();
            }
        });
        poll.start(5);
        QXMessageOut("x", kind);  // a short text: the box alone would be narrower than its title
        ASSERT_GT(width, 0);
        EXPECT_GE(width, needed);
        EXPECT_GT(needed, titleText);
    }
    QGuiApplication::setApplicationDisplayName(oldDisplayName);
}

}  // namespace
}  // namespace qx
