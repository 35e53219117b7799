// A text label that opens a web or "mailto:" link when clicked, shows its
// hover font while the mouse is over it, and offers a context menu to open
// the link or copy it. Links open through the desktop's shell service and
// copies go to its clipboard service (desktop_services.h).
#pragma once

#include <QFlags>
#include <QFont>
#include <QLabel>
#include <functional>

class QMenu;
class QAction;

namespace qx {

// Replaces the toolkit's hand-point cursor by the desktop's hand cursor.
// Qt's pointing-hand cursor already comes from the desktop's cursor theme,
// so there is nothing to replace; true: the links show the hand.
bool InstallHandCursor();

class TUrlLabel : public QLabel {
    Q_OBJECT
public:
    enum UrlLabelStyle { usHover = 1, usPopup = 2 };
    Q_DECLARE_FLAGS(TUrlLabelStyles, UrlLabelStyle)

    explicit TUrlLabel(QWidget* parent = nullptr);

    QString URL;            // what a click opens, handed unchanged to the shell
    QFont HoverFont;        // shown while the mouse is over the label
    TUrlLabelStyles URLStyle = TUrlLabelStyles(usHover | usPopup);
    QString URLClipboard;   // what Copy puts on the clipboard; empty: URL
    QString CaptionLaunch;  // context menu: open the link
    QString CaptionCopy;    // context menu: copy it

    // Click: the clicked signal first, then the link opens.
    void Click();
    // Puts URLClipboard, else URL, on the clipboard; nothing when both are empty.
    void CopyToClipboard();
    bool HoverShown() const { return normalSaved_; }

    // Shows the context menu at a screen position and returns the chosen
    // action (null: none). Tests put a chooser in; null restores the menu.
    using PopupRunner = std::function<QAction*(QMenu& menu, const QPoint& screenPos)>;
    static void SetPopupRunner(PopupRunner runner);

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void HoverOn();
    void HoverOff();
    // The hover font exactly while the mouse is over the label.
    void SyncHover();
    // Whether the mouse cursor is over this label (disabled or not) and no
    // other window or control covers it there.
    bool MouseIsOver() const;

    QFont normalFont_;
    bool normalSaved_ = false;
    bool pressed_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TUrlLabel::TUrlLabelStyles)

}  // namespace qx
