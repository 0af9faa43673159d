// The Drives and Printers pages of the real program: the test prefix's drive
// letters, the printers of the CUPS server that scripts/wine-suites.sh runs,
// and a Refresh after a printer was added or the default changed inside wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/ControlIds.h"
#include "tests/gui/Driver.h"
#include "tests/support/Fixtures.h"

using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

// Tab indexes passed to clickTab. The Printers page is the tab after Drives.
constexpr int kDrivesPage = 5;
constexpr int kPrintersPage = 6;
using Rows = std::vector<std::vector<std::string>>;

TEST(DrivesGui, TheFixtureDrivesWithTypeSerialAndSize)
{
    // The test drive letters exist only in the prefix the suite script prepares. Without a fixed
    // M: the expected rows cannot match, so the test skips.
    if (GetDriveTypeA("M:/") != DRIVE_FIXED) GTEST_SKIP() << "the test drive letters come from scripts/wine-suites.sh";
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.clickTab(kDrivesPage);
    const Rows rows = program.rows(ctl::ListView_DriveInfo);
    const Rows expected = {
        {"C", "FIXED DISK", "1A2B-3C4D"}, {"K", "NETWORK DISK", "4B00-0000"}, {"M", "FIXED DISK", "0012-ABCD"},
        {"R", "RAM DISK", "5200-0000"},   {"Z", "FIXED DISK", "5A00-0000"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    // The size cell: a grouped number, then a percentage of two or three places, with one digit
    // padded by a space. "1,234 GB ( 7% Free)" and "12 GB (100% Free)" match, but "5 GB (5% Free)"
    // does not.
    const std::regex size("[0-9]{1,3}(,[0-9]{3})* GB \\([ 0-9][0-9]{1,2}% Free\\)");
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 4u);
        // Letter, type and serial must equal the fixture exactly. The size follows the host disk,
        // so only its form is checked.
        EXPECT_EQ(std::vector<std::string>(rows[i].begin(), rows[i].begin() + 3), expected[i]);
        EXPECT_TRUE(std::regex_match(rows[i][3], size)) << rows[i][0] << ": " << rows[i][3];
    }
    program.screenshot("drives-fixtures");
}

class PrintersGui : public CupsPrintersTest {
protected:
    void SetUp() override
    {
        CupsPrintersTest::SetUp();
        // Names the screenshots after the three CUPS states: no printers, printers without a
        // default, or a default.
        scenario_ = cups_.empty() ? "no-printers" : cupsDefault_.empty() ? "no-default" : "default";
    }

    // Sorting the first cells makes the comparison with cups_ independent of the order the list
    // view shows.
    static std::vector<std::string> names(const Rows& rows)
    {
        std::vector<std::string> result;
        for (const auto& row : rows) result.push_back(row[0]);
        std::sort(result.begin(), result.end());
        return result;
    }
    // Every second cell must be empty or "Default". The result lists the printers marked default,
    // so a page that marks two fails the one-element comparisons.
    static std::vector<std::string> marked(const Rows& rows)
    {
        std::vector<std::string> result;
        for (const auto& row : rows) {
            EXPECT_TRUE(row[1].empty() || row[1] == "Default") << row[1];
            if (row[1] == "Default") result.push_back(row[0]);
        }
        return result;
    }
    // fill is the count of fills since start, with 1 the first fill. The first Refresh therefore
    // waits for 2 and the next for 3.
    static void refresh(ProgramUnderTest& program, int fill)
    {
        program.clickButton(ctl::bRefresh);
        ASSERT_TRUE(program.waitForFillCount(fill));
        program.sync();
        EXPECT_FALSE(program.messageBoxOpen()) << "a fill shows no box";
    }

    std::string scenario_;
};

TEST_F(PrintersGui, RefreshShowsAPrinterAddedAndTheDefaultChangedInsideWine)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    EXPECT_FALSE(program.messageBoxOpen());
    program.clickTab(kPrintersPage);
    Rows rows = program.rows(ctl::ListView_PrinterInfo);
    EXPECT_EQ(names(rows), cups_);
    if (!cupsDefault_.empty()) {
        EXPECT_EQ(marked(rows), std::vector<std::string>{cupsDefault_});
    }
    program.screenshot("printers-" + scenario_);

    // CUPS changes reach wine only when a process starts; these come from another wine process.
    ASSERT_EQ(RunHelper("--add-printer WinInfo_Added --set-default-printer WinInfo_Added"), 0);
    refresh(program, 2);
    rows = program.rows(ctl::ListView_PrinterInfo);
    // After the second fill the added printer is one more row, and it alone is marked.
    EXPECT_EQ(rows.size(), cups_.size() + 1);
    EXPECT_EQ(marked(rows), std::vector<std::string>{"WinInfo_Added"});
    program.screenshot("printers-" + scenario_ + "-after-adding-one");

    // With no CUPS printers there is none to make default again, so the test ends here.
    if (cups_.empty()) return;
    ASSERT_EQ(RunHelper("--set-default-printer " + cups_.front()), 0);
    refresh(program, 3);
    EXPECT_EQ(marked(program.rows(ctl::ListView_PrinterInfo)), std::vector<std::string>{cups_.front()});
}

TEST_F(PrintersGui, WithoutADefaultPrinterThePageStillFills)
{
    if (cups_.empty()) GTEST_SKIP() << "needs printers";
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    // Wine names a default when the program loads its printing library; take it away afterwards.
    SavedRegValues device(HKEY_CURRENT_USER, kDefaultPrinterKey, {"Device"});
    // Wine has already named a default by the time main() returns. Clearing Device then and
    // refreshing makes the second fill find none.
    device.clear();
    refresh(program, 2);
    program.clickTab(kPrintersPage);
    const Rows rows = program.rows(ctl::ListView_PrinterInfo);
    EXPECT_EQ(names(rows), cups_);
    EXPECT_TRUE(marked(rows).empty());
    program.screenshot("printers-without-default");
}

} // namespace
