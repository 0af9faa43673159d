// The report file through the real program: "Save Result to File..." with the
// save dialog and the question after it, the failures, and "WinInfo.exe
// /report" from a script against the window's report of the same machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "app/ControlIds.h"
#include "notepad/NotepadIds.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Expect.h"
#include "tests/gui/Input.h"
#include "tests/gui/ReportFileCheck.h"
#include "tests/support/Fixtures.h"

using gui::expectBox;
using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

// The per-user AutoRun key path. The expected AutoRun row lines embed it verbatim as their second
// field.
const std::string kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// AutoRun entries, so that the report has rows of our own with commas and blanks in them.
class ReportGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Deleting first clears values left over by a run that stopped before TearDown. Writing
        // them afresh then starts from a known state.
        setValues(false);
        setValues(true);
    }
    void TearDown() override { setValues(false); }

    // Builds .reg text for one key and two values. In that format "-" as a value deletes it, so
    // present=false removes both names. The names and one value hold commas and blanks, to test
    // the report's comma-separated row lines with them.
    static void setValues(bool present)
    {
        RegImport("[HKEY_CURRENT_USER\\" + kRun + "]\r\n" + RegString("WinInfoTest Report, B") + "=" +
                  (present ? RegString("C:\\b.exe /x, /y") : "-") + "\r\n" + RegString("WinInfoTest Report a") + "=" +
                  (present ? RegString("a.exe") : "-") + "\r\n");
    }

    // Options, "Save Result to File...", the name typed into the save dialog.
    static void saveThroughDialog(ProgramUnderTest& program, const std::string& fileName)
    {
        program.command(ctl::SavetoFile1);
        const gui::MessageBoxInfo dialog = program.waitForMessageBox("Save As");
        // An ASSERT in a void helper only returns from the helper. The caller's next expectBox
        // then fails instead.
        ASSERT_TRUE(dialog.window) << "no save dialog";
        gui::fillFileDialog(dialog.window, fileName);
    }

    // Pairs a list control with the caption its section carries in the report.
    struct ListCheck {
        int listId;
        const char* caption;
    };
    // Order matters: expectSectionsAsShown compares sections by index, so this must be the order
    // in which the report writes them.
    static constexpr std::array<ListCheck, 7> kLists = {{{ctl::ListView_WinInfo, "General"},
                                                         {ctl::ListView_WindowsSTARTUP, "StartUp"},
                                                         {ctl::ListView_AutoRun, "AutoRun"},
                                                         {ctl::ListView_InstalledPrograms, "Installed Programs"},
                                                         {ctl::ListView_RunningProcess, "Processes"},
                                                         {ctl::ListView_PrinterInfo, "Printers"},
                                                         {ctl::ListView_DriveInfo, "Drives"}}};

    // Every section holds the rows its list shows, in the order shown.
    static void expectSectionsAsShown(ProgramUnderTest& program, const gui::ParsedReport& report)
    {
        // Count and captions are checked before any rows, so a missing or extra section fails up
        // front.
        ASSERT_EQ(report.sections.size(), kLists.size());
        for (size_t i = 0; i < kLists.size(); ++i) {
            EXPECT_EQ(report.sections[i].first, kLists[i].caption);
            // Rows are read from the live lists, so the window must still show the data the report
            // was saved from.
            const auto rows = program.rows(kLists[i].listId);
            const auto& lines = report.sections[i].second;
            ASSERT_EQ(lines.size(), rows.size()) << kLists[i].caption;
            for (size_t r = 0; r < rows.size(); ++r)
                EXPECT_TRUE(gui::RowLineMatches(lines[r], rows[r])) << kLists[i].caption << ": " << lines[r];
        }
    }
};

