#include "controls/result_list_view.h"

#include <QAction>
#include <QFontMetricsF>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string_view>
#include <exception>

#include "controls/message_service.h"
#include "controls/path_elide.h"
#include "controls/state_images.h"

namespace qx {

namespace {

// Room a cell's text takes besides the text itself: the style draws it this
// far inside the cell on each side.
int CellTextMargin(const QWidget* widget)
{
    return widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

// A text's width in whole pixels as the style lays it out: rounded up, so
// that a text said to fit is never elided when drawn.
int TextWidth(const QFontMetricsF& metrics, const QString& text)
{
    return qCeil(metrics.horizontalAdvance(text));
}

// The standard delegate, with its option set-up made reachable so that hit
// testing measures the row image exactly where painting puts it. A folder
// path too wide for its column is shortened in the middle, so that the start
// and the last folders both stay readable.
class ResultItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void InitOption(QStyleOptionViewItem* option, const QModelIndex& index) const
    {
        initStyleOption(option, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != kPathColumn || !option.widget)
            return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        const QRect textRect = widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const QFontMetricsF metrics(opt.font);
        opt.text = ElidePathMiddle(opt.text, [&metrics](const QString& t) { return TextWidth(metrics, t); },
                                   textRect.width() - 2 * CellTextMargin(widget));
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }
};

// The frame around every marking command: busy cursor and no repainting
// while the marks change; afterwards, whatever happened, the rows repainted,
// the summary shown and the cursor back.
class MarkingFrame {
public:
    explicit MarkingFrame(ResultListView& view) : view_(view)
    {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        view_.setUpdatesEnabled(false);
    }
    ~MarkingFrame()
    {
        view_.setUpdatesEnabled(true);
        view_.ShowCheckedSummary();
        QGuiApplication::restoreOverrideCursor();
    }
    MarkingFrame(const MarkingFrame&) = delete;
    MarkingFrame& operator=(const MarkingFrame&) = delete;

private:
    ResultListView& view_;
};

}  // namespace

void InitAltGroupColorFromSystem()
{
    const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Base).toRgb();
    InitAltGroupColor(window.red(), window.green(), window.blue());
}

// ----------------------------------------------------------------- view

ResultListView::ResultListView(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("ListView1"));
    model_ = new ResultListModel(this);
    setItemDelegate(new ResultItemDelegate(this));
    setModel(model_);

    // A flat report list: no tree decoration, equal row heights (which keeps
    // large lists fast), whole rows selected, several at once, no editing.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(kStateImageWidth, kStateImageHeight));
    setFrameShape(QFrame::NoFrame);
    setSortingEnabled(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);

    QHeaderView* head = header();
    head->setStretchLastSection(false);
    head->setSectionsMovable(false);
    head->setSectionsClickable(true);
    for (int column = 0; column < kResultColumnCount; ++column)
        head->resizeSection(column, kResultColumnWidths[column]);
    connect(head, &QHeaderView::sectionClicked, this, &ResultListView::ColumnClicked);
    connect(head, &QHeaderView::sectionResized, this, [this](int column) { OnSectionResized(column); });

    idleBase_ = palette().color(QPalette::Active, QPalette::Base);
    busyBase_ = palette().color(QPalette::Active, QPalette::Button);

    layoutTimer_ = new QTimer(this);
    layoutTimer_->setSingleShot(true);
    connect(layoutTimer_, &QTimer::timeout, this, [this] { CatchUpLayout(); });

    BuildPopup();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ResultListView::UpdateSelectionDependentEntries);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &ResultListView::UpdateSelectionDependentEntries);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &ResultListView::UpdateSelectionDependentEntries);
    connect(model_, &QAbstractItemModel::modelReset, this, &ResultListView::UpdateSelectionDependentEntries);
    UpdateSelectionDependentEntries();
}

void ResultListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    const bool dueForLayout =
        !layoutBehind_ && (!sinceLayout_.isValid() || sinceLayout_.nsecsElapsed() >= layoutIntervalNs_);
    if (parent.isValid() || dueForLayout) {
        QTreeView::rowsInserted(parent, start, end);  // lays out again soon, as usual
        return;
    }
    QAbstractItemView::rowsInserted(parent, start, end);
    layoutBehind_ = true;
    if (!layoutTimer_->isActive()) {
        const qint64 waitNs = layoutIntervalNs_ - sinceLayout_.nsecsElapsed();
        layoutTimer_->start(static_cast<int>(std::max<qint64>(0, waitNs / 1000000)));
    }
}

void ResultListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles)
{
    // More rows than any screen shows at once.
    constexpr int kManyRows = 256;
    if (!topLeft.parent().isValid() && bottomRight.row() - topLeft.row() >= kManyRows) {
        viewport()->update();
        return;
    }
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

void ResultListView::doItemsLayout()
{
    layoutBehind_ = false;
    layoutTimer_->stop();
    QElapsedTimer cost;
    cost.start();
    QTreeView::doItemsLayout();
    constexpr qint64 kMaxIntervalNs = 1000LL * 1000 * 1000;
    layoutIntervalNs_ = std::max(std::min(10 * cost.nsecsElapsed(), kMaxIntervalNs), minLayoutIntervalNs_);
    sinceLayout_.start();
}

void ResultListView::CatchUpLayout() const
{
    if (!layoutBehind_)
        return;
    auto* self = const_cast<ResultListView*>(this);
    self->scheduleDelayedItemsLayout();
    self->executeDelayedItemsLayout();
}

QModelIndex ResultListView::indexAt(const QPoint& point) const
{
    CatchUpLayout();
    return QTreeView::indexAt(point);
}

QRect ResultListView::visualRect(const QModelIndex& index) const
{
    CatchUpLayout();
    return QTreeView::visualRect(index);
}

void ResultListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    CatchUpLayout();
    QTreeView::scrollTo(index, hint);
}

void ResultListView::selectAll()
{
    CatchUpLayout();
    QTreeView::selectAll();
}

void ResultListView::BuildPopup()
{
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupListView"));
    auto entry = [this](const char* name, const char* text) {
        QAction* action = popup_->addAction(QString::fromUtf8(Tr("Quorvix", text)));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    popLaunchFile_ = entry("popLaunchFile", QX_TRANSLATE_NOOP("Quorvix", "启动文件"));
    popOpenDir_ = entry("popOpenDir", QX_TRANSLATE_NOOP("Quorvix", "打开目录"));
    popup_->addSeparator()->setObjectName(QStringLiteral("N1"));
    popCopySelected_ = entry("popCopySelected", QX_TRANSLATE_NOOP("Quorvix", "复制所选项"));
    popExportSelected_ = entry("popExportSelected", QX_TRANSLATE_NOOP("Quorvix", "导出所选项..."));
    popExportAll_ = entry("popExportAll", QX_TRANSLATE_NOOP("Quorvix", "导出所有项..."));

    // Ctrl+C is shown in the menu but handled by the list's key handler, so
    // it works only while the list has the focus.
    popCopySelected_->setShortcut(QKeySequence::Copy);
    popCopySelected_->setShortcutContext(Qt::WidgetShortcut);

    connect(popLaunchFile_, &QAction::triggered, this, &ResultListView::LaunchFileRequested);
    connect(popOpenDir_, &QAction::triggered, this, &ResultListView::OpenDirRequested);
    connect(popCopySelected_, &QAction::triggered, this, &ResultListView::CopySelectedRequested);
    connect(popExportSelected_, &QAction::triggered, this, &ResultListView::ExportSelectedRequested);
    connect(popExportAll_, &QAction::triggered, this, &ResultListView::ExportAllRequested);
}

void ResultListView::UpdateSelectionDependentEntries()
{
    // These rules depend only on the selection and the rows, so they are kept
    // current all the time; the shortcut then never acts on a stale state.
    const bool anySelected = selectionModel() && selectionModel()->hasSelection();
    popCopySelected_->setEnabled(anySelected);
    popExportSelected_->setEnabled(anySelected);
    popExportAll_->setEnabled(!List().Empty());
}

void ResultListView::AppendRows(std::vector<ResultRow>&& rows)
{
    const int first = model_->rowCount();
    model_->AppendRows(std::move(rows));
    WidenValueColumns(first, model_->rowCount());
}

void ResultListView::WidenValueColumns(int firstRow, int endRow)
{
    // Measuring every text of a large batch would cost more than the rest of
    // appending it. These texts (digits, hex digits, a date and a time) are
    // laid out character by character, so the sum of their characters'
    // advances finds the widest one, which alone is then measured exactly as
    // the list shows it.
    const QFontMetricsF metrics(font());
    std::array<qreal, 128> ascii;
    ascii.fill(-1);
    auto estimate = [&](std::string_view bytes) -> qreal {
        qreal sum = 0;
        for (unsigned char c : bytes) {
            if (c >= ascii.size())
                return std::numeric_limits<qreal>::max();  // measured exactly below
            if (ascii[c] < 0)
                ascii[c] = metrics.horizontalAdvance(QChar(c));
            sum += ascii[c];
        }
        return sum;
    };
    const int margins = 2 * CellTextMargin(this);
    for (int column : {kSizeColumn, kDateColumn, kCrcColumn}) {
        int widestRow = -1;
        qreal widestEstimate = 0;
        int exact = 0;  // rows with texts beyond ASCII, measured one by one
        bool stamped = false;  // a date shown in the locale's short form
        for (int row = firstRow; row < endRow; ++row) {
            const ResultRow& r = List().Row(static_cast<std::size_t>(row));
            if (column == kDateColumn && r.Time != 0) {
                stamped = true;
                continue;
            }
            char digits[24];
            std::string_view bytes = column == kDateColumn ? std::string_view(r.DateText)
                                     : column == kCrcColumn
                                         ? std::string_view(r.CrcText)
                                         : std::string_view(digits, std::to_chars(digits, digits + sizeof digits, r.Size).ptr - digits);
            qreal e = estimate(bytes);
            if (e == std::numeric_limits<qreal>::max())
                exact = std::max(exact, TextWidth(metrics, model_->index(row, column).data().toString()));
            else if (e > widestEstimate) {
                widestEstimate = e;
                widestRow = row;
            }
        }
        int width = stamped ? std::max(exact, DateColumnTextWidth()) : exact;
        if (widestRow >= 0)
            width = std::max(width, TextWidth(metrics, model_->index(widestRow, column).data().toString()));
        if (width > 0 && width + margins > header()->sectionSize(column))
            header()->resizeSection(column, width + margins);
    }
}

int ResultListView::DateColumnTextWidth() const
{
    if (dateTextWidth_ >= 0)
        return dateTextWidth_;
    // Digits are as wide as each other in the fonts of a list, so the widest
    // text has the longest month name and two-digit fields; afternoon and
    // morning both, for the locales that name them.
    const QFontMetricsF metrics(font());
    const QLocale& locale = model_->Locale();
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int hour : {10, 22}) {
            const std::uint32_t stamp = (std::uint32_t(2088 - 1980) << 25) | (std::uint32_t(month) << 21) |
                                        (28u << 16) | (std::uint32_t(hour) << 11) | (58u << 5) | 29u;
            widest = std::max(widest, TextWidth(metrics, ShortDateTimeText(stamp, locale)));
        }
    }
    dateTextWidth_ = widest;
    return widest;
}

