// The General page's collector in-process: the Office program found through
// App Paths fixtures of the test's own (a small program with a version resource
// copied as WINWORD.EXE), the rows in order, and a socket layer error during a
// fill reaching the window's error box.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/pages/GeneralPage.h"
#include "platform/Application.h"
#include "app/ControlIds.h"
#include "app/MsWinInfo.h"
#include "app/model/ReportSections.h"
#include "platform/ComPtr.h"
#include "sysinfo/GeneralInfo.h"
#include "sysinfo/WSocket.h"
#include "sysinfo/WinVersion.h"
#include "tools/TextUtils.h"
#include "tests/support/Boxes.h"
#include "tests/support/Fixtures.h"

using namespace fixtures;

namespace {

// The App Paths key under HKEY_LOCAL_MACHINE; each test appends the subkey name it registers, so
// the full key is this text plus, e.g., "winword.exe".
const std::string kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
// The bracketed text expected right after the program's path; it comes from the version resource
// of the test program copied as WINWORD.EXE, so a test that finds the file expects exactly this
// suffix.
const std::string kOfficeText = " [Lumora Office Test 2016 Ver 16.0.4266.1001]";

// A folder holding the stand-in word processor as WINWORD.EXE.
class OfficeFolder : public TempFolder {
public:
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions cannot be used in a
    // constructor; FALSE lets the copy overwrite a WINWORD.EXE already in the folder.
    OfficeFolder() : TempFolder("office")
    {
        EXPECT_TRUE(CopyFileA(TestProgram("wininfo_ver_office.exe").c_str(), (*this / "WINWORD.EXE").c_str(), FALSE));
    }
};

// The App Paths subkey is matched whatever its case, and a Path that ends in a backslash still
// yields a single separator before WINWORD.EXE.
TEST(MsOfficePath, SubkeyNamedInAnyCaseAndOneBackslash)
{
    const OfficeFolder folder;
    const struct {
        const char* subkey;
        std::string path;
    } cases[] = {
        {"winword.exe", folder.path()},
        {"WINWORD.EXE", folder.path() + "\\"},
        {"WinWord.Exe", folder.path()},
    };
    // Each iteration registers its own entry in the loop body's scope, so one case's subkey is not
    // what a later case finds.
    for (const auto& c : cases) {
        const CreatedRegKey entry(HKEY_LOCAL_MACHINE, kAppPaths + c.subkey, {{"Path", c.path}});
        BoxRecorder boxes;
        // The / operator binds tighter than +, so the expectation is the folder joined with
        // WINWORD.EXE, then the version suffix appended.
        EXPECT_EQ(GetMsOfficePath(), folder / "WINWORD.EXE" + kOfficeText) << c.subkey << " " << c.path;
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

// A subkey with another name, or the right subkey without a "Path" value, finds no program;
// neither case shows any box.
TEST(MsOfficePath, OtherNamesNoPathOrNoFile)
{
    const OfficeFolder folder;
    {
        const CreatedRegKey old(HKEY_LOCAL_MACHINE, kAppPaths + "WINWORD.EXE.OLD", {{"Path", folder.path()}});
        // Only the default value is set here, holding the full file path, so the lookup has no
        // "Path" value to read.
        const CreatedRegKey noPath(HKEY_LOCAL_MACHINE, kAppPaths + "WINWORD.EXE", {{"", folder / "WINWORD.EXE"}});
        BoxRecorder boxes;
        EXPECT_EQ(GetMsOfficePath(), "");
        EXPECT_TRUE(boxes.boxes().empty());
    }
    {
        // The folder lost its WINWORD.EXE: the missing-file box, then nothing.
        const TempFolder empty("office-gone");
        // The value is named "PATH" in capitals; registry value names are not case-sensitive, so
        // it is still read as the folder.
        const CreatedRegKey entry(HKEY_LOCAL_MACHINE, kAppPaths + "winword.exe", {{"PATH", empty.path()}});
        BoxRecorder boxes;
        EXPECT_EQ(GetMsOfficePath(), "");
        ASSERT_EQ(boxes.boxes().size(), 1u);
        // The box names the expected file with its path upper-cased, after the fixed "does NOT
        // Exists" line.
        EXPECT_EQ(boxes.boxes()[0].text, "File does NOT Exists !\r\n" + UpperText(empty / "WINWORD.EXE"));
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    }
}

// The General collector gives seventeen rows in a fixed order, each with its value in sub1 only;
// the value checks cover formats rather than machine-specific numbers.
TEST(GeneralInfo, SeventeenRowsInOrderWithTheirFixedTexts)
{
    const ComApartment com;
    BoxRecorder boxes;
    const ListRows rows = CollectRows(CollectGeneralInfo);
    const std::vector<std::string> captions = {
        "CPU",
        "MotherBoard",
        "Memory",
        "HardDisk Brand/Serial",
        "HardDisk ID",
        "OS Name/Version",
        "Computer Name",
        "USER Name",
        "Mac Address",
        "IP",
        "NTFS ShoftFilename",
        "MS-OFFICE Path",
        "RDP Port",
        "LOCAL APPDATA",
        "COMMON APPDATA",
        "TEMP Path",
        "Up Time",
    };
    // ASSERT, not EXPECT, so the fixed indexes used below are known to be in range.
    ASSERT_EQ(rows.size(), captions.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].caption, captions[i]);
        EXPECT_EQ(rows[i].sub2, "");
        EXPECT_EQ(rows[i].sub3, "");
    }
    // CPU text ends in the core count, e.g. "Some CPU [8 CORE]"; memory is e.g. "16,314 MB  (Free:
    // 8,020 MB)", with two spaces before the bracket.
    EXPECT_TRUE(std::regex_match(rows[0].sub1, std::regex(".+ \\[[0-9]+ CORE\\]"))) << rows[0].sub1;
    EXPECT_TRUE(std::regex_match(rows[2].sub1, std::regex("[0-9,]+ MB  \\(Free: [0-9,]+ MB\\)"))) << rows[2].sub1;
    // This build is 64-bit, so Windows is too.
    EXPECT_NE(rows[5].sub1.find(sizeof(void*) == 8 ? " (64bit) / Version " : "bit) / Version "), std::string::npos)
        << rows[5].sub1;
    // Uptime is split into whole units, e.g. "3 Days 4 Hours 5 Min 6 Sec".
    EXPECT_TRUE(std::regex_match(rows[16].sub1, std::regex("[0-9]+ Days [0-9]+ Hours [0-9]+ Min [0-9]+ Sec")));
    EXPECT_TRUE(boxes.boxes().empty());
}

// A 64-bit process can only be on 64-bit Windows; a 32-bit process is on 64-bit Windows exactly
// when it runs under WOW64.
TEST(GeneralInfo, WindowsBitnessDescribesWindows)
{
    if (sizeof(void*) == 8) {
        EXPECT_TRUE(WindowsIs64Bit()) << "a 64-bit process runs on 64-bit Windows only";
    } else {
        EXPECT_EQ(WindowsIs64Bit(), TOSInfo::IsWow64());
    }
}

// A missing WINWORD.EXE reaches three places differently: the collector hands it over as a notice,
// the window shows it in an Error box, and a report lists it among the run's errors.
TEST(GeneralInfo, AMissingFileIsToldAtItsRowByTheWindowAndListedByTheReport)
{
    const TempFolder empty("office-gone");
    const CreatedRegKey entry(HKEY_LOCAL_MACHINE, kAppPaths + "winword.exe", {{"PATH", empty.path()}});
    const std::string missing = "File does NOT Exists !\r\n" + UpperText(empty / "WINWORD.EXE");
    BoxRecorder boxes;
    // The collector shows nothing: it hands the notice over just before the row it belongs to.
    std::vector<std::string> events;
    // The sink's two callbacks write into one sequence, rows as their caption and notices with a
    // "notice: " prefix, so the test can check the order in which they arrived.
    CollectGeneralInfo(RowSink([&](InventoryRow row) { events.push_back(row.texts.caption); },
                               [&](std::string text) { events.push_back("notice: " + text); }));
    const auto office = std::find(events.begin(), events.end(), "MS-OFFICE Path");
    ASSERT_NE(office, events.end());
    // Guarantees the office row is not first, so the element before it can be read.
    ASSERT_NE(office, events.begin());
    EXPECT_EQ(*(office - 1), "notice: " + missing);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("notice"); }),
              1);
    EXPECT_TRUE(boxes.boxes().empty());

    // The window shows it in an Error box.
    Collectors collectors;
    // Only the General page has a collector, so the single box below can only come from it.
    collectors.of<GeneralPage>() = CollectGeneralInfo;
    TfMsWinInfo form(collectors);
    form.FillAllPages();
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{missing});
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");

    // A report collects it as an error of the run instead.
    CollectedReport report;
    // The box count stays at the window's one: a report records the notice in errors and shows
    // nothing.
    CollectReportSections(collectors, report);
    EXPECT_EQ(report.errors, Notices{missing});
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

