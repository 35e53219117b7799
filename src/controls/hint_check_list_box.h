// A list of texts with check marks (folder list, include and exclude masks)
// that shows a clipped entry's full text in a hint laid over the entry.
#pragma once

#include <QListWidget>
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx {

// Room for an entry's text: the client width less the text's start (the
// check box and the gap after it).
int AvailableTextWidth(int clientWidth, int textStart);
// Whether an entry whose text is `textWidth` wide is clipped and so gets the
// item hint; a text exactly as wide as the room fits.
bool NeedsItemHint(int textWidth, int availableWidth);

// The answer to one hint query, worked out from the measured entries.
struct HintPlan {
    int ItemIndex = -1;  // the clipped entry under the mouse, or -1: ordinary hint
    QRect CursorRect;    // the hint stays while the mouse stays in here
};

// `under`: entry under the mouse or -1; `firstVisible`: the top entry;
// `clientRect`: the ordinary hint's area before narrowing. The ordinary
// hint's area ends at the nearest clipped entries above and below the
// mouse, so that reaching one of them brings up its item hint.
HintPlan PlanHint(int count, int availableWidth, int under, int firstVisible, const QRect& clientRect,
                  const std::function<int(int)>& textWidth,
                  const std::function<std::optional<QRect>(int)>& itemRect);

// The hint window that draws in the font it is given (the list's font).
class THintWindowCustomFont : public QWidget {
    Q_OBJECT
public:
    // Mouse input that reaches the hint goes on to `mouseTarget` (the list).
    THintWindowCustomFont(QWidget* parent, QWidget* mouseTarget);
    // Border plus padding between the window's edge and its text.
    static constexpr int kInsetX = 3;
    static constexpr int kInsetY = 2;
    // Shows `text` in `font` with the text's top-left at `textTopLeft`
    // (screen coordinates).
    void ActivateHint(const QPoint& textTopLeft, const QString& text, const QFont& font);
    QSize CalcHintSize(const QString& text, const QFont& font) const;
    const QString& Text() const { return text_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QWidget* mouseTarget_;
};

class THintCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit THintCheckListBox(QWidget* parent = nullptr);

    // Appends a checkable entry.
    QListWidgetItem* AddEntry(const QString& text, bool checked);
    bool IsChecked(int index) const;
    void SetChecked(int index, bool checked);
    // Check marks of all entries, in list order.
    std::vector<bool> CheckMarks() const;

    // The item hint window, visible while an item hint shows.
    const THintWindowCustomFont* ItemHint() const { return hint_; }
    // Where an entry's text starts, from the entry's left edge.
    int TextStart(int index) const;
    // Answers a hint query at `pos` (viewport coordinates), as a resting
    // mouse does; returns the plan it acted on.
    HintPlan ShowHintAt(const QPoint& pos, const QPoint& globalPos);

protected:
    bool viewportEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void EndHint();
    bool MouseStillOverList() const;

    THintWindowCustomFont* hint_ = nullptr;
    bool hintActive_ = false;  // a hint was asked for and the mouse has not left the list
    QRect cursorRect_;
};

}  // namespace qx
