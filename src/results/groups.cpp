/*
 * A group is a run of neighbouring rows that SameGroup joins to the first row of the run. Rows
 * that are not next to each other fall into separate ranges.
 */
#include "results/groups.h"

namespace qx {

std::vector<RowGroup> GroupsOf(RowsView rows)
{
    std::vector<RowGroup> groups;
    for (std::size_t begin = 0; begin < rows.size();) {
        // Each range holds at least one row, so begin always advances.
        std::size_t end = begin + 1;
        while (end < rows.size() && SameGroup(rows[end], rows[begin]))
            ++end;
        groups.push_back({begin, end});
        begin = end;
    }
    return groups;
}

std::vector<std::size_t> GroupIndexOfRows(const std::vector<RowGroup>& groups, std::size_t rowCount)
{
    std::vector<std::size_t> index(rowCount, 0);
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t r = groups[g].Begin; r < groups[g].End; ++r)
            index[r] = g;
    return index;
}

}  // namespace qx