TEST_F(ReportGui, SaveResultToFileWritesEveryListAsShown)
{
    TempFolder folder("reportgui");
    const std::string target = folder / "WinInfo.TXT";
    WriteTextFile(target, std::string(50000, 'o')); // an older, longer report to replace
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    // Processes stays empty until Show Programs, so the page is filled here to give its section
    // rows.
    program.clickTab(3);
    program.clickButton(ctl::Button1); // "Show Programs"
    program.sync();
    ASSERT_FALSE(program.rows(ctl::ListView_RunningProcess).empty());

    program.command(ctl::SavetoFile1);
    const gui::MessageBoxInfo dialog = program.waitForMessageBox("Save As");
    ASSERT_TRUE(dialog.window) << "no save dialog";
    program.screenshot("report-save-dialog");
    gui::fillFileDialog(dialog.window, target);
    // The dialog's own question before replacing a file.
    const gui::MessageBoxInfo replace = gui::waitForBoxOver(program, dialog.window);
    ASSERT_TRUE(replace.window) << "no question before replacing";
    // The question comes from the system file dialog, so only one word of it is matched.
    EXPECT_NE(replace.text.find("exists"), std::string::npos) << replace.text;
    program.answer(replace, IDYES);
    // Declining the view keeps the notepad closed, so no other window is left open.
    expectBox(program, "Confirm", target + " successfully saved !\r\nDo you wish to VIEW file ?", IDNO);
    gui::expectNoBox(program);

    // The 50000-byte older file makes truncation visible: leftover bytes after the last CR LF
    // would make ParseReport fail.
    const std::string text = ReadTextFile(target);
    const gui::ParsedReport report = gui::ParseReport(text);
    ASSERT_TRUE(report.wellFormed) << report.problem;
    // The title block holds a rule of 49 '=' signs, the title, another rule, a blank line, the
    // file name and the date. Only the date's prefix is checked, since its value changes.
    EXPECT_EQ(report.head[0], std::string(49, '='));
    EXPECT_EQ(report.head[1], "Windows INFO @ Lumora - Release 03/07/2023");
    EXPECT_EQ(report.head[2], std::string(49, '='));
    EXPECT_EQ(report.head[3], "");
    EXPECT_EQ(report.head[4], "File name : " + target);
    EXPECT_EQ(report.head[5].rfind("Date      : ", 0), 0u) << report.head[5];
    expectSectionsAsShown(program, report);
    const auto* autoRun = report.section("AutoRun");
    ASSERT_TRUE(autoRun);
    // A row line is "- caption = " and then the comma-separated fields. The two test names first
    // differ at a space against a comma, and the space sorts lower, so "a" comes right before ",
    // B".
    const auto ours = std::find(autoRun->begin(), autoRun->end(), "- WinInfoTest Report a = a.exe," + kRun + ",2,");
    ASSERT_NE(ours, autoRun->end());
    // Checked before *(ours + 1) is read, so a missing neighbour fails instead of reading past the
    // end.
    ASSERT_NE(ours + 1, autoRun->end());
    EXPECT_EQ(*(ours + 1), "- WinInfoTest Report, B = C:\\b.exe /x, /y," + kRun + ",2,") << "sorted, commas kept";
    EXPECT_TRUE(program.running());
}

TEST_F(ReportGui, AnsweringYesOpensTheReportInTheNotepad)
{
    TempFolder folder("reportview");
    const std::string target = folder / "view.txt";
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    saveThroughDialog(program, target);
    expectBox(program, "Confirm", target + " successfully saved !\r\nDo you wish to VIEW file ?", IDYES);
    const HWND notepad = program.waitForWindow(np::kWindowClass);
    ASSERT_TRUE(notepad) << "the notepad did not open";
    // Only the prefix is compared, since the notepad's text continues with a date that changes.
    EXPECT_EQ(program.text(notepad).rfind(target + " ( Date: ", 0), 0u) << program.text(notepad);
    EXPECT_TRUE(IsZoomed(notepad)) << "opened maximised";
    PostMessageA(notepad, WM_CLOSE, 0, 0);
    // Polls up to 200 times 50 ms, that is 10 s, for the notepad window to go away.
    for (int i = 0; i < 200 && IsWindow(notepad); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(notepad)) << "the notepad did not close";
    gui::expectNoBox(program);
    EXPECT_TRUE(program.running()) << "the main window stays after the notepad closes";
}

