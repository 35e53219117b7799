#include "results/result_list.h"

#include <algorithm>
#include <cstdio>

namespace qx {

RgbColor AltGroupColor{238, 238, 238};

std::string CheckedSummaryText(std::uint32_t count, std::uint64_t size)
{
    if (count == 0)
        return Tr("Quorvix", kSummaryNothingChecked);
    const unsigned long long kb = size >> 10;
    char buffer[128];
    if (count == 1)
        std::snprintf(buffer, sizeof buffer, Tr("Quorvix", kSummaryOneFileFormat), kb);
    else
        std::snprintf(buffer, sizeof buffer, Tr("Quorvix", kSummaryManyFilesFormat), static_cast<unsigned>(count), kb);
    return buffer;
}

RgbColor ComputeAltGroupColor(int r, int g, int b)
{
    const bool light = r + g + b > 220 || r > 100 || g > 90 || b > 155;
    auto adjust = [light](int channel) {
        if (light)
            return channel >= 17 ? channel - 17 : channel;
        return channel <= 221 ? channel + 34 : channel;
    };
    return {adjust(r), adjust(g), adjust(b)};
}

void InitAltGroupColor(int windowR, int windowG, int windowB)
{
    AltGroupColor = ComputeAltGroupColor(windowR, windowG, windowB);
}

void ResultList::Append(std::vector<ResultRow>&& rows)
{
    // Grow geometrically: reserving the exact size batch after batch would
    // copy the whole list every time.
    const std::size_t needed = rows_.size() + rows.size();
    if (needed > rows_.capacity())
        rows_.reserve(std::max(needed, 2 * rows_.capacity()));
    for (ResultRow& row : rows)
        Append(std::move(row));
    rows.clear();
}

void ResultList::Append(ResultRow&& row)
{
    row.Parity &= 1;
    if (row.Checked) {
        ++checkedCount_;
        checkedSize_ += static_cast<std::uint64_t>(row.Size);
    }
    rows_.push_back(std::move(row));
}

void ResultList::Clear()
{
    rows_.clear();
    ResetCheckedCounters();
}

bool ResultList::CheckEntry(std::size_t i)
{
    ResultRow& row = rows_[i];
    if (row.Checked)
        return false;
    row.Checked = true;
    ++checkedCount_;
    checkedSize_ += static_cast<std::uint64_t>(row.Size);
    return true;
}

bool ResultList::UncheckEntry(std::size_t i)
{
    ResultRow& row = rows_[i];
    if (!row.Checked)
        return false;
    row.Checked = false;
    --checkedCount_;
    checkedSize_ -= static_cast<std::uint64_t>(row.Size);
    return true;
}

bool ResultList::ToggleEntry(std::size_t i)
{
    if (rows_[i].Checked)
        UncheckEntry(i);
    else
        CheckEntry(i);
    return rows_[i].Checked;
}

void ResultList::RecountChecked()
{
    std::uint32_t count = 0;
    std::uint64_t size = 0;
    for (const ResultRow& row : rows_) {
        if (row.Checked) {
            ++count;
            size += static_cast<std::uint64_t>(row.Size);
        }
    }
    checkedCount_ = count;
    checkedSize_ = size;
}

void ResultList::RemoveRows(std::vector<std::size_t> indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::vector<bool> doomed(rows_.size(), false);
    for (std::size_t i : indices) {
        if (i < rows_.size())
            doomed[i] = true;
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (doomed[i]) {
            if (rows_[i].Checked) {
                --checkedCount_;
                checkedSize_ -= static_cast<std::uint64_t>(rows_[i].Size);
            }
            continue;
        }
        if (out != i)
            rows_[out] = std::move(rows_[i]);
        ++out;
    }
    rows_.resize(out);
}

void ResultList::Reorder(const std::vector<std::size_t>& order)
{
    // In place, one cycle of the permutation after the other: a second
    // list of a million rows would cost its memory and the page faults of
    // filling it.
    std::vector<bool> placed(order.size(), false);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start])
            continue;
        placed[start] = true;
        if (order[start] == start)
            continue;
        ResultRow first = std::move(rows_[start]);
        std::size_t to = start;
        for (std::size_t from = order[to]; from != start; from = order[to]) {
            rows_[to] = std::move(rows_[from]);
            to = from;
            placed[to] = true;
        }
        rows_[to] = std::move(first);
    }
}

}  // namespace qx
