// The Tools page and the About box of the real program, driven as a user would:
// the folder browser, the open dialog, the boxes, the launched programs.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "about/AboutBox.h"
#include "app/ControlIds.h"
#include "tests/gui/Driver.h"
#include "tests/gui/Expect.h"
#include "tests/support/ExcelFixture.h"
#include "tests/support/Fixtures.h"

using gui::expectBox;
using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

// The Tools page's tab index; SetUp checks that currentTab reports it after the click.
constexpr int kToolsTab = 8;

// A text placed in the program under test, for messages that take a pointer.
class RemoteText {
public:
    // Copies the text and its terminating zero into memory committed in the other process, because
    // a pointer from this process means nothing there. BFFM_SETSELECTIONA takes such a pointer.
    RemoteText(DWORD processId, const std::string& text)
        : process_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId))
    {
        address_ = VirtualAllocEx(process_.get(), nullptr, text.size() + 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        WriteProcessMemory(process_.get(), address_, text.c_str(), text.size() + 1, nullptr);
    }
    RemoteText(const RemoteText&) = delete;
    RemoteText& operator=(const RemoteText&) = delete;
    ~RemoteText()
    {
        // The remote memory is released when the object goes, which is why copying is deleted: two
        // owners would free it twice.
        if (address_) VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
    }
    LPARAM address() const { return reinterpret_cast<LPARAM>(address_); }

private:
    UniqueHandle process_;
    void* address_ = nullptr;
};

// Chooses Folder in the program's folder browser and presses OK.
void chooseFolder(ProgramUnderTest& program, const std::string& folder, const char* screenshot = nullptr)
{
    // The browser is found by its title in the program's process, like a message box.
    const gui::MessageBoxInfo browser = program.waitForMessageBox("Browse for Folder");
    ASSERT_TRUE(browser.window) << "no folder browser";
    // The path stays in the program's memory until chooseFolder returns, past the last selection
    // message below.
    RemoteText path(program.processId(), folder);
    // The status line shows the chosen path (shortened inside where it is long).
    const std::string name = folder.substr(folder.find_last_of('\\') + 1);
    std::string status;
    // The tree may still be settling right after it shows: select until the dialog says so.
    for (int attempt = 0; attempt < 10; ++attempt) {
        program.sync();
        Sleep(200);
        SendMessageA(browser.window, BFFM_SETSELECTIONA, TRUE, path.address());
        program.sync();
        // The text of control 14147 is compared with the path after each selection attempt, up to
        // ten tries 200 ms apart.
        status = program.text(GetDlgItem(browser.window, 14147));
        // A long path may be shown shortened in the middle, so a match on the first twelve
        // characters of the last component is also accepted.
        if (status == folder || status.find(name.substr(0, 12)) != std::string::npos) break;
    }
    // The same test as the loop's exit decides the outcome, so a browser that never took the path
    // is cancelled rather than confirmed.
    if (status != folder && status.find(name.substr(0, 12)) == std::string::npos) {
        // Never scan whatever else happens to be selected.
        program.answer(browser, IDCANCEL);
        FAIL() << "the folder browser did not take " << folder << "; its status line: " << status;
    }
    // OK must be enabled before it is pressed.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(browser.window, IDOK)));
    if (screenshot) gui::screenshotWindow(browser.window, screenshot);
    program.answer(browser, IDOK);
}

// Returns the ids of every process whose executable name equals Name, ignoring case, from one
// snapshot taken per call.
std::set<DWORD> processesNamed(const char* name)
{
    std::set<DWORD> ids;
    UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry))
        if (lstrcmpiA(entry.szExeFile, name) == 0) ids.insert(entry.th32ProcessID);
    return ids;
}

