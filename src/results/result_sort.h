// Sorting the result list by a column without breaking its groups apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "results/result_list.h"
#include "search/result_row.h"
#include "search/file_table.h"

namespace qx {

// The sort state of the list: the sorted column in bits 0 to 2 (7: none)
// and the descending flag in bit 3.
inline constexpr std::uint8_t kSortNone = 7;
inline constexpr std::uint8_t kSortColumnMask = 7;
inline constexpr std::uint8_t kSortDescending = 8;
extern std::uint8_t SortState;

// Whether `column` may be sorted after a search with `criteria`: only a
// column that every row of a group shares (name, size, date, CRC-32, each
// with its criterion); never the path.
bool ColumnSortable(int column, CompareCriteriaSet criteria);

// Compares two rows by the sort state: negative, zero or positive as `a`
// sorts before, with or after `b`. Names, paths and CRC-32 texts compare
// with the locale's collation ignoring case; sizes as 64-bit numbers; dates
// as the texts parse back, in whole days (rows less than a day apart are
// equal). A date text that no longer parses sorts after every other date,
// in either direction.
int ListView1Compare(const ResultRow& a, const ResultRow& b, std::uint8_t sortState);

// The order a sort puts the rows in: new row k is old row Order[k], and the
// groups in their new order are GroupLengths rows long.
struct SortOrder {
    std::vector<std::size_t> Order;
    std::vector<std::size_t> GroupLengths;
};

// Puts the groups in the order of the sort state's column, each group whole
// and with its rows in their order, groups with equal keys in their previous
// order. Only reads the rows, so it may run on another thread while nothing
// changes them.
SortOrder ComputeSortOrder(RowsView rows, std::uint8_t sortState);

// Moves the rows to `order` and gives the groups alternating parities from 1.
// Check marks stay on their rows. `reorder` performs the move (new row k =
// old row order[k]); without it the list reorders itself.
using RowReorder = std::function<void(const std::vector<std::size_t>& order)>;
void ApplySortOrder(ResultList& list, const SortOrder& order, const RowReorder& reorder = {});

// Both of the above.
void SortResultRows(ResultList& list, std::uint8_t sortState, const RowReorder& reorder = {});

// The sort state after a click on a column header: false (and no change)
// for a column that may not be sorted; otherwise the direction toggles when
// the column is already the sorted one, else it is sorted ascending.
bool NextSortState(std::uint8_t& sortState, int column, CompareCriteriaSet criteria);

// A click on a column header: NextSortState, then the sort; returns whether
// it sorted.
bool ListView1ColumnClick(ResultList& list, std::uint8_t& sortState, int column, CompareCriteriaSet criteria,
                          const RowReorder& reorder = {});

}  // namespace qx