void ResultListView::SetPathColumnFills(int spare)
{
    pathSpare_ = std::max(0, spare);
    FitPathColumn();
}

void ResultListView::FitPathColumn()
{
    if (pathSpare_ < 0 || fittingPath_)
        return;
    int others = 0;
    for (int column = 0; column < kResultColumnCount; ++column)
        if (column != kPathColumn)
            others += header()->sectionSize(column);
    const int room = width() - 2 * frameWidth() - pathSpare_ - others;
    fittingPath_ = true;
    header()->resizeSection(kPathColumn, std::max(kMinPathColumnWidth, room));
    fittingPath_ = false;
}

void ResultListView::OnSectionResized(int column)
{
    if (pathSpare_ < 0 || fittingPath_)
        return;
    if (column != kPathColumn) {
        FitPathColumn();
        return;
    }
    // The user dragged the path column: keep the room they left.
    int all = 0;
    for (int c = 0; c < kResultColumnCount; ++c)
        all += header()->sectionSize(c);
    pathSpare_ = std::max(0, width() - 2 * frameWidth() - all);
}

void ResultListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    FitPathColumn();
}

std::vector<int> ResultListView::ColumnWidths() const
{
    std::vector<int> widths;
    for (int column = 0; column < kResultColumnCount; ++column)
        widths.push_back(header()->sectionSize(column));
    return widths;
}

void ResultListView::SetColumnWidths(const std::vector<int>& widths)
{
    for (int column = 0; column < kResultColumnCount && column < int(widths.size()); ++column) {
        if (column == kPathColumn && pathSpare_ >= 0)
            continue;
        fittingPath_ = true;  // one fit after all of them
        header()->resizeSection(column, widths[size_t(column)]);
        fittingPath_ = false;
    }
    FitPathColumn();
}

void ResultListView::ClearRows()
{
    model_->ClearRows();
}

