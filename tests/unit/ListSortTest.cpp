#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>

#include "app/ListSort.h"

namespace {

int byteOrder(const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()); }
// Stands in for a locale whose order ignores case, to show that texts are not compared byte by byte.
int caseBlind(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()); }

struct CellCase {
    const char* before;
    const char* after;
};

TEST(ListSort, NumbersCompareByValue)
{
    const CellCase cases[] = {
        {"9", "10"},
        {"2", "10"},
        {"007", "8"},     // leading zeros do not make a number larger
        {"999", "1,000"}, // thousands separators join the groups
        {"9 GB (10% Free)", "1,024 GB (3% Free)"},
        {"1,234 GB (5% Free)", "1,234 GB (60% Free)"}, // equal numbers: the rest decides
        {"1.9", "1.10"},                               // versions part by part
        {"10.0.9", "10.0.19041"},
        {"1.2", "1.2.1"}, // fewer parts first when the rest is equal
        {"4.5.2", "10.0"},
        {"99999999999999999999998", "99999999999999999999999"}, // longer than any integer
        {"1,23", "5"},                                          // "," without three digits ends the number
        {"Acme 9.0", "Acme 10.0"},                              // numbers after equal texts
        {"Acme 10.0", "Beta 1.0"},                              // the text before them decides first
        {"Acme", "Acme 1.0"},                                   // a text that ends first
        {"x9y", "x10a"},
    };
    for (const CellCase& c : cases) {
        EXPECT_LT(CompareCells(c.before, c.after, byteOrder), 0) << c.before << " / " << c.after;
        EXPECT_GT(CompareCells(c.after, c.before, byteOrder), 0) << c.after << " / " << c.before;
    }
    // Equal values: the texts decide, so that no two different texts are equal.
    EXPECT_NE(CompareCells("007", "7", byteOrder), 0);
    EXPECT_EQ(CompareCells("1,000", "1,000", byteOrder), 0);
}

TEST(ListSort, EmptyTextsFirstThenNumbersBeforeTexts)
{
    EXPECT_LT(CompareCells("", "0", byteOrder), 0);
    EXPECT_LT(CompareCells("", "abc", byteOrder), 0);
    EXPECT_LT(CompareCells("12", "abc", byteOrder), 0);
    EXPECT_LT(CompareCells("12", "-5", byteOrder), 0) << "a sign is text";
    EXPECT_EQ(CompareCells("", "", byteOrder), 0);
}

TEST(ListSort, TextsCompareByTheGivenOrder)
{
    EXPECT_GT(CompareCells("alpha", "Beta", byteOrder), 0);
    EXPECT_LT(CompareCells("alpha", "Beta", caseBlind), 0);
    EXPECT_EQ(CompareCells("ALPHA", "alpha", caseBlind), 0);
    // After an equal number the rest of the text goes by the same order.
    EXPECT_LT(CompareCells("7 alpha", "7 Beta", caseBlind), 0);
}

TEST(ListSort, AClickOnTheSameColumnTurnsTheOrderRound)
{
    const ListSortOrder none;
    EXPECT_FALSE(none.active());
    EXPECT_EQ(OrderAfterHeaderClick(none, 2), (ListSortOrder{2, false}));
    EXPECT_EQ(OrderAfterHeaderClick({2, false}, 2), (ListSortOrder{2, true}));
    EXPECT_EQ(OrderAfterHeaderClick({2, true}, 2), (ListSortOrder{2, false}));
    EXPECT_EQ(OrderAfterHeaderClick({2, true}, 0), (ListSortOrder{0, false}));
}

TEST(ListSort, RowsSortByTheChosenColumn)
{
    const ListRows rows = {
        {"b.exe", "10", "x", "hidden"},
        {"a.exe", "9", "y", ""},
        {"c.exe", "10", "x", ""},
        {"d.exe", "", "y", ""},
    };
    using Order = std::vector<size_t>;
    EXPECT_EQ(SortedRowOrder(rows, {}, byteOrder), (Order{0, 1, 2, 3})) << "the list's own order";
    EXPECT_EQ(SortedRowOrder(rows, {0, false}, byteOrder), (Order{1, 0, 2, 3}));
    // Equal texts keep the rows' own order; descending turns the whole order round.
    EXPECT_EQ(SortedRowOrder(rows, {1, false}, byteOrder), (Order{3, 1, 0, 2}));
    EXPECT_EQ(SortedRowOrder(rows, {1, true}, byteOrder), (Order{2, 0, 1, 3}));
    EXPECT_EQ(SortedRowOrder(rows, {3, false}, byteOrder), (Order{1, 2, 3, 0}));
    EXPECT_EQ(SortedRowOrder(rows, {7, false}, byteOrder), (Order{0, 1, 2, 3})) << "a column without texts";
}

TEST(ListSort, ShownBeforeAgreesWithTheSortedOrder)
{
    const ListRows rows = {{"x", "1.10", "", ""}, {"y", "1.9", "", ""}, {"z", "1.10", "", ""}};
    for (const ListSortOrder order : {ListSortOrder{}, ListSortOrder{1, false}, ListSortOrder{1, true}}) {
        const std::vector<size_t> sorted = SortedRowOrder(rows, order, byteOrder);
        for (size_t i = 0; i + 1 < sorted.size(); ++i) {
            const size_t a = sorted[i];
            const size_t b = sorted[i + 1];
            EXPECT_TRUE(ShownBefore(rows[a], a, rows[b], b, order, byteOrder));
            EXPECT_FALSE(ShownBefore(rows[b], b, rows[a], a, order, byteOrder));
        }
    }
}

} // namespace
