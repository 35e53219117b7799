#include "controls/url_label.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "controls/desktop_services.h"

namespace qx {

namespace {

TUrlLabel::PopupRunner& Runner()
{
    static TUrlLabel::PopupRunner runner;
    return runner;
}

std::string Bytes(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

}  // namespace

bool InstallHandCursor()
{
    return true;
}

TUrlLabel::TUrlLabel(QWidget* parent) : QLabel(parent), HoverFont(font()), normalFont_(font())
{
    setCursor(Qt::PointingHandCursor);
}

void TUrlLabel::SetPopupRunner(PopupRunner runner)
{
    Runner() = std::move(runner);
}

void TUrlLabel::HoverOn()
{
    if (!normalSaved_) {
        normalFont_ = font();
        normalSaved_ = true;
    }
    setFont(HoverFont);
}

void TUrlLabel::HoverOff()
{
    // Only a font saved by HoverOn is put back: a label whose font was set
    // after it was made keeps that font when it is disabled without ever
    // having shown the hover font.
    if (!normalSaved_)
        return;
    normalSaved_ = false;
    setFont(normalFont_);
}

bool TUrlLabel::MouseIsOver() const
{
    const QPoint global = QCursor::pos();
    return rect().contains(mapFromGlobal(global)) && QApplication::widgetAt(global) == this;
}

void TUrlLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if ((URLStyle & usHover) && isEnabled())
        HoverOn();
}

void TUrlLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    if ((URLStyle & usHover) && isEnabled())
        HoverOff();
}

void TUrlLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || !(URLStyle & usHover))
        return;
    if (isEnabled()) {
        if (MouseIsOver())
            HoverOn();
    } else {
        HoverOff();
    }
}

void TUrlLabel::Click()
{
    emit clicked();
    Shell().OpenUrl(Bytes(URL));
}

void TUrlLabel::CopyToClipboard()
{
    const QString& text = URLClipboard.isEmpty() ? URL : URLClipboard;
    if (!text.isEmpty())
        Clipboard().SetText(Bytes(text));
}

void TUrlLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

// A click is a left press and release on the label.
void TUrlLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    if (click)
        Click();
}

void TUrlLabel::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (!(URLStyle & usPopup)) {
        event->ignore();  // the parent's own menu, if it has one
        return;
    }
    QMenu menu(this);
    QAction* launch = menu.addAction(CaptionLaunch);
    QAction* copy = menu.addAction(CaptionCopy);
    const QPoint at = event->globalPos();
    QAction* chosen = Runner() ? Runner()(menu, at) : menu.exec(at);
    if (chosen == launch)
        Click();
    else if (chosen == copy)
        CopyToClipboard();
    // The menu held the mouse: the label may have seen an enter without its
    // leave. Look where the mouse is now, and again once the closed menu's
    // window is gone from the screen.
    SyncHover();
    QTimer::singleShot(100, this, [this] { SyncHover(); });
}

void TUrlLabel::SyncHover()
{
    if (!(URLStyle & usHover) || !isEnabled())
        return;
    if (MouseIsOver())
        HoverOn();
    else
        HoverOff();
}

}  // namespace qx