TEST_F(ReportGui, AFileThatCannotBeWrittenIsAnErrorAndTheOldFileStays)
{
    TempFolder folder("reportguifail");
    const std::string readOnly = folder / "old.txt";
    WriteTextFile(readOnly, "old report");
    // The read-only attribute lets the save dialog offer to replace the file, while the program's
    // own write still fails.
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());

    program.command(ctl::SavetoFile1);
    const gui::MessageBoxInfo first = program.waitForMessageBox("Save As");
    ASSERT_TRUE(first.window) << "no save dialog";
    gui::fillFileDialog(first.window, readOnly);
    // The dialog asks before replacing an existing file; yes, replace it.
    const gui::MessageBoxInfo replace = gui::waitForBoxOver(program, first.window);
    ASSERT_TRUE(replace.window);
    program.answer(replace, IDYES);
    // After Yes, the program itself cannot create the file and reports it. The check below shows
    // the old text survives.
    expectBox(program, "Windows INFO @ Lumora", "Cannot create file " + readOnly + ".", IDOK);
    gui::expectNoBox(program);
    EXPECT_EQ(ReadTextFile(readOnly), "old report");

    // A file inside a folder that does not exist brings no replace question, so the first box over
    // the dialog is already the error. Here a longer 20000 ms wait is passed.
    const std::string missing = folder / "no such folder\\WinInfo.TXT";
    program.command(ctl::SavetoFile1);
    const gui::MessageBoxInfo dialog = program.waitForMessageBox("Save As");
    ASSERT_TRUE(dialog.window);
    gui::fillFileDialog(dialog.window, missing);
    const gui::MessageBoxInfo next = gui::waitForBoxOver(program, dialog.window, 20000);
    ASSERT_TRUE(next.window);
    EXPECT_EQ(next.caption, "Windows INFO @ Lumora");
    EXPECT_EQ(next.text, "Cannot create file " + missing + ".");
    program.answer(next, IDOK);
    gui::expectNoBox(program);
    EXPECT_FALSE(FileIsThere(folder / "no such folder"));
    EXPECT_TRUE(program.running());
}

// "WinInfo.exe ARGUMENTS" run as a script would: exit code, what it printed,
// and whether it ever showed a window.
struct CommandRun {
    // Stays -1 if the process could not be started.
    int exitCode = -1;
    std::string output;
    std::string error;
    bool showedWindow = false;
};

// Passed to EnumWindows through LPARAM. found is set once a visible top-level window of processId
// turns up.
struct WindowSearch {
    DWORD processId;
    bool found = false;
};

// Returning FALSE stops the enumeration at the first visible window of the process, while TRUE
// moves on to the next window.
BOOL CALLBACK findVisible(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

// Takes what the pipe holds now without waiting: a process the program started
// (wine's desktop, for one) may keep the writing end open after the program ends.
void readAvailable(HANDLE pipe, std::string& text)
{
    DWORD available = 0;
    // PeekNamedPipe gives the buffered byte count, and ReadFile asks for exactly that much, so the
    // read does not block.
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        std::vector<char> buffer(available);
        DWORD read = 0;
        // A failed or empty read ends the drain. Whatever was appended before it stays in text.
        if (!ReadFile(pipe, buffer.data(), available, &read, nullptr) || read == 0) return;
        text.append(buffer.data(), read);
    }
}