// A socket layer failure thrown from inside a collector is caught by the fill: the window shows it
// under the application's title, stays open, ends the fill and keeps the rows added before the
// failure.
TEST(GeneralInfo, SocketLayerErrorDuringAFillGoesToTheErrorBox)
{
    Collectors collectors;
    // Adds one row, then asks the socket layer for a procedure that does not exist, which is what
    // makes the fill fail.
    collectors.of<GeneralPage>() = [](const RowSink& add) {
        add(ListRow{"CPU", "found before the error", "", ""});
        (void)LoadSocketProc("NoSuchSocketProcedure");
    };
    TfMsWinInfo form(collectors);
    BoxRecorder boxes;
    // Sends the Refresh button's click the way the button itself would: the control id in the low
    // word, BN_CLICKED in the high word.
    SendMessageA(form.handle(), WM_COMMAND, MAKEWPARAM(ctl::bRefresh, BN_CLICKED), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // rfind with position 0 is a starts-with check; the text after " - " is not compared.
    EXPECT_EQ(boxes.boxes()[0].text.rfind("Procedure NoSuchSocketProcedure not found in wsock32.dll - ", 0), 0u)
        << boxes.boxes()[0].text;
    // The caption is the application title, unlike the "Error" caption used for the missing-file
    // notice.
    EXPECT_EQ(boxes.boxes()[0].caption, ApplicationTitle());
    EXPECT_TRUE(IsWindow(form.handle()));
    EXPECT_FALSE(form.fillRunning());
    // The row found before the error stays on the page.
    ASSERT_EQ(form.list<GeneralPage>().rows().size(), 1u);
    EXPECT_EQ(form.list<GeneralPage>().rows()[0].sub1, "found before the error");
    UnloadSocketLibrary();
}

} // namespace
