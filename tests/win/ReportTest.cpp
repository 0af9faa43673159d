// The report file in-process: the replacing write, WriteReport with its boxes
// and failures, and the report of "/report" against the window's own.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "platform/Application.h"
#include "app/MsWinInfo.h"
#include "app/pages/AutoRunPage.h"
#include "app/pages/DrivesPage.h"
#include "app/pages/GeneralPage.h"
#include "app/pages/InstalledProgramsPage.h"
#include "app/pages/PrintersPage.h"
#include "app/pages/ProcessesPage.h"
#include "app/pages/StartUpPage.h"
#include "app/model/ReportJsonFile.h"
#include "app/model/ReportSections.h"
#include "sysinfo/GeneralInfo.h"
#include "platform/ComPtr.h"
#include "platform/FindFile.h"
#include "platform/RegKey.h"
#include "platform/ReplacingFile.h"
#include "platform/SystemError.h"
#include "app/model/ReportCommand.h"
#include "sysinfo/MachineIdentity.h"
#include "tests/unit/StrictJson.h"
#include "tests/support/Boxes.h"
#include "tests/support/Fixtures.h"
#include "tools/ui/Utils.h"

using namespace fixtures;

namespace {

// Collects every name FindFile returns for folder\*. The tests compare with exact lists, so any
// temporary file left behind shows up as an extra name.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (FindFile find(folder + "\\*"); find.next();) names.push_back(find.name());
    return names;
}

// The second text is shorter than the first, so an overwrite in place would leave the tail of
// "first report, rather long" behind.
TEST(ReplacingFile, WritesANewFileAndReplacesAnOldOneWhole)
{
    TempFolder folder("replacing");
    const std::string target = folder / "report.txt";
    {
        ReplacingFile file(target);
        ASSERT_TRUE(file.opened());
        ASSERT_TRUE(file.write("first report, rather long\r\n"));
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(ReadTextFile(target), "first report, rather long\r\n");
    {
        ReplacingFile file(target);
        ASSERT_TRUE(file.opened());
        // While the file is open but not committed, the target still holds the old text.
        EXPECT_EQ(ReadTextFile(target), "first report, rather long\r\n") << "untouched until the commit";
        ASSERT_TRUE(file.write("second"));
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(ReadTextFile(target), "second") << "replaced, not overwritten in place";
    // Only report.txt remains after the commit: no temporary file is left beside it.
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"report.txt"}));
}

TEST(ReplacingFile, AWriteAbandonedHalfWayLeavesTheOldFileAndNoLeftovers)
{
    TempFolder folder("abandoned");
    const std::string target = folder / "report.txt";
    WriteTextFile(target, "the previous report");
    {
        ReplacingFile file(target);
        ASSERT_TRUE(file.opened());
        ASSERT_TRUE(file.write(std::string(100000, 'x')));
        // Writes go to a separate temporary file that already exists before the commit; leaving
        // the scope without a commit must remove it and keep the target as it was.
        EXPECT_TRUE(FileIsThere(file.temporaryName()));
        // No commit: as when the disk fills up or the writer fails.
    }
    EXPECT_EQ(ReadTextFile(target), "the previous report");
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"report.txt"}));
}