// Starts the program with stdout and stderr on two pipes. It polls every 20 ms for up to 120 s,
// draining both pipes and watching for visible windows, and terminates the program if it is still
// running after that.
CommandRun runProgram(const std::string& arguments)
{
    CommandRun run;
    // Handles are inheritable so the child gets the write ends. The read ends are made
    // non-inheritable below, so that only the test holds them.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    CreatePipe(&outRead, &outWrite, &inherit, 1 << 16);
    CreatePipe(&errRead, &errWrite, &inherit, 1 << 16);
    // These take ownership of all four pipe handles, so every return path closes them.
    UniqueHandle outReader(outRead), outWriter(outWrite), errReader(errRead), errWriter(errWrite);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION info{};
    std::string line = "\"" + ProgramExe() + "\" " + arguments;
    // CreateProcessA takes a non-const char*, so it gets a writable NUL-terminated copy of the
    // command line.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
        ADD_FAILURE() << "cannot start " << line;
        return run;
    }
    const UniqueHandle process(info.hProcess), thread(info.hThread);
    // Dropping the test's copies of the write ends after the start leaves them held only by the
    // child and whatever it starts.
    outWriter.reset();
    errWriter.reset();
    const DWORD start = GetTickCount();
    // The unsigned subtraction of GetTickCount values stays correct across the counter's
    // wrap-around.
    while (WaitForSingleObject(process.get(), 20) == WAIT_TIMEOUT && GetTickCount() - start < 120000) {
        WindowSearch search{info.dwProcessId};
        EnumWindows(findVisible, reinterpret_cast<LPARAM>(&search));
        // Sticky: one poll that saw a visible window is enough for the whole run.
        run.showedWindow = run.showedWindow || search.found;
        readAvailable(outReader.get(), run.output);
        readAvailable(errReader.get(), run.error);
    }
    DWORD code = 0;
    // Still running once the loop stops: it is terminated with code 99, which then becomes
    // exitCode.
    if (WaitForSingleObject(process.get(), 0) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 99);
        ADD_FAILURE() << "did not end: " << line;
    }
    GetExitCodeProcess(process.get(), &code);
    run.exitCode = static_cast<int>(code);
    // A last drain picks up output written between the final poll and the exit.
    readAvailable(outReader.get(), run.output);
    readAvailable(errReader.get(), run.error);
    return run;
}

// Cuts each row line down to its caption by dropping the leading "- " and stopping at " = ", so "-
// C: = 10,x" gives "C:".
std::vector<std::string> captions(const std::vector<std::string>& lines)
{
    std::vector<std::string> result;
    for (const std::string& line : lines) result.push_back(line.substr(2, line.find(" = ") - 2));
    return result;
}

TEST_F(ReportGui, ReportFromTheCommandLineMatchesTheWindowsReport)
{
    TempFolder folder("reportcmd");
    const std::string fromWindow = folder / "window.txt";
    const std::string fromScript = folder / "script report.txt";
    {
        ProgramUnderTest program(ProgramExe());
        ASSERT_TRUE(program.main());
        program.clickTab(3);
        program.clickButton(ctl::Button1);
        program.sync();
        saveThroughDialog(program, fromWindow);
        expectBox(program, "Confirm", fromWindow + " successfully saved !\r\nDo you wish to VIEW file ?", IDNO);
    }
    // A longer stale file again, so a /report run that failed to truncate would leave bytes that
    // break the parse.
    WriteTextFile(fromScript, std::string(50000, 'o'));
    const CommandRun run = runProgram("/report \"" + fromScript + "\"");
    EXPECT_EQ(run.exitCode, 0) << run.error;
    // A successful /report prints nothing on either stream.
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.error, "");
    EXPECT_FALSE(run.showedWindow) << "no window, no splash, no box";

    const gui::ParsedReport window = gui::ParseReport(ReadTextFile(fromWindow));
    const gui::ParsedReport script = gui::ParseReport(ReadTextFile(fromScript));
    ASSERT_TRUE(window.wellFormed) << window.problem;
    ASSERT_TRUE(script.wellFormed) << script.problem;
    // head[4] is compared to its own path, since each report names its file. The date line is left
    // out because it differs.
    EXPECT_EQ(script.head[1], window.head[1]);
    EXPECT_EQ(script.head[4], "File name : " + fromScript);
    ASSERT_EQ(script.sections.size(), window.sections.size());
    for (size_t i = 0; i < script.sections.size(); ++i) {
        const auto& [caption, lines] = script.sections[i];
        EXPECT_EQ(caption, window.sections[i].first);
        if (caption == "Processes") {
            // Another moment, other processes; the program itself is there both times.
            const std::vector<std::string> programs = captions(lines);
            EXPECT_NE(std::find(programs.begin(), programs.end(), "WinInfo.exe"), programs.end());
            EXPECT_FALSE(lines.empty());
        } else if (caption == "General" || caption == "Drives") {
            // Values such as the uptime and the free space change from one moment to the next.
            EXPECT_EQ(captions(lines), captions(window.sections[i].second)) << caption;
        } else {
            // All other sections must match line for line, including the AutoRun test values.
            EXPECT_EQ(lines, window.sections[i].second) << caption;
        }
    }
    const auto* autoRun = script.section("AutoRun");
    ASSERT_TRUE(autoRun);
    EXPECT_NE(std::find(autoRun->begin(), autoRun->end(), "- WinInfoTest Report a = a.exe," + kRun + ",2,"),
              autoRun->end());
}

