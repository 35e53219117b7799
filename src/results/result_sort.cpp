#include "results/result_sort.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <string>

#include "platform/dos_time.h"

namespace qx {

std::uint8_t SortState = kSortNone;

namespace {

enum Column { kName = 0, kPath = 1, kSize = 2, kDate = 3, kCrc = 4 };

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// What a row is compared by in one column, worked out once per group.
struct SortKey {
    std::int64_t Number = 0;  // size in bytes, or the date in seconds
    bool Unparsed = false;    // a date text that does not parse back
    std::wstring Text;        // lower-cased text for the collation
};

// The text in wide characters, lower-cased. A byte that is no character of
// the locale's charset stands for itself as a code the charset never makes,
// so two different names never read as the same text.
std::wstring LowerWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    std::mbstate_t state{};
    std::size_t k = 0;
    while (k < text.size()) {
        wchar_t wc = 0;
        const std::size_t n = std::mbrtowc(&wc, text.data() + k, text.size() - k, &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0) {
            out += static_cast<wchar_t>(0xDC00 | static_cast<unsigned char>(text[k]));
            state = std::mbstate_t{};
            ++k;
            continue;
        }
        out += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(wc)));
        k += n;
    }
    return out;
}

SortKey KeyOf(const ResultRow& row, int column)
{
    SortKey key;
    switch (column) {
    case kSize: key.Number = row.Size; break;
    case kDate:
        if (const std::optional<std::int64_t> seconds = ParseDosTimeText(row.DateText))
            key.Number = *seconds;
        else
            key.Unparsed = true;
        break;
    case kName: key.Text = LowerWide(row.Name); break;
    case kPath: key.Text = LowerWide(row.Folder); break;
    case kCrc: key.Text = LowerWide(row.CrcText); break;
    default: break;
    }
    return key;
}

int Sign(std::int64_t value)
{
    return (value > 0) - (value < 0);
}

// Sizes as 64-bit numbers: a 32-bit difference would put files of 2 GiB and
// more before small ones.
int CompareSizes(std::int64_t a, std::int64_t b)
{
    return (a > b) - (a < b);
}

int CompareKeys(const SortKey& a, const SortKey& b, int column, bool descending)
{
    int result = 0;
    switch (column) {
    case kSize: result = CompareSizes(a.Number, b.Number); break;
    case kDate:
        if (a.Unparsed || b.Unparsed)
            return int(a.Unparsed) - int(b.Unparsed);  // last either way
        // Whole days, truncated toward zero: less than a day apart is equal.
        result = Sign((a.Number - b.Number) / kSecondsPerDay);
        break;
    case kName:
    case kPath:
    case kCrc: result = Sign(std::wcscoll(a.Text.c_str(), b.Text.c_str())); break;
    default: return 0;
    }
    return descending ? -result : result;
}

// A stable merge sort that stays within bounds whatever the comparison
// answers: the date comparison is not transitive (10:00, 20:00 and 06:00
// the next day), which the library's sorts do not allow.
template <typename Compare>
void StableSort(std::vector<std::size_t>& items, const Compare& compare)
{
    const std::size_t n = items.size();
    std::vector<std::size_t> merged(n);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo;
            std::size_t j = mid;
            std::size_t k = lo;
            while (i < mid && j < hi)
                merged[k++] = compare(items[j], items[i]) < 0 ? items[j++] : items[i++];
            while (i < mid)
                merged[k++] = items[i++];
            while (j < hi)
                merged[k++] = items[j++];
        }
        items.swap(merged);
    }
}

}  // namespace

bool ColumnSortable(int column, CompareCriteriaSet criteria)
{
    switch (column) {
    case kName: return (criteria & ccName) != 0;
    case kSize: return (criteria & ccSize) != 0;
    case kDate: return (criteria & ccDate) != 0;
    case kCrc: return (criteria & ccCRC) != 0;
    default: return false;
    }
}

int ListView1Compare(const ResultRow& a, const ResultRow& b, std::uint8_t sortState)
{
    const int column = sortState & kSortColumnMask;
    return CompareKeys(KeyOf(a, column), KeyOf(b, column), column, (sortState & kSortDescending) != 0);
}

SortOrder ComputeSortOrder(RowsView rows, std::uint8_t sortState)
{
    const int column = sortState & kSortColumnMask;
    const bool descending = (sortState & kSortDescending) != 0;

    // Group starts (see SameGroup). Every row of a group has the key of its
    // start.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i == 0 || !SameGroup(rows[i], rows[i - 1]))
            starts.push_back(i);
    }
    std::vector<std::size_t> groups(starts.size());
    for (std::size_t g = 0; g < groups.size(); ++g)
        groups[g] = g;
    if (column == kSize) {
        // The common case, kept to plain numbers.
        std::vector<std::int64_t> sizes(starts.size());
        for (std::size_t g = 0; g < starts.size(); ++g)
            sizes[g] = rows[starts[g]].Size;
        const int direction = descending ? -1 : 1;
        StableSort(groups, [&](std::size_t a, std::size_t b) {
            return direction * CompareSizes(sizes[a], sizes[b]);
        });
    } else {
        std::vector<SortKey> keys;
        keys.reserve(starts.size());
        for (std::size_t start : starts)
            keys.push_back(KeyOf(rows[start], column));
        StableSort(groups,
                   [&](std::size_t a, std::size_t b) { return CompareKeys(keys[a], keys[b], column, descending); });
    }

    SortOrder sorted;
    sorted.Order.reserve(rows.size());
    sorted.GroupLengths.reserve(groups.size());
    for (std::size_t g : groups) {
        const std::size_t end = g + 1 < starts.size() ? starts[g + 1] : rows.size();
        for (std::size_t i = starts[g]; i < end; ++i)
            sorted.Order.push_back(i);
        sorted.GroupLengths.push_back(end - starts[g]);
    }
    return sorted;
}

void ApplySortOrder(ResultList& list, const SortOrder& order, const RowReorder& reorder)
{
    if (order.Order.size() != list.Count())
        return;  // made for another list
    if (reorder)
        reorder(order.Order);
    else
        list.Reorder(order.Order);

    // The first group gets parity 1 and the groups alternate.
    std::size_t row = 0;
    std::uint8_t parity = 1;
    for (std::size_t length : order.GroupLengths) {
        for (std::size_t end = row + length; row < end; ++row)
            list.SetParity(row, parity);
        parity ^= 1;
    }
}

void SortResultRows(ResultList& list, std::uint8_t sortState, const RowReorder& reorder)
{
    ApplySortOrder(list, ComputeSortOrder(list.Rows(), sortState), reorder);
}

bool NextSortState(std::uint8_t& sortState, int column, CompareCriteriaSet criteria)
{
    if (!ColumnSortable(column, criteria))
        return false;
    if ((sortState & kSortColumnMask) == column)
        sortState ^= kSortDescending;
    else
        sortState = static_cast<std::uint8_t>(column);
    return true;
}

bool ListView1ColumnClick(ResultList& list, std::uint8_t& sortState, int column, CompareCriteriaSet criteria,
                          const RowReorder& reorder)
{
    if (!NextSortState(sortState, column, criteria))
        return false;
    SortResultRows(list, sortState, reorder);
    return true;
}

}  // namespace qx
