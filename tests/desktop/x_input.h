// Real input on the X server for the desktop tests: xdotool moves the mouse,
// clicks and types through the XTEST extension, so events take the way a
// user's do (grabs of open popups included), which QTest's events skip.
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>

namespace qx::test {

inline bool HaveXdotool()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// Runs xdotool while the test's own event loop keeps going (the window must
// answer while the input arrives).
inline bool Xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForStarted(5000))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (p.state() != QProcess::NotRunning && timer.elapsed() < 20000)
        QTest::qWait(10);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

inline bool XClickAt(const QPoint& global)
{
    return Xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

inline bool XClick(const QWidget* widget, QPoint local = QPoint(-1, -1))
{
    if (local.x() < 0)
        local = widget->rect().center();
    return XClickAt(widget->mapToGlobal(local));
}

inline bool XType(const QString& text)
{
    return Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

inline bool XKey(const QString& key)
{
    return Xdotool({QStringLiteral("key"), key});
}

inline bool WaitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(20);
    }
    return true;
}

}  // namespace qx::test
