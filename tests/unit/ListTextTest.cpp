/*
 * Turns list rows into tab-separated text: RowsAsTabText writes one line per row, ending in CR LF,
 * with at most the given number of cells, and ListAsTabText puts a caption line first, so the
 * caption count sets how many cells each row shows.
 */
#include <gtest/gtest.h>

#include "app/ListText.h"

namespace {

// The column count only cuts: 2 drops the last two cells, while 9 adds no empty cells beyond the
// four the row has.
TEST(ListText, ARowShowsAsManyTextsAsTheListHasColumns)
{
    const ListRow row{"Processor", "Intel", "hidden", "also hidden"};
    EXPECT_EQ(RowsAsTabText({row}, 2), "Processor\tIntel\r\n");
    EXPECT_EQ(RowsAsTabText({row}, 4), "Processor\tIntel\thidden\talso hidden\r\n");
    EXPECT_EQ(RowsAsTabText({row}, 9), "Processor\tIntel\thidden\talso hidden\r\n");
}

TEST(ListText, EmptyCellsKeepTheirPlace)
{
    EXPECT_EQ(RowsAsTabText({{"Mid", "", "", ".Default"}}, 4), "Mid\t\t\t.Default\r\n");
}

// Each tab, CR and LF becomes one space, so "line1\r\nline2" turns into "line1  line2" with two
// spaces.
TEST(ListText, TabsAndLineBreaksInsideATextCannotSplitACell)
{
    EXPECT_EQ(RowsAsTabText({{"a\tb", "line1\r\nline2", "x\ny", ""}}, 4), "a b\tline1  line2\tx y\t\r\n");
}

TEST(ListText, TheWholeListStartsWithTheColumnCaptions)
{
    const ListRows rows = {{"WinInfoTest alpha", "alpha.exe", "Software\\Run", "1"},
                           {"WinInfoTest Zeta", "C:\\zeta.exe, /x", "Software\\Run", "2"}};
    // Three captions cut the four-cell rows to three cells, and an empty list gives the caption
    // line alone.
    EXPECT_EQ(ListAsTabText({"Program Title", "Command", "Key Location"}, rows),
              "Program Title\tCommand\tKey Location\r\n"
              "WinInfoTest alpha\talpha.exe\tSoftware\\Run\r\n"
              "WinInfoTest Zeta\tC:\\zeta.exe, /x\tSoftware\\Run\r\n");
    EXPECT_EQ(ListAsTabText({"Description", "Remarks"}, {}), "Description\tRemarks\r\n");
}

} // namespace
