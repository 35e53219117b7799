/*
 * Keeps the rows in the order they arrived and a separate order vector that maps each shown
 * position to a storage slot; every index the methods take is a shown position. The checked count
 * and 64-bit checked size change with each append, check, uncheck and removal, so they match what
 * RecountChecked would count, except after SetCheckBitRaw until the caller sets them. Also builds
 * the checked-files status text and the alternate group background.
 */
#include "results/result_list.h"

#include <algorithm>
#include <cstdio>

namespace qx {

RgbColor AltGroupColor{238, 238, 238};

std::string CheckedSummaryText(std::uint32_t count, std::uint64_t size)
{
    if (count == 0)
        return Tr("Quorvix", kSummaryNothingChecked);
    // Whole kilobytes, rounded down: 1535 bytes show as 1 kB.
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
    // A white window (255, 255, 255) is light and gives 238 per channel, the same as the start-up
    // value; black is dark and gives (34, 34, 34).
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
    if (needed > rows_.capacity()) {
        // Doubles the capacity when it runs out; order_ gets the same capacity so its pushes do
        // not reallocate either.
        rows_.reserve(std::max(needed, 2 * rows_.capacity()));
        order_.reserve(rows_.capacity());
    }
    for (ResultRow& row : rows)
        Append(std::move(row));
    rows.clear();
}

void ResultList::Append(ResultRow&& row)
{
    // Only the lowest bit counts as the group parity.
    row.Parity &= 1;
    if (row.Checked) {
        ++checkedCount_;
        checkedSize_ += static_cast<std::uint64_t>(row.Size);
    }
    // The new row is shown last and points at the slot it is about to fill.
    order_.push_back(static_cast<std::uint32_t>(rows_.size()));
    rows_.push_back(std::move(row));
}

void ResultList::Clear()
{
    rows_.clear();
    order_.clear();
    ResetCheckedCounters();
}

bool ResultList::CheckEntry(std::size_t i)
{
    ResultRow& row = At(i);
    if (row.Checked)
        return false;
    row.Checked = true;
    ++checkedCount_;
    checkedSize_ += static_cast<std::uint64_t>(row.Size);
    return true;
}

bool ResultList::UncheckEntry(std::size_t i)
{
    ResultRow& row = At(i);
    if (!row.Checked)
        return false;
    row.Checked = false;
    --checkedCount_;
    checkedSize_ -= static_cast<std::uint64_t>(row.Size);
    return true;
}

bool ResultList::ToggleEntry(std::size_t i)
{
    if (At(i).Checked)
        UncheckEntry(i);
    else
        CheckEntry(i);
    return At(i).Checked;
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
    // Marks by storage place, so the rows can be compacted where they are
    // and the order follows them.
    std::vector<bool> doomed(rows_.size(), false);
    for (std::size_t i : indices) {
        // Positions past the end are ignored, and a duplicate sets the same mark again.
        if (i < order_.size())
            doomed[order_[i]] = true;
    }
    std::vector<std::uint32_t> newPlace(rows_.size());
    std::size_t out = 0;
    // Survivors keep their storage order; newPlace holds each survivor's new slot, so with slot 1
    // removed, slots 0, 2 and 3 become 0, 1 and 2.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (doomed[i]) {
            if (rows_[i].Checked) {
                --checkedCount_;
                checkedSize_ -= static_cast<std::uint64_t>(rows_[i].Size);
            }
            continue;
        }
        newPlace[i] = static_cast<std::uint32_t>(out);
        if (out != i)
            rows_[out] = std::move(rows_[i]);
        ++out;
    }
    rows_.resize(out);
    std::size_t shown = 0;
    // Rewrites order_ in place: the write position never passes the read position.
    for (const std::uint32_t place : order_) {
        if (!doomed[place])
            order_[shown++] = newPlace[place];
    }
    order_.resize(shown);
}

void ResultList::Reorder(const std::vector<std::size_t>& order)
{
    std::vector<std::uint32_t> reordered(order.size());
    // Composes the two maps, so new shown row k uses the storage slot of old shown row order[k].
    for (std::size_t k = 0; k < order.size(); ++k)
        reordered[k] = order_[order[k]];
    order_.swap(reordered);
}

}  // namespace qx
