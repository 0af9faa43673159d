// Printers against a real CUPS server (started by scripts/wine-suites.sh) and
// printers added from inside wine.
#include <gtest/gtest.h>

#include <algorithm>

#include "inventory/Printers.h"
#include "tests/support/Boxes.h"
#include "tests/support/Fixtures.h"

using namespace fixtures;

namespace {

class Printers : public CupsPrintersTest {
protected:
    static std::vector<std::string> captions(const ListRows& rows)
    {
        std::vector<std::string> names;
        for (const ListRow& row : rows) names.push_back(row.caption);
        return names;
    }
    static std::vector<std::string> marked(const ListRows& rows)
    {
        std::vector<std::string> names;
        for (const ListRow& row : rows)
            if (row.sub1 == "Default") names.push_back(row.caption);
        return names;
    }
};

TEST_F(Printers, EveryCupsPrinterInTheSystemsOrder)
{
    BoxRecorder boxes;
    const ListRows rows = CollectRows(CollectPrinters);
    std::vector<std::string> names = captions(rows);
    EXPECT_EQ(names, PrinterNames()) << "rows come in the system's order";
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, cups_);
    for (const ListRow& row : rows) {
        EXPECT_TRUE(row.sub1.empty() || row.sub1 == "Default") << row.sub1;
        EXPECT_EQ(row.sub2, "");
        EXPECT_EQ(row.sub3, "");
    }
    if (!cupsDefault_.empty()) {
        EXPECT_EQ(marked(rows), std::vector<std::string>{cupsDefault_});
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Printers, WithoutADefaultPrinterAllAreListedNoneMarked)
{
    // Wine makes the first CUPS printer the default when CUPS names none, each
    // time a process loads its printing library (done by the first call here);
    // taking the setting away afterwards leaves a machine without a default.
    PrinterNames();
    SavedRegValues device(HKEY_CURRENT_USER, kDefaultPrinterKey, {"Device"});
    device.clear();
    ASSERT_EQ(DefaultPrinterName(), "");
    BoxRecorder boxes;
    const ListRows rows = CollectRows(CollectPrinters);
    std::vector<std::string> names = captions(rows);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, cups_);
    EXPECT_TRUE(marked(rows).empty());
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(Printers, APrinterAddedAndMadeDefaultShowsAtTheNextCall)
{
    PrinterNames();
    ASSERT_EQ(RunHelper("--add-printer WinInfo_Added --set-default-printer WinInfo_Added"), 0);
    ListRows rows = CollectRows(CollectPrinters);
    EXPECT_NE(std::find(rows.begin(), rows.end(), ListRow{"WinInfo_Added", "Default", "", ""}), rows.end());
    EXPECT_EQ(marked(rows), std::vector<std::string>{"WinInfo_Added"});
    EXPECT_EQ(rows.size(), cups_.size() + 1);

    if (cups_.empty()) return;
    ASSERT_EQ(RunHelper("--set-default-printer " + cups_.back()), 0);
    rows = CollectRows(CollectPrinters);
    EXPECT_EQ(marked(rows), std::vector<std::string>{cups_.back()}) << "the default is read afresh";
}

} // namespace