TEST(ReplacingFile, TargetsThatCannotBeWrittenAreRefusedUntouched)
{
    TempFolder folder("refused");
    const std::string readOnly = folder / "readonly.txt";
    WriteTextFile(readOnly, "protected");
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    CreateDirectoryA((folder / "a folder").c_str(), nullptr);
    const std::string locked = folder / "locked.txt";
    WriteTextFile(locked, "held");
    // Share mode 0 keeps every other open of locked.txt from succeeding while holder lives.
    const UniqueHandle holder(
        CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder.valid());

    // Five refused targets: a read-only file, a file in a missing folder, a folder, a file held
    // open without sharing, and an empty name. Each must fail to open, and write and commit must
    // then fail too.
    for (const std::string& target :
         {readOnly, folder / "missing\\report.txt", folder / "a folder", locked, std::string()}) {
        ReplacingFile file(target);
        EXPECT_FALSE(file.opened()) << target;
        EXPECT_FALSE(file.write("x"));
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(ReadTextFile(readOnly), "protected");
    // The missing folder must not be created on the way.
    EXPECT_FALSE(FileIsThere(folder / "missing"));
    // 3 = readonly.txt, "a folder" and locked.txt; a refused target leaves no temporary file
    // behind.
    EXPECT_EQ(filesIn(folder.path()).size(), 3u);
}

// Fixed rows for every page, so reports do not depend on the machine. Installed programs come
// unsorted and differing in case, and processes list b.exe before a.exe, which shows which
// sections are sorted.
Collectors fixtureCollectors()
{
    Collectors collectors;
    // Each collector captures its own copy of the rows and returns the same list at every call.
    const auto rows = [](ListRows fixed) { return RowsCollector([fixed] { return fixed; }); };
    collectors.of<GeneralPage>() = rows({{"Processor", "Test CPU, 2 cores", "", ""}, {"Memory", "1,024 MB", "", ""}});
    collectors.of<InstalledProgramsPage>() =
        rows({{"beta", "2.0", "b.exe /x", "B"}, {"Alpha", "1.0", "a.exe", "A"}, {"alpha", "", "", "a"}});
    collectors.of<AutoRunPage>() = rows({{"Zeta", "z.exe", "Software\\Run", "1"}, {"Mid", "", ".Default", "3"}});
    collectors.of<DrivesPage>() = rows({{"C:\\", "Fixed", "1-2", "9 MB (1 MB)"}});
    collectors.of<PrintersPage>() = rows({});
    collectors.of<StartUpPage>() = rows({{"z.lnk", "z.exe", "", ""}, {"a.lnk", "a.exe", "/s", "A"}});
    collectors.of<ProcessesPage>() = rows({{"b.exe", "C:\\b.exe", "", ""}, {"a.exe", "C:\\a.exe", "", ""}});
    return collectors;
}

// Caption, name and date are fixed, so two texts built from different section lists differ only in
// their sections.
std::string sectionsText(const std::vector<ReportSection>& sections)
{
    return BuildReportText("caption", "name", CivilDateTime{{2024, 1, 2}, 3, 4, 5}, sections);
}

TEST(WriteReport, TheScriptReportHasTheWindowsSectionsAndRows)
{
    // FillAllPages leaves Processes empty, so that page is filled on its own to match the script
    // report, which collects all seven.
    TfMsWinInfo form(fixtureCollectors());
    form.FillAllPages();
    form.FillPage(form.page<ProcessesPage>());
    const std::vector<ReportSection> shown = form.reportSections();
    CollectedReport report;
    CollectReportSections(fixtureCollectors(), report);
    const std::vector<ReportSection>& collected = report.sections;
    // Whole texts are compared, so the order of sections and of rows must match as well.
    EXPECT_EQ(sectionsText(collected), sectionsText(shown));
    ASSERT_EQ(collected.size(), 7u);
    EXPECT_EQ(collected[3].caption, "Installed Programs");
    // In plain byte order "Alpha" would lead, since 'A' sorts before 'a'; "alpha" first shows the
    // window's own ordering.
    EXPECT_EQ(collected[3].rows[0].texts.caption, "alpha") << "sorted as the window sorts";
    // collected[4] is Processes, which keeps the given b.exe before a.exe.
    EXPECT_EQ(collected[4].rows[0].texts.caption, "b.exe") << "processes keep their order";
    EXPECT_TRUE(report.errors.empty());
}

TEST(ReportJson, TheComputerNameIsTheGeneralPagesOwnFact)
{
    const std::vector<ReportSection> sections = {
        {"StartUp", {}, {ListRow{"Computer Name", "not this", "", ""}}},
        {"General",
         {},
         {GeneralFactRow(GeneralFact{GeneralRow::Cpu, "CPU", "x"}),
          GeneralFactRow(GeneralFact{GeneralRow::ComputerName, "Computer Name", "FLEET-01"})}},
    };
    // Only the General section's fact row of kind ComputerName counts; the StartUp row with the
    // same caption is ignored.
    EXPECT_EQ(ReportComputerName(sections), "FLEET-01");
    // A plain ListRow captioned "Computer Name" is not a fact row, so the result is empty.
    EXPECT_EQ(ReportComputerName({{"General", {}, {ListRow{"Computer Name", "a text alone", "", ""}}}}), "")
        << "a row that only looks like it";
    EXPECT_EQ(ReportComputerName({}), "");
}

TEST(WriteReport, WritesTheListsAsTheyStandAndOffersToViewTheFile)
{
    TempFolder folder("writereport");
    const std::string target = folder / "WinInfo.TXT";
    // 200000 characters of 'o', so any tail of the old file that survived would show after the
    // new, shorter report.
    WriteTextFile(target, std::string(200000, 'o')); // an older, longer report
    TfMsWinInfo form(fixtureCollectors());
    form.FillAllPages();
    std::vector<std::string> viewed;
    // The viewer is replaced by a recorder, so answering Yes records the name instead of opening a
    // file.
    form.setTextFileViewer([&](const std::string& name) { viewed.push_back(name); });
    {
        // The recorder answers the confirmation box with No, so nothing is viewed in this block.
        BoxRecorder boxes({IDNO});
        form.WriteReport(target);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, target + " successfully saved !\r\nDo you wish to VIEW file ?");
        EXPECT_EQ(boxes.boxes()[0].caption, "Confirm");
        // MB_TYPEMASK keeps only the button set, so other style flags do not matter.
        EXPECT_EQ(boxes.boxes()[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    }
    EXPECT_TRUE(viewed.empty());
    const std::string text = ReadTextFile(target);
    // The header is a title framed by two lines of 49 '=', then the file name and the start of the
    // date line; the date varies, so only this prefix is compared.
    const std::string expectedStart = std::string(49, '=') + "\r\nWindows INFO @ Lumora - Release 03/07/2023\r\n" +
                                      std::string(49, '=') + "\r\n\r\nFile name : " + target + "\r\nDate      : ";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    // Everything after the date line is the lists as shown; Processes is empty until "Show Programs".
    const std::string body = sectionsText(form.reportSections());
    // sectionsText uses a fixed date, so only the part from the "General" heading on can match the
    // written file.
    const std::string afterDate = body.substr(body.find("\r\nGeneral\r\n"));
    ASSERT_NE(text.find("\r\nGeneral\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.find("\r\nGeneral\r\n")), afterDate);
    // Processes was never filled here, so its heading is followed straight by blank lines and then
    // the Printers heading.
    EXPECT_NE(text.find("\r\nProcesses\r\n\r\n\r\n\r\nPrinters\r\n"), std::string::npos);

    // A second write answered with Yes passes the target to the viewer exactly once.
    BoxRecorder yes({IDYES});
    form.WriteReport(target);
    EXPECT_EQ(viewed, (std::vector<std::string>{target}));
}

TEST(WriteReport, AFileThatCannotBeCreatedIsAnErrorAndNoQuestion)
{
    TempFolder folder("cannotcreate");
    const std::string readOnly = folder / "old.txt";
    WriteTextFile(readOnly, "old report");
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    TfMsWinInfo form(fixtureCollectors());
    form.FillAllPages();
    BoxRecorder boxes;
    // Neither target can be created: one is read-only, the other lies in a folder that does not
    // exist.
    for (const std::string& target : {readOnly, folder / "no such folder\\WinInfo.TXT"}) {
        try {
            form.WriteReport(target);
            // Reached only if WriteReport returns instead of throwing.
            ADD_FAILURE() << "no error for " << target;
        } catch (const AppError& error) {
            // The window's box names the file (a run from a script also gives the reason).
            EXPECT_EQ(std::string(error.what()), "Cannot create file " + target);
        }
        // The busy cursor must be off again after the exception left WriteReport.
        EXPECT_FALSE(BusyCursor::active());
    }
    EXPECT_TRUE(boxes.boxes().empty()) << "no confirmation after a failure";
    EXPECT_EQ(ReadTextFile(readOnly), "old report");
    // Only old.txt remains, unchanged and with no temporary file beside it.
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"old.txt"}));
}

// "/report FILE /format:json": the errors met while collecting are in the head,
// the machine's identity beside its name, and the whole file reads back.
TEST(ReportJson, TheScriptReportCarriesTheCollectorsErrorsAndTheMachinesIdentity)
{
    const ComApartment com; // as the program's entry has it
    TempFolder folder("jsonreport");
    const std::string target = folder / "report.json";
    InventoryCollectors collectors = fixtureCollectors();
    // Two collectors are replaced: Drives adds a row and a notice, Printers adds only a notice.
    collectors.of(InventoryId::Drives) = [](const RowSink& add) {
        add(InventoryRow(ListRow{"C:\\", "Fixed", "1-2", "9 MB (1 MB)"}));
        add.notice("Drive A: is not ready !");
    };
    collectors.of(InventoryId::Printers) = [](const RowSink& add) { add.notice("ERROR GetPrinters() !"); };
    // Notices from collectors do not make the command fail; it still returns 0.
    ASSERT_EQ(RunReportCommand(target, collectors, ReportFormat::Json), 0);
    const std::optional<JsonValue> report = StrictJsonReader::parse(ReadTextFile(target));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->member("format")->text, "2");
    const JsonValue& errors = *report->member("errors");
    // Errors appear in collection order, the Drives notice before the Printers one.
    ASSERT_EQ(errors.elements.size(), 2u);
    EXPECT_EQ(errors.elements[0].text, "Drive A: is not ready !");
    EXPECT_EQ(errors.elements[1].text, "ERROR GetPrinters() !");

    // The identity is read again here and compared field by field with what the report wrote.
    const MachineIdentity identity = ReadMachineIdentity();
    EXPECT_FALSE(identity.uuid.empty());
    EXPECT_EQ(report->member("uuid")->text, identity.uuid);
    EXPECT_EQ(report->member("machine_guid")->text, identity.machineGuid);
    EXPECT_EQ(report->member("domain")->text, identity.domain);
}

TEST(MachineIdentity, UuidGuidAndWorkgroupOfThisMachine)
{
    const ComApartment com;
    const MachineIdentity identity = ReadMachineIdentity();
    // 8-4-4-4-12 hexadecimal digits, upper case.
    ASSERT_EQ(identity.uuid.size(), 36u) << identity.uuid;
    // Dashes sit at 8, 13, 18 and 23: after 8 digits, then after each group of 4 plus its dash
    // (8+1+4 = 13, 18, 23).
    for (size_t i = 0; i < identity.uuid.size(); ++i) {
        const char c = identity.uuid[i];
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(c, '-') << identity.uuid;
        else
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << identity.uuid;
    }
    // Read in the 64-bit view also by a 32-bit build, where its own view lacks it.
    const RegKey key =
        RegKey::open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography", KEY_QUERY_VALUE | KEY_WOW64_64KEY);
    ASSERT_TRUE(key.isOpen());
    EXPECT_EQ(identity.machineGuid, key.readText("MachineGuid"));
    EXPECT_FALSE(identity.machineGuid.empty());
    // The test machine is expected to belong to a workgroup named WORKGROUP.
    EXPECT_EQ(identity.domain, "WORKGROUP");
}

} // namespace
