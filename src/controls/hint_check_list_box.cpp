#include "controls/hint_check_list_box.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include "controls/one_line_text.h"

namespace qx {

int AvailableTextWidth(int clientWidth, int textStart)
{
    return clientWidth - textStart;
}

bool NeedsItemHint(int textWidth, int availableWidth)
{
    return textWidth > availableWidth;
}

HintPlan PlanHint(int count, int availableWidth, int under, int firstVisible, const QRect& clientRect,
                  const std::function<int(int)>& textWidth,
                  const std::function<std::optional<QRect>(int)>& itemRect)
{
    HintPlan plan;
    plan.CursorRect = clientRect;
    if (count <= 0)
        return plan;
    if (under >= count)
        under = -1;
    if (under >= 0 && NeedsItemHint(textWidth(under), availableWidth)) {
        if (std::optional<QRect> r = itemRect(under)) {
            plan.ItemIndex = under;
            plan.CursorRect = *r;
            return plan;
        }
    }
    // Upwards: the nearest clipped entry above the mouse (from the last entry
    // when the mouse is below them all), within the visible entries.
    for (int i = under >= 0 ? under - 1 : count - 1; i >= firstVisible && i >= 0; --i) {
        if (NeedsItemHint(textWidth(i), availableWidth)) {
            if (std::optional<QRect> r = itemRect(i))
                plan.CursorRect.setTop(r->bottom() + 1);
            break;
        }
    }
    // Downwards, only from an entry: up to the first clipped entry that still
    // starts inside the area.
    if (under >= 0) {
        for (int i = under + 1; i < count; ++i) {
            std::optional<QRect> r = itemRect(i);
            if (!r || r->top() > plan.CursorRect.bottom())
                break;
            if (NeedsItemHint(textWidth(i), availableWidth)) {
                plan.CursorRect.setBottom(r->top() - 1);
                break;
            }
        }
    }
    return plan;
}

THintWindowCustomFont::THintWindowCustomFont(QWidget* parent, QWidget* mouseTarget)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                          Qt::WindowDoesNotAcceptFocus),
      mouseTarget_(mouseTarget)
{
    // The hint lies over the entry; the mouse must still reach the list.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setObjectName(QStringLiteral("itemHint"));
}

QSize THintWindowCustomFont::CalcHintSize(const QString& text, const QFont& font) const
{
    QFontMetrics fm(font);
    return {fm.horizontalAdvance(text) + 2 * kInsetX, fm.height() + 2 * kInsetY};
}

void THintWindowCustomFont::ActivateHint(const QPoint& textTopLeft, const QString& text, const QFont& font)
{
    text_ = text;
    setFont(font);
    setGeometry(QRect(textTopLeft - QPoint(kInsetX, kInsetY), CalcHintSize(text, font)));
    show();
    // On X11 the window is mapped taking the mouse although it was created
    // transparent for input; asking again once it shows lets the mouse pass
    // through to the list, as a hint should.
    if (QWindow* window = windowHandle()) {
        window->setFlag(Qt::WindowTransparentForInput, false);
        window->setFlag(Qt::WindowTransparentForInput, true);
    }
    raise();
    update();
}

bool THintWindowCustomFont::event(QEvent* event)
{
    // Where the platform still gives the mouse to the hint, it goes on to the
    // list underneath, so that entries can be clicked and hints follow.
    if (!mouseTarget_)
        return QWidget::event(event);
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF global = mouse->globalPosition();
        QMouseEvent forwarded(mouse->type(), mouseTarget_->mapFromGlobal(global), global, mouse->button(),
                              mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(mouseTarget_, &forwarded);
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPointF global = wheel->globalPosition();
        QWheelEvent forwarded(mouseTarget_->mapFromGlobal(global), global, wheel->pixelDelta(), wheel->angleDelta(),
                              wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
        QCoreApplication::sendEvent(mouseTarget_, &forwarded);
        return true;
    }
    case QEvent::Leave: {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(mouseTarget_, &leave);
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

void THintWindowCustomFont::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::ToolTipBase));
    p.setPen(pal.color(QPalette::ToolTipText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(font());
    p.drawText(QPoint(kInsetX, kInsetY + QFontMetrics(font()).ascent()), text_);
}

namespace {

// Draws and measures each entry on one line: a folder name may hold a line
// break, which would otherwise make its entry two lines high. The entry's
// text itself, which the search uses, is left as it is.
class OneLineItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = OneLineText(option->text);
    }
};

}  // namespace