// The processes of that name started after Before, waited for; each is ended by id afterwards.
class StartedProcesses {
public:
    // before_ records the ids already running at construction, so fresh() counts only processes
    // that started afterwards.
    explicit StartedProcesses(const char* name) : name_(name), before_(processesNamed(name)) {}
    StartedProcesses(const StartedProcesses&) = delete;
    StartedProcesses& operator=(const StartedProcesses&) = delete;
    // Ends every process that started since construction and still runs, giving each up to 5 s to
    // exit. Ids that can no longer be opened are skipped.
    ~StartedProcesses()
    {
        for (DWORD id : fresh()) {
            UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
            if (!process.valid()) continue;
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), 5000);
        }
    }
    // Polls every 100 ms. The GetTickCount difference stays correct across its wrap, because DWORD
    // subtraction is modular.
    bool waitForOne(DWORD timeoutMs = 20000) const
    {
        const DWORD start = GetTickCount();
        while (fresh().empty()) {
            if (GetTickCount() - start > timeoutMs) return false;
            Sleep(100);
        }
        return true;
    }

private:
    std::set<DWORD> fresh() const
    {
        std::set<DWORD> result;
        for (DWORD id : processesNamed(name_))
            if (!before_.count(id)) result.insert(id);
        return result;
    }
    const char* name_;
    std::set<DWORD> before_;
};

// Clicks the Index-th link, counted from StaticText1, by posting a press and a release at (4, 4)
// in its client area. Posting does not wait for whatever the click starts.
void clickLink(ProgramUnderTest& program, int index)
{
    HWND link = program.control(ctl::StaticText1 + index);
    ASSERT_TRUE(link);
    PostMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageA(link, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

class ToolsGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program_.main());
        program_.clickTab(kToolsTab);
        ASSERT_EQ(program_.currentTab(), kToolsTab);
    }
    ProgramUnderTest program_{ProgramExe()};
};

TEST_F(ToolsGui, ScanLongFileAtTheLimitAndPastIt)
{
    program_.screenshot("tools-page");
    TempFolder ok("gui-scan-255");
    // The helper returns the path it made; exactly 255 characters is the longest length the scan
    // accepts.
    ASSERT_EQ(MakeFileWithPathLength(ok.path(), 255).size(), 255u);
    program_.clickButton(ctl::Button2);
    chooseFolder(program_, ok.path(), "folder-dialog");
    expectBox(program_, "Information", "Directory OK !\r\n" + ok.path(), IDOK);

    TempFolder tooLong("gui-scan-256");
    const std::string file = MakeFileWithPathLength(tooLong.path(), 256);
    // A second file, 257 characters long, sits in a subfolder. The question below checks only the
    // prefix "Filename too long 25", which either file gives.
    MakeFileWithPathLength(tooLong.path() + "\\" + std::string(100, 'd'), 257);
    program_.clickButton(ctl::Button2);
    chooseFolder(program_, tooLong.path());
    const gui::MessageBoxInfo question = program_.waitForMessageBox("Confirm");
    ASSERT_TRUE(question.window);
    EXPECT_EQ(question.text.rfind("Filename too long 25", 0), 0u) << question.text;
    EXPECT_NE(question.text.find("\r\nContinue ?"), std::string::npos);
    // Answering No ends the scan, which then warns about the whole folder.
    program_.answer(question, IDNO);
    expectBox(program_, "Warning", "Directory has Filenames Too Long (Exceed 255 char) !\r\n" + tooLong.path(), IDOK);
    gui::expectNoBox(program_);
}

TEST_F(ToolsGui, ScanFileInUseNamesEachHeldFileThenTheFolder)
{
    TempFolder folder("gui-scan-in-use");
    CreateDirectoryA((folder / "sub").c_str(), nullptr);
    const std::string first = folder / "held one.txt";
    const std::string second = folder / "sub\\held two.txt";
    WriteTextFile(first, "1");
    WriteTextFile(second, "2");
    WriteTextFile(folder / "free.txt", "free");
    FileHolder holdFirst(first);
    FileHolder holdSecond(second);
    program_.clickButton(ctl::Button3);
    chooseFolder(program_, folder.path());
    // Each held file gets its own error, first the top one and then the one in sub, followed by
    // one for the folder. free.txt causes no box.
    expectBox(program_, "Error", "File is in use by other application !\r\nFile: " + first, IDOK);
    expectBox(program_, "Error", "File is in use by other application !\r\nFile: " + second, IDOK);
    expectBox(program_, "Error", "Directory in Use !\r\n" + folder.path(), IDOK);
}

