/*
 * Serves the result rows held in list_ to Qt views as a flat table, and turns edits of those rows
 * into the signals the views need. shownRows_ is the row count the views were last told. data()
 * reads list_ directly, and CatchUpRowCount resets the views whenever the two counts differ, which
 * the editing methods do first. Edit nests: when the outermost one ends, the views get that reset
 * or a repaint of every row's image and shade. The file also turns packed date stamps into short
 * locale text.
 */
#include "controls/result_list_model.h"

#include <QColor>
#include <QDateTime>
#include <QIcon>
#include <algorithm>
#include <array>

#include "controls/one_line_text.h"
#include "controls/state_images.h"

namespace qx {

namespace {

// The row image as an icon that looks the same in every mode: a selected or
// disabled row must still show its group shade and its mark.
const QIcon& StateIcon(int index)
{
    // Built once on first use: each state image goes into every icon mode, so the view never greys
    // or tints it.
    static const std::array<QIcon, kStateImageCount> icons = [] {
        std::array<QIcon, kStateImageCount> made;
        for (int i = 0; i < kStateImageCount; ++i) {
            QIcon& icon = made[static_cast<std::size_t>(i)];
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
                icon.addPixmap(StateImage(i), mode);
        }
        return made;
    }();
    // Only the low two bits pick the icon, so an index of 5 shows icon 1.
    return icons[static_cast<std::size_t>(index & 3)];
}

QString FromLocal(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString ShortDateTimeText(std::uint32_t dosTime, const QLocale& locale)
{
    // The day is 5 bits from bit 16 and the month 4 bits from bit 21; the year is the bits from 25
    // up plus 1980. The hour starts at bit 11, the minute at bit 5, and seconds are stored halved
    // in the low 5 bits. Year field 44, month 6, day 15, hour 12, minute 30 and low bits 10 give
    // 2024-06-15 12:30:20.
    const unsigned day = (dosTime >> 16) & 31, month = (dosTime >> 21) & 15, year = 1980 + (dosTime >> 25);
    const unsigned second = (dosTime & 31) * 2, minute = (dosTime >> 5) & 63, hour = (dosTime >> 11) & 31;
    const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    const QTime time(static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second));
    // Out-of-range fields such as month 0 or hour 25 give an empty text, which data() replaces
    // with DateText.
    if (!date.isValid() || !time.isValid())
        return {};
    QString text = locale.toString(date, QLocale::ShortFormat);
    // A stamp at exactly midnight shows the date alone.
    if (time != QTime(0, 0))
        text += u' ' + locale.toString(time, QLocale::ShortFormat);
    return text;
}

ResultListModel::ResultListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    // Reports shownRows_ rather than list_'s count, so views see only rows they were told about.
    return parent.isValid() ? 0 : static_cast<int>(shownRows_);
}

int ResultListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kResultColumnCount;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    // During an edit the view may still ask for rows that are gone.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= list_.Count())
        return {};
    const ResultRow& row = list_.Row(static_cast<std::size_t>(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        // A name may hold a line break; the row shows it on one line.
        case 0: return OneLineText(FromLocal(row.Name));
        case 1: return OneLineText(FromLocal(row.Folder));
        case 2: return QString::number(row.Size);
        case 3: {
            // Shown in the locale's short form; the text itself (with its
            // seconds) is what copies, exports and the date sort use.
            const QString shortText = row.Time ? ShortDateTimeText(row.Time, locale_) : QString();
            return shortText.isEmpty() ? FromLocal(row.DateText) : shortText;
        }
        case 4: return FromLocal(row.CrcText);
        default: return {};
        }
    case Qt::DecorationRole:
        if (index.column() == 0)
            return StateIcon(row.StateIndex());
        return {};
    case Qt::BackgroundRole:
        // Parity-0 rows keep the list's own colour, which follows busy/idle.
        if (row.Parity == 1)
            return QColor(AltGroupColor.R, AltGroupColor.G, AltGroupColor.B);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == kSizeColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kResultColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(Tr("Quorvix", kResultColumnCaptions[section]));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((section == kSizeColumn ? Qt::AlignRight : Qt::AlignLeft) |
                                   Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ResultListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ResultListModel::AppendRows(std::vector<ResultRow>&& rows)
{
    CatchUpRowCount();  // rows changed behind the model are told first
    if (rows.empty())
        return;
    // New rows start at the current end: with 10 rows and 3 new ones, rows 10 to 12 are announced.
    const int first = static_cast<int>(list_.Count());
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    list_.Append(std::move(rows));
    shownRows_ = list_.Count();
    endInsertRows();
}

void ResultListModel::ClearRows()
{
    beginResetModel();
    list_.Clear();
    shownRows_ = 0;
    endResetModel();
}

void ResultListModel::RemoveRows(std::vector<std::size_t> indices)
{
    CatchUpRowCount();
    // Sorting and removing duplicates lets out-of-range indices be cut from the back and runs be
    // found by adjacency. With 10 rows, 7, 3, 4, 3, 99 becomes 3, 4, 7, which gives runs 3-4 and
    // 7-7.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    while (!indices.empty() && indices.back() >= list_.Count())
        indices.pop_back();
    if (indices.empty())
        return;

    // Runs of consecutive rows, removed from the bottom up so that the
    // indices of the runs above stay valid.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i : indices) {
        if (!runs.empty() && runs.back().second + 1 == i)
            runs.back().second = i;
        else
            runs.emplace_back(i, i);
    }
    // Each run costs a pass over the rows below it; with many scattered runs
    // one reset is cheaper than many removals (the selection is lost then).
    constexpr std::size_t kMaxSeparateRuns = 64;
    if (runs.size() > kMaxSeparateRuns) {
        beginResetModel();
        list_.RemoveRows(std::move(indices));
        shownRows_ = list_.Count();
        endResetModel();
        return;
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        beginRemoveRows({}, static_cast<int>(run->first), static_cast<int>(run->second));
        // The run is expanded into each of its row indices for list_.
        std::vector<std::size_t> doomed;
        for (std::size_t i = run->first; i <= run->second; ++i)
            doomed.push_back(i);
        list_.RemoveRows(std::move(doomed));
        shownRows_ = list_.Count();
        endRemoveRows();
    }
}

void ResultListModel::ReorderRows(const std::vector<std::size_t>& order)
{
    CatchUpRowCount();
    // An order of a different length than the list is ignored. order[to] names the old row that
    // moves to place to.
    if (order.size() != list_.Count())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // This inverts order: order 2, 0, 1 gives newRowOf 1, 2, 0, so old row 0 goes to place 1.
    std::vector<int> newRowOf(order.size());
    for (std::size_t to = 0; to < order.size(); ++to)
        newRowOf[order[to]] = static_cast<int>(to);
    // Selection and focus follow their rows to the new places.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(createIndex(newRowOf[static_cast<std::size_t>(index.row())], index.column()));
    list_.Reorder(order);
    // Persistent indices move after list_ is reordered and before layoutChanged, inside the pair
    // of signals the views expect.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool ResultListModel::ToggleEntry(std::size_t row)
{
    const bool checked = list_.ToggleEntry(row);
    // Only the toggled row's image and shade are repainted.
    RowsChanged(row, row);
    return checked;
}

void ResultListModel::RowsChanged(std::size_t first, std::size_t last)
{
    // The range is clamped to both counts: 5 to 20 with 10 shown rows repaints rows 5 to 9. Only
    // images and shades are announced, not texts.
    const std::size_t count = std::min(shownRows_, list_.Count());
    if (count == 0 || first > last || first >= count)
        return;
    last = std::min(last, count - 1);
    emit dataChanged(index(static_cast<int>(first), 0),
                     index(static_cast<int>(last), kResultColumnCount - 1),
                     {Qt::DecorationRole, Qt::BackgroundRole});
}

void ResultListModel::AllRowsChanged()
{
    // On an empty list the count is zero, so RowsChanged returns at once.
    RowsChanged(0, list_.Count() - 1);
}

void ResultListModel::CatchUpRowCount()
{
    // Rows added or removed in list_ without the model's signals are announced as one reset.
    if (shownRows_ == list_.Count())
        return;
    beginResetModel();
    shownRows_ = list_.Count();
    endResetModel();
}

ResultListModel::Edit::Edit(ResultListModel& model) : model_(model)
{
    // Edits nest; only the end of the outermost Edit acts.
    ++model_.editDepth_;
}

ResultListModel::Edit::~Edit()
{
    if (--model_.editDepth_ > 0)
        return;
    if (model_.shownRows_ != model_.list_.Count())
        model_.CatchUpRowCount();
    else
        model_.AllRowsChanged();
}

}  // namespace qx