THintCheckListBox::THintCheckListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new OneLineItemDelegate(this));
    // Long entries are clipped at the right edge, as in a plain list box;
    // the item hint is what shows them whole.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    viewport()->setMouseTracking(true);
    hint_ = new THintWindowCustomFont(this, viewport());
    // Anything that moves or changes the entries ends a hint that shows them.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { EndHint(); });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { EndHint(); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] { EndHint(); });
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] {
        if (hint_->isVisible())
            EndHint();
    });
}

QListWidgetItem* THintCheckListBox::AddEntry(const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool THintCheckListBox::IsChecked(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void THintCheckListBox::SetChecked(int index, bool checked)
{
    if (QListWidgetItem* it = item(index))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::vector<bool> THintCheckListBox::CheckMarks() const
{
    std::vector<bool> marks;
    for (int i = 0; i < count(); ++i)
        marks.push_back(IsChecked(i));
    return marks;
}

int THintCheckListBox::TextStart(int index) const
{
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    const QListWidgetItem* it = item(index);
    opt.rect = it ? visualItemRect(it) : QRect(0, 0, viewport()->width(), fontMetrics().height());
    opt.text = it ? it->text() : QString();
    opt.checkState = it ? it->checkState() : Qt::Unchecked;
    opt.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator;
    const QRect textRect = style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, this);
    // The style draws the text this far inside its rectangle.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return textRect.left() - opt.rect.left() + margin;
}

HintPlan THintCheckListBox::ShowHintAt(const QPoint& pos, const QPoint& globalPos)
{
    const QRect client = viewport()->rect();
    const int textStart = count() > 0 ? TextStart(0) : 0;
    const int available = AvailableTextWidth(client.width(), textStart);
    const QModelIndex underIndex = indexAt(pos);
    const QModelIndex topIndex = indexAt(QPoint(client.left() + 1, client.top() + 1));
    const QFontMetrics fm(font());
    HintPlan plan = PlanHint(
        count(), available, underIndex.isValid() ? underIndex.row() : -1, topIndex.isValid() ? topIndex.row() : 0,
        client, [&](int i) { return fm.horizontalAdvance(OneLineText(item(i)->text())); },
        [&](int i) -> std::optional<QRect> {
            QRect r = visualItemRect(item(i));
            return r.isValid() ? std::optional<QRect>(r) : std::nullopt;
        });

    hintActive_ = true;
    cursorRect_ = plan.CursorRect;
    if (plan.ItemIndex >= 0) {
        QToolTip::hideText();
        const QRect r = plan.CursorRect;
        // The hint's text lies exactly over the entry's own text.
        const QPoint textTopLeft(r.left() + textStart, r.top() + (r.height() - fm.height()) / 2);
        hint_->ActivateHint(viewport()->mapToGlobal(textTopLeft), OneLineText(item(plan.ItemIndex)->text()), font());
        return plan;
    }
    hint_->hide();
    if (toolTip().isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, toolTip(), viewport(), plan.CursorRect);
    return plan;
}

bool THintCheckListBox::MouseStillOverList() const
{
    const QPoint global = QCursor::pos();
    if (!viewport()->rect().contains(viewport()->mapFromGlobal(global)))
        return false;
    // Another window over the list (a message box) takes the mouse too.
    const QWidget* under = QApplication::widgetAt(global);
    return under == viewport() || under == hint_ || (under && viewport()->isAncestorOf(under));
}

void THintCheckListBox::EndHint()
{
    hintActive_ = false;
    hint_->hide();
}

bool THintCheckListBox::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        ShowHintAt(help->pos(), help->globalPos());
        return true;
    }
    case QEvent::MouseMove:
        // Leaving the hint's area asks again at once, so the item hint
        // follows the mouse from entry to entry while a hint is up.
        if (hintActive_) {
            auto* move = static_cast<QMouseEvent*>(event);
            QPoint pos = move->position().toPoint();
            if (!cursorRect_.contains(pos))
                ShowHintAt(pos, move->globalPosition().toPoint());
        }
        break;
    case QEvent::Leave:
        // Showing the hint over the entry can count as leaving the list
        // although the mouse stayed: only a mouse now elsewhere ends the hint.
        if (MouseStillOverList())
            break;
        EndHint();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        EndHint();
        break;
    default:
        break;
    }
    return QListWidget::viewportEvent(event);
}

void THintCheckListBox::hideEvent(QHideEvent* event)
{
    EndHint();
    QListWidget::hideEvent(event);
}

}  // namespace qx