TEST_F(ToolsGui, CancelledFolderBrowserDoesNothing)
{
    program_.clickButton(ctl::Button2);
    const gui::MessageBoxInfo browser = program_.waitForMessageBox("Browse for Folder");
    ASSERT_TRUE(browser.window);
    program_.answer(browser, IDCANCEL);
    gui::expectNoBox(program_);
}

// Called by EnumChildWindows: stores the first visible window of class Edit (case ignored) and
// returns FALSE to stop. Returning TRUE moves on to the next window.
BOOL CALLBACK findVisibleEdit(HWND window, LPARAM found)
{
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpiA(className, "Edit") != 0 || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Chooses File in the program's open dialog.
void openFile(ProgramUnderTest& program, const std::string& file)
{
    const gui::MessageBoxInfo dialog = program.waitForMessageBox("Open");
    ASSERT_TRUE(dialog.window) << "no open dialog";
    // The first visible edit field anywhere in the dialog is the file name.
    HWND edit = nullptr;
    // EnumChildWindows also visits descendants, so an edit field nested inside a combo box is
    // found too.
    EnumChildWindows(dialog.window, findVisibleEdit, reinterpret_cast<LPARAM>(&edit));
    ASSERT_TRUE(edit) << "no file name field";
    // WM_SETTEXT can carry this process's pointer because the system copies its string across
    // processes, unlike BFFM_SETSELECTIONA, which needs RemoteText.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.c_str()));
    program.answer(dialog, IDOK);
}

TEST_F(ToolsGui, ExcelInfoWithoutTheSpreadsheetProgram)
{
    TempFolder folder("gui-excel-none");
    const std::string book = folder / "Book.xls";
    // A text file named .xls is enough, since the error comes from opening it.
    WriteTextFile(book, "workbook");
    program_.clickButton(ctl::Button6);
    openFile(program_, book);
    const gui::MessageBoxInfo box = program_.waitForMessageBox("Error");
    ASSERT_TRUE(box.window);
    EXPECT_EQ(box.text.rfind("ERROR Open Excel File " + book + "\r\n", 0), 0u) << box.text;
    program_.answer(box, IDOK);
    gui::expectNoBox(program_);
}

TEST_F(ToolsGui, ExcelInfoAsksTheServerAndAlwaysQuitsIt)
{
    // FakeExcel records the calls it receives in a log that the checks below read.
    FakeExcel excel;
    const std::string book = excel.path("Book.xlsx");
    WriteTextFile(book, "workbook");
    program_.clickButton(ctl::Button6);
    openFile(program_, book);
    expectBox(program_, "Windows INFO @ Lumora", book + "\r\nVersion: 16.0", IDOK);
    // Every instance must be gone, which shows the Quit call ended it.
    EXPECT_TRUE(FakeExcel::waitForNoInstance()) << excel.log();
    const std::string log = excel.log();
    // The log must hold these calls in this order, with the book's path after Open and Quit last.
    EXPECT_NE(log.find("DisplayAlerts=false\r\nVisible=false\r\nUserControl=false\r\nWorkbooks\r\nOpen " + book +
                       "\r\nVersion\r\nQuit\r\n"),
              std::string::npos)
        << log;

    const std::string broken = excel.path("broken.xls");
    WriteTextFile(broken, "damaged");
    // The log is deleted so that the next check reads only the calls made for the broken book.
    DeleteFileA(excel.logPath().c_str());
    program_.clickButton(ctl::Button6);
    openFile(program_, broken);
    expectBox(program_, "Error", "ERROR Open Excel File " + broken + "\r\nEOleException: The workbook cannot be opened",
              IDOK);
    EXPECT_TRUE(FakeExcel::waitForNoInstance()) << "no invisible instance stays behind\n" << excel.log();
    // Quit must follow the failed Open directly, with no Version call between them.
    EXPECT_NE(excel.log().find("Open " + broken + "\r\nQuit\r\n"), std::string::npos) << excel.log();
}

TEST_F(ToolsGui, LaunchersStartWhatExistsAndReportWhatDoesNot)
{
    {
        // Each StartedProcesses lives in its own block, so its destructor ends the launched
        // program before the next link is clicked.
        StartedProcesses taskmgr("taskmgr.exe");
        clickLink(program_, 0);
        EXPECT_TRUE(taskmgr.waitForOne()) << "Taskmgr.exe";
        gui::expectNoBox(program_);
    }
    {
        StartedProcesses control("control.exe");
        clickLink(program_, 2);
        EXPECT_TRUE(control.waitForOne()) << "Control.exe (Control Panel)";
        gui::expectNoBox(program_);
    }
    // A 32-bit program on 64-bit Windows reaches the 64-bit msconfig through SysNative.
    BOOL wow64 = FALSE;
    // A 32-bit process on 64-bit Windows sees System32 redirected, so the name expected for
    // msconfig depends on wow64.
    IsWow64Process(GetCurrentProcess(), &wow64);
    const struct {
        int index;
        const char* program;
    } missing[] = {{3, "resmon.exe"},
                   {4, "netplwiz.exe"},
                   {5, "compmgmt.msc"},
                   {6, "gpedit.msc"},
                   {7, "secpol.msc"},
                   {8, "wf.msc"},
                   {9, wow64 ? "C:\\Windows\\SysNative\\msconfig.exe" : "msconfig.exe"}};
    // Links 3 to 9 must each give an error box that names the program and continues with "Error ".
    // Each box is dismissed before the next click.
    for (const auto& launcher : missing) {
        clickLink(program_, launcher.index);
        const gui::MessageBoxInfo box = program_.waitForMessageBox("Error");
        ASSERT_TRUE(box.window) << launcher.program;
        EXPECT_EQ(
            box.text.rfind("ERROR Execute Program !\r\nProgram: " + std::string(launcher.program) + "\r\nError ", 0),
            0u)
            << box.text;
        program_.answer(box, IDOK);
    }
}

// Polls every 50 ms for up to 20 s through the top-level windows of the about class, and returns
// the visible one owned by the program's process.
HWND waitForAboutBox(const ProgramUnderTest& program)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 20000) {
        HWND about = nullptr;
        // Passing the previous match as the starting point continues the search past it, so every
        // window of the class is checked.
        while ((about = FindWindowExA(nullptr, about, WININFO_ABOUT_CLASS, nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(about, &owner);
            if (owner == program.processId() && IsWindowVisible(about)) return about;
        }
        Sleep(50);
    }
    return nullptr;
}

TEST(AboutGui, TextsLibrariesAndExplore)
{
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.command(ctl::About1);
    HWND about = waitForAboutBox(program);
    ASSERT_TRUE(about);
    auto text = [&](int id) { return program.text(GetDlgItem(about, id)); };
    EXPECT_EQ(program.text(about), "About Lumora");
    EXPECT_EQ(text(about::eApplicationTitleFG), "Windows INFO @ Lumora");
    EXPECT_EQ(text(about::eApplicationTitleBG), "Windows INFO @ Lumora");
    EXPECT_EQ(text(about::Panel3), "Copyright (c) 2001-2023 Lumora. All rights reserved.");
    EXPECT_EQ(text(about::Label4), "Lumora");
    EXPECT_EQ(text(about::eWebAddress), "https://www.lumora.example");
    EXPECT_EQ(text(about::eMailAddress), "support@lumora.example");
    EXPECT_EQ(text(about::ExtraMsg), "");
    EXPECT_NE(text(about::Memo1).find("LICENCE AGREEMENT"), std::string::npos);
    RECT client{};
    GetClientRect(about, &client);
    EXPECT_EQ(client.right, 452);
    EXPECT_EQ(client.bottom, 400);
    gui::screenshotWindow(about, "about-box");

    // The ZIP libraries sit beside the program.
    PostMessageA(about, WM_COMMAND, about::DLLInformation1, 0);
    const gui::MessageBoxInfo report = program.waitForMessageBox("Information");
    ASSERT_TRUE(report.window);
    const std::string folder = ExeDir();
    // The report starts with the heading, a blank line, then ZipDll.dll's full path followed by "
    // Version ". UnzDll.dll follows after another blank line.
    EXPECT_EQ(report.text.rfind("DLL Information:\r\n\r\n" + folder + "\\ZipDll.dll\r\n Version ", 0), 0u)
        << report.text;
    EXPECT_NE(report.text.find("\r\n\r\n" + folder + "\\UnzDll.dll\r\n Version "), std::string::npos) << report.text;
    program.answer(report, IDOK);

    {
        StartedProcesses explorer("explorer.exe");
        // Explore must start a new explorer process, which the block's end then ends again.
        PostMessageA(about, WM_COMMAND, about::ExploreWinTemp2, 0);
        EXPECT_TRUE(explorer.waitForOne());
        gui::expectNoBox(program);
    }
    // BM_CLICK is posted, so this thread does not wait for the box's handler. The loop then allows
    // 10 s for the box to hide.
    PostMessageA(GetDlgItem(about, about::bExit), BM_CLICK, 0, 0);
    const DWORD start = GetTickCount();
    while (IsWindowVisible(about) && GetTickCount() - start < 10000) Sleep(50);
    EXPECT_FALSE(IsWindowVisible(about));
    program.sync();
    EXPECT_TRUE(IsWindowEnabled(program.main())) << "the main window takes input again";
}

// How many times the helper program was started with Text on its command line.
int helperRunsWith(const std::string& text)
{
    // Each line of the .ran file next to the helper that contains Text counts as one start. A
    // missing file gives 0.
    std::istringstream runs(ReadTextFile(HelperExe() + ".ran"));
    int count = 0;
    for (std::string line; std::getline(runs, line);)
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

// A double-click on a link opens its page once. The prefix's handlers of web
// and mail addresses start the helper program instead of a browser.
TEST(AboutGui, ADoubleClickOnALinkOpensItsPageOnce)
{
    struct Link {
        int id;
        const char* scheme;
        const char* target;
    };
    const Link links[] = {{about::eWebAddress, "https", "https://www.lumora.example"},
                          {about::eMailAddress, "mailto", "mailto:support@lumora.example"}};
    std::vector<std::unique_ptr<SavedRegValues>> saved;
    for (const Link& link : links) {
        const std::string command = std::string(link.scheme) + "\\shell\\open\\command";
        // Each open command's default value is saved before it is changed; the saved values live
        // until the end of the test.
        saved.push_back(std::make_unique<SavedRegValues>(HKEY_CLASSES_ROOT, command, std::vector<std::string>{""}));
        // %1 passes the link's target, so the helper's record shows which link started it.
        const std::string handler = "\"" + HelperExe() + "\" --link \"%1\"";
        ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, command.c_str(), REG_SZ, handler.c_str(),
                               static_cast<DWORD>(handler.size())),
                  ERROR_SUCCESS);
    }
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());
    program.command(ctl::About1);
    HWND about = waitForAboutBox(program);
    ASSERT_TRUE(about);
    for (const Link& link : links) {
        SCOPED_TRACE(link.target);
        // Counting from the runs already recorded keeps earlier entries in the file out of the
        // result.
        const int before = helperRunsWith(link.target);
        HWND control = GetDlgItem(about, link.id);
        ASSERT_TRUE(control);
        // The messages a double-click brings, in their order.
        for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
            PostMessageA(control, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(4, 4));
        // The window handles all four messages before the wait starts.
        program.sync();
        const DWORD start = GetTickCount();
        while (helperRunsWith(link.target) == before && GetTickCount() - start < 20000) Sleep(100);
        // A second start, were there one, comes right after the first.
        Sleep(2000);
        // Exactly one new start per double-click.
        EXPECT_EQ(helperRunsWith(link.target) - before, 1);
    }
    PostMessageA(about, WM_CLOSE, 0, 0);
}

TEST(AboutGui, NoLibrariesGiveTheHeadingAlone)
{
    // A copy alone in an empty folder has no ZIP libraries beside it.
    TempFolder alone("about-alone");
    const std::string exe = alone / "WinInfo.exe";
    ASSERT_TRUE(CopyFileA(ProgramExe().c_str(), exe.c_str(), FALSE));
    ProgramUnderTest program(exe);
    ASSERT_TRUE(program.main());
    program.command(ctl::About1);
    HWND about = waitForAboutBox(program);
    ASSERT_TRUE(about);
    PostMessageA(about, WM_COMMAND, about::DLLInformation1, 0);
    // With no libraries found, the report is only the heading and its blank line.
    expectBox(program, "Information", "DLL Information:\r\n\r\n", IDOK);
    PostMessageA(about, WM_CLOSE, 0, 0);
}

} // namespace