std::vector<std::size_t> ResultListView::SelectedRows() const
{
    std::vector<std::size_t> rows;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        if (range.parent().isValid())
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(static_cast<std::size_t>(row));
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int ResultListView::FocusedRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ResultListView::RunMarking(MarkingCommand command)
{
    try {
        std::vector<std::size_t> selected;
        if (NeedsSelection(command)) {
            selected = SelectedRows();
            if (selected.empty()) {
                QXMessageOut(kNoFileSelected, MsgKind::Warning);
                return;
            }
        }
        RunInMarkingFrame([&](ResultList& list) { ApplyMarking(list, command, selected); });
    } catch (const std::exception& error) {
        // The frame has already restored the list; a failure must not take
        // the program down from inside a button click.
        QXMessageOut(error.what(), MsgKind::Error);
    }
}

void ResultListView::RunInMarkingFrame(const std::function<void(ResultList&)>& change)
{
    MarkingFrame frame(*this);
    ResultListModel::Edit edit(*model_);
    change(edit.List());
}

void ResultListView::ToggleRow(std::size_t row)
{
    if (row >= RowCount())
        return;
    model_->ToggleEntry(row);
    ShowCheckedSummary();
}

void ResultListView::ShowCheckedSummary()
{
    emit CheckedSummaryChanged(QString::fromUtf8(List().SummaryText()));
}

void ResultListView::SetBusyLook(bool busy)
{
    QPalette look = palette();
    look.setColor(QPalette::Base, busy ? busyBase_ : idleBase_);
    setPalette(look);
}

QRect ResultListView::StateIconRect(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= RowCount())
        return {};
    const QModelIndex index = model_->index(row, 0);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    static_cast<const ResultItemDelegate*>(itemDelegate())->InitOption(&option, index);
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

ListHit ResultListView::HitTest(const QPoint& viewportPoint, int* row) const
{
    if (row)
        *row = -1;
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid())
        return ListHit::Nowhere;
    if (row)
        *row = index.row();
    if (index.column() != 0)
        return ListHit::OnItem;
    if (StateIconRect(index.row()).contains(viewportPoint))
        return ListHit::OnStateIcon;
    return ListHit::OnLabel;
}

void ResultListView::PopupListViewPopup(const QPoint& viewportPoint)
{
    const ListHit hit = HitTest(viewportPoint);
    const bool onRow = hit == ListHit::OnItem || hit == ListHit::OnLabel;
    popLaunchFile_->setEnabled(onRow);
    popOpenDir_->setEnabled(onRow);
    UpdateSelectionDependentEntries();
}

bool ResultListView::ToggleOnStateIconPress(const QPoint& viewportPoint, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return false;
    if (mouseToggleGate_ && !mouseToggleGate_())
        return false;
    int row = -1;
    const ListHit hit = HitTest(viewportPoint, &row);
    if (row < 0)
        return false;
    if (hit == ListHit::OnStateIcon)
        model_->ToggleEntry(static_cast<std::size_t>(row));
    ShowCheckedSummary();
    return hit == ListHit::OnStateIcon;
}

void ResultListView::mousePressEvent(QMouseEvent* event)
{
    CatchUpLayout();
    // A press on a row image is the check box: it toggles the mark and leaves
    // the selection alone. Any other press is the list's own business.
    if (ToggleOnStateIconPress(event->position().toPoint(), event->button())) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void ResultListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click comes first and opens the file unless it was on a row
    // image; the second press then counts as a press of its own, so a double
    // click on a row image toggles the mark twice.
    if (event->button() == Qt::LeftButton) {
        if (HitTest(event->position().toPoint()) != ListHit::OnStateIcon)
            emit LaunchFileRequested();
    }
    mousePressEvent(event);
}

void ResultListView::keyPressEvent(QKeyEvent* event)
{
    CatchUpLayout();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit LaunchFileRequested();
        event->accept();
        return;
    case Qt::Key_Space:
        // Not subject to the busy test of the mouse: the keyboard cannot
        // reach the list while a search has disabled it.
        if (FocusedRow() >= 0)
            ToggleRow(static_cast<std::size_t>(FocusedRow()));
        event->accept();
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Copy)) {
        if (popCopySelected_->isEnabled())
            popCopySelected_->trigger();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ResultListView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!popupAutoOpen_) {
        event->ignore();
        return;
    }
    const QPoint point = event->reason() == QContextMenuEvent::Mouse
                             ? event->pos()
                             : viewport()->mapFromGlobal(QCursor::pos());
    PopupListViewPopup(point);
    popup_->popup(event->globalPos());
    event->accept();
}

}  // namespace qx
