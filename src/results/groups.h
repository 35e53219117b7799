// The groups of the result list as ranges of rows, found in one pass, so
// that commands deciding per group stay linear in the length of the list.
#pragma once

#include <cstddef>
#include <vector>

#include "results/result_list.h"
#include "search/result_row.h"

namespace qx {

struct RowGroup {
    std::size_t Begin = 0;
    std::size_t End = 0;  // one past the last row
    std::size_t Size() const { return End - Begin; }
};

// Every group of `rows`, in order (see SameGroup).
std::vector<RowGroup> GroupsOf(RowsView rows);

// For every row, the index of its group in GroupsOf(rows).
std::vector<std::size_t> GroupIndexOfRows(const std::vector<RowGroup>& groups, std::size_t rowCount);

}  // namespace qx
