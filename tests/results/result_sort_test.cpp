#include "results/result_sort.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/dos_time.h"

namespace qx {
namespace {

// A DOS stamp from its fields.
std::uint32_t Stamp(int year, int month, int day, int hour, int minute)
{
    const auto date = static_cast<std::uint32_t>((year - 1980) << 9 | month << 5 | day);
    const auto time = static_cast<std::uint32_t>(hour << 11 | minute << 5);
    return date << 16 | time;
}

struct Group {
    std::vector<std::string> Names;  // one row per name
    std::int64_t Size = 0;
    std::string Date;
    std::string Crc;
};

// The groups one after another, parities alternating from 1.
ResultList ListOf(const std::vector<Group>& groups)
{
    ResultList list;
    std::uint8_t parity = 1;
    for (const Group& group : groups) {
        for (const std::string& name : group.Names) {
            ResultRow row;
            row.Name = name;
            row.Folder = "/d/";
            row.Size = group.Size;
            row.DateText = group.Date;
            row.CrcText = group.Crc;
            row.Parity = parity;
            list.Append(std::move(row));
        }
        parity ^= 1;
    }
    return list;
}

// Rows as "name:parity", with a '*' after a checked row's name.
std::string Shape(const ResultList& list)
{
    std::string out;
    for (const ResultRow& row : list.Rows()) {
        if (!out.empty())
            out += ' ';
        out += row.Name + (row.Checked ? "*" : "") + ":" + std::to_string(row.Parity);
    }
    return out;
}

class ResultSort : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousCtype_ = std::setlocale(LC_CTYPE, nullptr);
        previousCollate_ = std::setlocale(LC_COLLATE, nullptr);
        std::setlocale(LC_CTYPE, "C.UTF-8");
        std::setlocale(LC_COLLATE, "C.UTF-8");
    }
    void TearDown() override
    {
        std::setlocale(LC_CTYPE, previousCtype_.c_str());
        std::setlocale(LC_COLLATE, previousCollate_.c_str());
    }

private:
    std::string previousCtype_;
    std::string previousCollate_;
};

// A search with size and CRC-32: the name, path and date columns do
// nothing; size sorts ascending, then descending; CRC-32 then ascending.
// Groups stay whole with their rows in order, equal keys keep their order,
// the first group gets parity 1 and the marks stay on their rows.
TEST_F(ResultSort, ColumnClicksWithSizeAndCrc)
{
    ResultList list = ListOf({{{"a1", "a2"}, 500, "", "CCCCCCCC"},
                              {{"b1", "b2", "b3"}, 300, "", "AAAAAAAA"},
                              {{"c1", "c2"}, 500, "", "BBBBBBBB"},
                              {{"d1", "d2"}, 100, "", "DDDDDDDD"}});
    list.CheckEntry(1);  // a2
    list.CheckEntry(6);  // c2
    const CompareCriteriaSet criteria = ccSize | ccCRC;
    std::uint8_t state = kSortNone;
    const std::string unsorted = Shape(list);

    struct Click {
        int Column;
        bool Sorts;
        std::uint8_t State;
        std::string Shape;
    };
    const Click clicks[] = {
        {0, false, kSortNone, unsorted},
        {1, false, kSortNone, unsorted},
        {3, false, kSortNone, unsorted},
        {2, true, 2, "d1:1 d2:1 b1:0 b2:0 b3:0 a1:1 a2*:1 c1:0 c2*:0"},
        {2, true, 2 | kSortDescending, "a1:1 a2*:1 c1:0 c2*:0 b1:1 b2:1 b3:1 d1:0 d2:0"},
        {4, true, 4, "b1:1 b2:1 b3:1 c1:0 c2*:0 a1:1 a2*:1 d1:0 d2:0"},
        {5, false, 4, "b1:1 b2:1 b3:1 c1:0 c2*:0 a1:1 a2*:1 d1:0 d2:0"},
    };
    for (const Click& click : clicks) {
        EXPECT_EQ(ListView1ColumnClick(list, state, click.Column, criteria), click.Sorts) << click.Column;
        EXPECT_EQ(state, click.State) << click.Column;
        EXPECT_EQ(Shape(list), click.Shape) << click.Column;
    }
    EXPECT_EQ(list.CheckedCount(), 2u);
}

