// The rows of the result list with their check marks, and the running count
// and size of the checked rows. Plain data: the list view shows it, but the
// marking, delete, move and sort code work on it without any widget.
#pragma once

#include <cstddef>
#include <compare>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "search/result_row.h"
#include "platform/tr_text.h"

namespace qx {

// The status line texts of the checked-files summary.
inline constexpr const char* kSummaryNothingChecked = QX_TRANSLATE_NOOP("Quorvix", "未选择文件.(点击图标选择删除文件)");
inline constexpr const char* kSummaryOneFileFormat = QX_TRANSLATE_NOOP("Quorvix", "1 个文件大小为 %llu kB 已选择.");
inline constexpr const char* kSummaryManyFilesFormat = QX_TRANSLATE_NOOP("Quorvix", "%u 文件总计大小为 %llu kB 已选择.");

// The status line for `count` checked rows of `size` bytes in total. The size
// is kept in 64 bits: a 32-bit total would wrap at 4 GiB and show a wrong
// figure for large selections.
std::string CheckedSummaryText(std::uint32_t count, std::uint64_t size);

struct RgbColor {
    int R = 0;
    int G = 0;
    int B = 0;
    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

// The background of the second shade of groups, derived from the window
// colour: a shade darker on light windows, a shade lighter on dark ones.
RgbColor ComputeAltGroupColor(int r, int g, int b);

// Background of parity-1 rows; (238, 238, 238) until start-up sets it from
// the window colour with InitAltGroupColor.
extern RgbColor AltGroupColor;
void InitAltGroupColor(int windowR, int windowG, int windowB);

// The rows of a list in the order they are shown, without copying them: a
// sort changes only the order in which the rows are looked up. A plain
// vector of rows converts to a view of its rows in their own order.
class RowsView {
public:
    RowsView(const std::vector<ResultRow>& rows) : rows_(rows.data()), size_(rows.size()) {}
    RowsView(const ResultRow* rows, const std::uint32_t* order, std::size_t size)
        : rows_(rows), order_(order), size_(size)
    {
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const ResultRow& operator[](std::size_t i) const { return rows_[order_ ? order_[i] : i]; }
    const ResultRow& front() const { return (*this)[0]; }
    const ResultRow& back() const { return (*this)[size_ - 1]; }

    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ResultRow;
        using difference_type = std::ptrdiff_t;
        using pointer = const ResultRow*;
        using reference = const ResultRow&;

        Iterator() = default;
        // Holds the view's pointers, not the view: iterators may outlive a
        // temporary view.
        Iterator(const RowsView& view, std::size_t i) : rows_(view.rows_), order_(view.order_), i_(i) {}
        reference operator*() const { return At(i_); }
        pointer operator->() const { return &At(i_); }
        reference operator[](difference_type n) const { return At(i_ + n); }
        Iterator& operator++() { ++i_; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++i_; return old; }
        Iterator& operator--() { --i_; return *this; }
        Iterator operator--(int) { Iterator old = *this; --i_; return old; }
        Iterator& operator+=(difference_type n) { i_ += n; return *this; }
        Iterator& operator-=(difference_type n) { i_ -= n; return *this; }
        friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
        friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
        friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b)
        {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.i_ <=> b.i_; }

    private:
        reference At(std::size_t i) const { return rows_[order_ ? order_[i] : i]; }

        const ResultRow* rows_ = nullptr;
        const std::uint32_t* order_ = nullptr;
        std::size_t i_ = 0;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size_}; }

private:
    const ResultRow* rows_ = nullptr;
    const std::uint32_t* order_ = nullptr;  // null: the rows' own order
    std::size_t size_ = 0;
};

class ResultList {
public:
    std::size_t Count() const { return order_.size(); }
    bool Empty() const { return order_.empty(); }
    const ResultRow& Row(std::size_t i) const { return rows_[order_[i]]; }
    // The rows in the order shown. Valid until the list changes.
    RowsView Rows() const { return {rows_.data(), order_.data(), order_.size()}; }

    // Appends rows at the end (a search appends whole groups). Rows that come
    // in checked are counted, so the counters stay exact.
    void Append(std::vector<ResultRow>&& rows);
    void Append(ResultRow&& row);
    void Clear();

    // Checking an already checked row, or unchecking an unchecked one, does
    // nothing. Both return whether the row changed.
    bool CheckEntry(std::size_t i);
    bool UncheckEntry(std::size_t i);
    // Flips the row's mark; returns the new state.
    bool ToggleEntry(std::size_t i);

    // Sets the row's check bit without touching the counters; for commands
    // that set the counters themselves afterwards (check all, uncheck all).
    void SetCheckBitRaw(std::size_t i, bool checked) { rows_[order_[i]].Checked = checked; }

    // Recomputes the counters from the rows.
    void RecountChecked();
    // The search sets both counters to 0 when it ends.
    void ResetCheckedCounters() { checkedCount_ = 0; checkedSize_ = 0; }
    void SetCheckedCounters(std::uint32_t count, std::uint64_t size)
    {
        checkedCount_ = count;
        checkedSize_ = size;
    }

    std::uint32_t CheckedCount() const { return checkedCount_; }
    std::uint64_t CheckedSize() const { return checkedSize_; }
    std::string SummaryText() const { return CheckedSummaryText(checkedCount_, checkedSize_); }

    // Removes the rows at `indices` (any order, duplicates ignored); checked
    // rows leave the counters.
    void RemoveRows(std::vector<std::size_t> indices);
    // Puts the rows in a new order: new row k is old row order[k]. `order`
    // must be a permutation of 0..Count()-1. Only the order of lookups
    // changes, so a million rows take milliseconds, not a pass that moves
    // every row.
    void Reorder(const std::vector<std::size_t>& order);
    // Sets the group parity of a row, keeping its check mark (sorting and the
    // clean-up after deleting renumber the groups this way).
    void SetParity(std::size_t i, std::uint8_t parity) { rows_[order_[i]].Parity = parity & 1; }

private:
    ResultRow& At(std::size_t i) { return rows_[order_[i]]; }

    std::vector<ResultRow> rows_;        // in the order they came
    std::vector<std::uint32_t> order_;   // shown row k is rows_[order_[k]]
    std::uint32_t checkedCount_ = 0;
    std::uint64_t checkedSize_ = 0;
};

}  // namespace qx