TEST_F(ReportGui, ReportFromTheCommandLineThatCannotBeWrittenSaysWhy)
{
    TempFolder folder("reportcmdfail");
    const std::string readOnly = folder / "old.txt";
    WriteTextFile(readOnly, "old report");
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    // A script is told why, so that a scheduled run can tell the two apart.
    const std::pair<std::string, std::string> failures[] = {{readOnly, "Access denied"},
                                                            {folder / "missing\\out.txt", "Path not found"}};
    // Each failure is tried in both formats, four runs in all. Each run must give exit code 1 and
    // the same one-line reason.
    for (const char* format : {"", " /format:json"})
        for (const auto& [target, reason] : failures) {
            const CommandRun run = runProgram("/report \"" + target + "\"" + format);
            EXPECT_EQ(run.exitCode, 1) << format;
            // Exactly one line: the prefix, the target path, the reason, then CR LF.
            EXPECT_EQ(run.error, "WinInfo: Cannot create file " + target + ": " + reason + "\r\n");
            EXPECT_EQ(run.output, "");
            EXPECT_FALSE(run.showedWindow);
        }
    // None of the four runs may change the read-only file or create the missing folder.
    EXPECT_EQ(ReadTextFile(readOnly), "old report");
    EXPECT_FALSE(FileIsThere(folder / "missing"));
}

TEST(ReportCommand, UsageAndWrongArguments)
{
    const CommandRun usage = runProgram("/?");
    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_EQ(usage.output.rfind("Usage: WinInfo.exe [/report FILE [/format:text|json] | /?]\r\n", 0), 0u)
        << usage.output;
    EXPECT_NE(usage.output.find("/report FILE"), std::string::npos);
    EXPECT_NE(usage.output.find("/format:json"), std::string::npos);
    EXPECT_EQ(usage.error, "");
    EXPECT_FALSE(usage.showedWindow);

    // A missing file name, an unknown switch, a second file name and an unknown format must each
    // give exit code 2 and a single error line.
    for (const char* arguments : {"/report", "/bogus", "/report a.txt b.txt", "/report a.txt /format:xml"}) {
        const CommandRun wrong = runProgram(arguments);
        EXPECT_EQ(wrong.exitCode, 2) << arguments;
        EXPECT_EQ(wrong.output, "");
        // Counting '\n' checks that the error is exactly one line.
        EXPECT_EQ(std::count(wrong.error.begin(), wrong.error.end(), '\n'), 1) << wrong.error;
        EXPECT_EQ(wrong.error.rfind("WinInfo: ", 0), 0u) << wrong.error;
        EXPECT_FALSE(wrong.showedWindow);
    }
    TempFolder folder("reportformat");
    // A bad format must be rejected before any file is created.
    const CommandRun badFormat = runProgram("/report \"" + (folder / "out.xml") + "\" /format:xml");
    EXPECT_EQ(badFormat.exitCode, 2);
    EXPECT_EQ(badFormat.error, "WinInfo: Unknown report format \"xml\": the formats are text and json"
                               " (WinInfo.exe /? shows the usage)\r\n");
    EXPECT_FALSE(FileIsThere(folder / "out.xml"));
}

} // namespace