// Sizes of 2 GiB and more order as numbers: a 32-bit difference would put
// 3 GiB before 1 kB.
TEST_F(ResultSort, SizesBeyondTwoGibibytes)
{
    const std::int64_t gib = std::int64_t{1} << 30;
    ResultList list = ListOf({{{"three"}, 3 * gib, "", ""},
                              {{"kilo"}, 1024, "", ""},
                              {{"five"}, 5 * gib, "", ""},
                              {{"two"}, 2 * gib, "", ""},
                              {{"justunder"}, 2 * gib - 1, "", ""}});
    SortResultRows(list, 2);
    EXPECT_EQ(Shape(list), "kilo:1 justunder:0 two:1 three:0 five:1");
    SortResultRows(list, 2 | kSortDescending);
    EXPECT_EQ(Shape(list), "five:1 three:0 two:1 justunder:0 kilo:1");
    EXPECT_LT(ListView1Compare(list.Row(4), list.Row(1), 2), 0);  // 1 kB before 3 GiB
    EXPECT_GT(ListView1Compare(list.Row(4), list.Row(1), 2 | kSortDescending), 0);
}

// Dates compare in whole days: under a day apart is equal (the previous
// order stays), 36 hours apart is ordered, a text that no longer parses
// goes last in both directions.
TEST_F(ResultSort, DatesInWholeDays)
{
    const std::string day1At10 = DosTimeText(Stamp(2024, 3, 5, 10, 0));
    const std::string day1At2359 = DosTimeText(Stamp(2024, 3, 5, 23, 59));
    const std::string day2At0001 = DosTimeText(Stamp(2024, 3, 6, 0, 1));
    const std::string day0At22 = DosTimeText(Stamp(2024, 3, 3, 22, 0));  // 36 h before day1At10

    struct Case {
        std::string A, B;
        int Expected;  // sign of ListView1Compare ascending
    };
    const Case cases[] = {
        {day1At10, day1At2359, 0},
        {day1At2359, day2At0001, 0},
        {day1At10, day0At22, 1},
        {day0At22, day1At10, -1},
        {"not a date", day1At10, 1},
        {day1At10, "not a date", -1},
        {"not a date", "31/31/31", 0},
    };
    for (const Case& c : cases) {
        ResultRow a, b;
        a.DateText = c.A;
        b.DateText = c.B;
        const int ascending = ListView1Compare(a, b, 3);
        EXPECT_EQ((ascending > 0) - (ascending < 0), c.Expected) << c.A << " / " << c.B;
        const bool unparsed = c.A == "not a date" || c.B == "not a date";
        const int descending = ListView1Compare(a, b, 3 | kSortDescending);
        EXPECT_EQ((descending > 0) - (descending < 0), unparsed ? c.Expected : -c.Expected) << c.A << " / " << c.B;
    }

    ResultList list = ListOf({{{"late"}, 1, day1At2359, ""},
                              {{"bad"}, 1, "garbled", ""},
                              {{"early"}, 1, day1At10, ""},
                              {{"before"}, 1, day0At22, ""},
                              {{"next"}, 1, day2At0001, ""}});
    SortResultRows(list, 3);
    EXPECT_EQ(Shape(list), "before:1 late:0 early:1 next:0 bad:1");
    SortResultRows(list, 3 | kSortDescending);
    EXPECT_EQ(Shape(list), "late:1 early:0 next:1 before:0 bad:1");
}

// Texts compare ignoring case with the locale's collation; bytes that are
// no character still tell names apart.
TEST_F(ResultSort, TextsIgnoreCase)
{
    struct Case {
        std::string A, B;
        int Expected;
    };
    const Case cases[] = {
        {"Report.TXT", "report.txt", 0},
        {"apple", "Banana", -1},
        {"Zebra", "apple", 1},
        {"\xc3\x89t\xc3\xa9", "\xc3\xa9T\xc3\x89", 0},  // Été / éTÉ
        {"a\xff", "a\xfe", 1},
    };
    for (const Case& c : cases) {
        ResultRow a, b;
        a.Name = a.Folder = a.CrcText = c.A;
        b.Name = b.Folder = b.CrcText = c.B;
        for (int column : {0, 1, 4}) {
            const int result = ListView1Compare(a, b, static_cast<std::uint8_t>(column));
            EXPECT_EQ((result > 0) - (result < 0), c.Expected) << column << ": " << c.A << " / " << c.B;
        }
    }
}

// Sorting a list with one group, or none, changes nothing but the parity.
TEST_F(ResultSort, EmptyAndSingleGroupLists)
{
    ResultList empty;
    SortResultRows(empty, 2);
    EXPECT_TRUE(empty.Empty());

    ResultList one = ListOf({{{"x", "y"}, 5, "", ""}});
    one.SetParity(0, 0);
    one.SetParity(1, 0);
    SortResultRows(one, 2);
    EXPECT_EQ(Shape(one), "x:1 y:1");
}

}  // namespace
}  // namespace qx
