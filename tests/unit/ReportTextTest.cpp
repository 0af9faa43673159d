/*
 * Tests the plain-text report. BuildReportText frames a caption, then writes the file name and the
 * date, then each section's rows, with CRLF line ends throughout. The main test compares a fixture
 * report with a golden file byte for byte. The others pin the date line, the frame alone and
 * AddListViewLines, which writes one line per row.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/model/ReportText.h"

namespace {

// tests/unit/data/ReportGolden.txt, as bytes.
const unsigned char kGolden[] = {
#include "ReportGolden.inc"
};

const FormatSettings& fixed()
{
    // The same fixed settings as the other tests, with a 24-hour long time format.
    static const FormatSettings settings = MakeFixedFormatSettings("HH:mm:ss");
    return settings;
}

// A section of rows made of their texts only (the text report writes nothing else).
ReportSection section(const char* caption, const ListRows& rows)
{
    // Columns are left empty; the rows are built from their list texts alone.
    return ReportSection{caption, {}, InventoryRows(rows.begin(), rows.end())};
}

std::vector<ReportSection> fixtureSections()
{
    // Empty sections, a blank text, quotes, backslashes and commas exercise the layout that the
    // golden file records.
    return {
        section("General", {{"Processor", "Intel(R) Core(TM) i5, 4 cores", "", ""}, {"Memory", "16,384 MB", "", ""}}),
        section("StartUp", {}),
        section("AutoRun", {{"Blank", " ", "", "HKEY_CURRENT_USER"},
                            {"Updater", "\"C:\\Program Files\\Up\\up.exe\" /min",
                             "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "1"}}),
        section("Installed Programs",
                {{"Alpha Tools", "1.2.3", "MsiExec.exe /X{1234}", "Alpha"}, {"Zeta", "", "", "Zeta"}}),
        section("Processes", {}),
        section("Printers", {{"WinInfo_Beta", "Default", "", ""}}),
        section("Drives", {{"C:\\", "Fixed Drive", "1234-ABCD", "10,240 MB (2,048 MB)"}, {"D:\\", "CD-ROM", "", ""}}),
    };
}

TEST(ReportText, MatchesTheGoldenFileByteForByte)
{
    const CivilDateTime now{{2024, 3, 5}, 14, 7, 9};
    const std::string text = BuildReportText("Windows INFO @ Lumora - Release 03/07/2023", "C:\\Reports\\WinInfo.TXT",
                                             now, fixtureSections(), fixed());
    const std::string golden(reinterpret_cast<const char*>(kGolden), sizeof kGolden);
    // Any byte difference fails the test, line ends and spaces included.
    EXPECT_EQ(text, golden);
}

TEST(ReportText, AtMidnightTheDateStandsAlone)
{
    const std::string text = BuildReportText("Caption", "x.txt", CivilDateTime{{2025, 1, 1}, 0, 0, 0}, {}, fixed());
    // At exactly 00:00:00 the date line shows the date alone.
    EXPECT_NE(text.find("\r\nDate      : 01/01/2025\r\n"), std::string::npos) << text;
    // One second later the time is there.
    const std::string later = BuildReportText("Caption", "x.txt", CivilDateTime{{2025, 1, 1}, 0, 0, 1}, {}, fixed());
    EXPECT_NE(later.find("\r\nDate      : 01/01/2025 00:00:01\r\n"), std::string::npos) << later;
}

TEST(ReportText, TheTimeFollowsTheSystemsLongTimeFormat)
{
    const FormatSettings twelveHour = MakeFixedFormatSettings("h:mm:ss tt");
    const std::string text =
        BuildReportText("Caption", "x.txt", CivilDateTime{{2023, 12, 31}, 23, 5, 0}, {}, twelveHour);
    // The time follows the long time format passed in, here 12-hour with a PM marker.
    EXPECT_NE(text.find("\r\nDate      : 31/12/2023 11:05:00 PM\r\n"), std::string::npos) << text;
}

TEST(ReportText, WithoutListsOnlyTheFrame)
{
    const std::string text = BuildReportText("C", "F", CivilDateTime{{2000, 2, 29}, 0, 0, 0}, {}, fixed());
    // With no sections the report is just the frame: 49 equals signs on each side of the caption,
    // a blank line, the file name and date, the end marker and one more blank line.
    EXPECT_EQ(text, std::string(49, '=') + "\r\nC\r\n" + std::string(49, '=') +
                        "\r\n\r\nFile name : F\r\nDate      : 29/02/2000\r\n*** End-of-Report ***\r\n\r\n");
}

TEST(ReportText, RowLinesKeepEveryTextUnescaped)
{
    std::string lines;
    AddListViewLines(lines, {ListRow{"a, b", "1,2", "", "x = y"}, ListRow{"", "", "", ""}});
    // Each row becomes "- first = second,third,fourth," and the list is followed by two more
    // CRLFs, even when it is empty. Commas and equals signs inside texts are written as they are.
    EXPECT_EQ(lines, "- a, b = 1,2,,x = y,\r\n-  = ,,,\r\n\r\n\r\n");
    std::string none;
    AddListViewLines(none, {});
    EXPECT_EQ(none, "\r\n\r\n");
}

} // namespace
