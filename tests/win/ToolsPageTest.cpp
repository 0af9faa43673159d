// The Tools page's checks, the folder dialog and the About box's texts, in
// process against real folders, the shell's dialog and a registered automation server.
#include <gtest/gtest.h>

#include <shlobj.h>
#include <commctrl.h>

#include <atomic>
#include <functional>
#include <thread>

#include "about/AboutBox.h"
#include "app/res/resource.h"
#include "app/pages/ToolsPage.h"
#include "dialogs/FoldrDlg.h"
#include "inventory/FileVersion.h"
#include "sysinfo/SystemProbes.h"
#include "tests/support/Boxes.h"
#include "tests/support/ExcelFixture.h"
#include "tests/support/Fixtures.h"
#include "tools/TextUtils.h"
#include "tools/ExcelAutomation.h"
#include "platform/FileDialog.h"

using namespace fixtures;

namespace {

// A visible "#32770" window of this process with this caption, waited for.
HWND waitForDialog(const char* caption, DWORD timeoutMs = 20000)
{
    // Polls every 30 ms until timeoutMs has passed. The unsigned DWORD subtraction stays correct
    // when the tick counter wraps. Each round walks every top-level dialog-class window with this
    // caption and takes the first visible one owned by this process, so a same-named dialog of
    // another process is skipped.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        HWND found = nullptr;
        HWND candidate = nullptr;
        // With a null parent, FindWindowExA searches top-level windows after candidate; a null
        // candidate starts from the first window.
        while ((candidate = FindWindowExA(nullptr, candidate, "#32770", caption)) != nullptr) {
            DWORD process = 0;
            GetWindowThreadProcessId(candidate, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(candidate)) {
                found = candidate;
                break;
            }
        }
        if (found) return found;
        Sleep(30);
    }
    // Once the time runs out with no match the result is null, and the callers' steps then return
    // without pressing anything.
    return nullptr;
}

// Runs Step on another thread while the dialog runs on this one.
class DialogDriver {
public:
    // The step starts on a new thread in the constructor. The dialog must be run on the
    // constructing thread, because the step waits for it to appear and then presses its buttons.
    explicit DialogDriver(std::function<void()> step) : thread_([step = std::move(step)] { step(); }) {}
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;
    // Joining here means leaving the block waits for the step, so every variable the step writes
    // is final when the checks after the block read it.
    ~DialogDriver() { thread_.join(); }

private:
    std::thread thread_;
};

// Posting queues the click for the dialog's own message loop, so the driver thread does not block
// on the dialog's handling.
void press(HWND dialog, int button) { PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }

// Checks the defaults, then an OK run on the preset folder (one show, at least one change, one
// close), then a Cancel run that leaves the directory empty.
TEST(FolderDialog, PresetFolderIsChosenWithOkAndCancelEmptiesIt)
{
    TempFolder folder("folder-dialog");
    TFolderDialog dialog;
    EXPECT_EQ(dialog.Title(), "Browse for Folder");
    EXPECT_EQ(dialog.Options(), kDefaultFolderDialogOptions);
    EXPECT_EQ(dialog.RootFolder(), sfoDesktopExpanded);
    int shown = 0, changed = 0, closed = 0;
    dialog.OnShow = [&] { ++shown; };
    dialog.OnChange = [&] { ++changed; };
    dialog.OnClose = [&] { ++closed; };

    dialog.SetDirectory(folder.path());
    std::string captionWhileOpen;
    bool okEnabled = false;
    {
        DialogDriver driver([&] {
            HWND box = waitForDialog("Browse for Folder");
            if (!box) return;
            // The pause gives the dialog time to select the preset folder before the state of OK
            // is read.
            Sleep(300);
            okEnabled = IsWindowEnabled(GetDlgItem(box, IDOK)) != FALSE;
            char caption[256] = {};
            GetWindowTextA(box, caption, sizeof caption);
            captionWhileOpen = caption;
            press(box, IDOK);
        });
        // Blocks in the dialog until the driver presses OK; true means a folder was chosen.
        EXPECT_TRUE(dialog.Execute());
    }
    EXPECT_EQ(captionWhileOpen, "Browse for Folder");
    EXPECT_TRUE(okEnabled);
    // Compared without regard to case, since the returned path may differ in letter case from the
    // one that was set.
    EXPECT_TRUE(SameTextIgnoringCase(dialog.Directory(), folder.path())) << dialog.Directory();
    EXPECT_EQ(shown, 1);
    EXPECT_GE(changed, 1);
    EXPECT_EQ(closed, 1);

    // The same folder again, then Cancel: nothing is chosen.
    {
        DialogDriver driver([&] {
            if (HWND box = waitForDialog("Browse for Folder")) press(box, IDCANCEL);
        });
        EXPECT_FALSE(dialog.Execute());
    }
    EXPECT_EQ(dialog.Directory(), "");
}

// The driver selects the tree's top-level children one at a time until the directory turns empty,
// which marks an item with no file-system path. OK must be disabled for that item and enabled for
// the preset folder.
TEST(FolderDialog, OkOnlyForFileSystemFoldersAndTheStatusShowsThePath)
{
    TempFolder folder("folder-dialog-virtual");
    TFolderDialog dialog;
    dialog.SetTitle("Pick one");
    dialog.SetDirectory(folder.path());
    bool okForFolder = false, okForVirtual = true, foundVirtual = false;
    std::string statusText;
    {
        DialogDriver driver([&] {
            HWND box = waitForDialog("Pick one");
            if (!box) return;
            Sleep(300);
            okForFolder = IsWindowEnabled(GetDlgItem(box, IDOK)) != FALSE;
            char status[512] = {};
            GetDlgItemTextA(box, TFolderDialog::kStatusTextId, status, sizeof status);
            statusText = status;
            // The first item of the tree without a file-system path (a virtual folder).
            HWND tree = GetDlgItem(box, TFolderDialog::kTreeId);
            HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
            for (auto item = reinterpret_cast<HTREEITEM>(
                     SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
                 item; item = reinterpret_cast<HTREEITEM>(
                           SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
                SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
                // Read from the driver thread while the dialog is open, and it follows the tree's
                // current selection.
                if (dialog.Directory().empty()) {
                    foundVirtual = true;
                    break;
                }
            }
            okForVirtual = IsWindowEnabled(GetDlgItem(box, IDOK)) != FALSE;
            press(box, IDCANCEL);
        });
        EXPECT_FALSE(dialog.Execute());
    }
    EXPECT_TRUE(okForFolder);
    // The path, shortened with an ellipsis inside where it is too long for the line.
    EXPECT_TRUE(statusText == folder.path() || (statusText.find("...") != std::string::npos &&
                                                statusText.find("folder-dialog-virtual") != std::string::npos))
        << statusText;
    ASSERT_TRUE(foundVirtual);
    EXPECT_FALSE(okForVirtual) << "a virtual item cannot be chosen";
}

// Counted by the owner's window procedure, which has no other place to keep state; reset before
// the dialog runs.
int g_customClicks = 0;

LRESULT CALLBACK customOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Counts only a click from control 77, the check box created in the test. Every message is
    // still passed on to default handling.
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 77) ++g_customClicks;
    return DefWindowProcA(window, message, wParam, lParam);
}

// EnumChildWindows callback: at the first child with control ID 0x5000 it stores that child
// through found and returns FALSE to end the enumeration.
BOOL CALLBACK findCustomCopy(HWND child, LPARAM found)
{
    if (GetDlgCtrlID(child) != 0x5000) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// A check box on an owner window that is never shown is handed to the dialog. Clicking the
// dialog's copy of it must set the original's check and deliver exactly one click to the
// original's owner.
TEST(FolderDialog, CustomButtonIsCopiedAndCarriesItsStateBack)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = customOwnerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "WinInfoTestCustomOwner";
    RegisterClassA(&windowClass);
    HWND owner = CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(owner);
    // Created with ID 77, which ties it to the count kept in customOwnerProc.
    HWND check = CreateWindowExA(0, "BUTTON", "Include subfolders", WS_CHILD | BS_AUTOCHECKBOX, 10, 10, 150, 20, owner,
                                 reinterpret_cast<HMENU>(77), GetModuleHandleA(nullptr), nullptr);
    TempFolder folder("folder-dialog-custom");
    TFolderDialog dialog;
    dialog.CustomButton = check;
    dialog.SetDirectory(folder.path());
    g_customClicks = 0;
    std::string copyText;
    bool copyEnabled = false;
    {
        DialogDriver driver([&] {
            HWND box = waitForDialog("Browse for Folder");
            if (!box) return;
            Sleep(300);
            HWND copy = nullptr;
            EnumChildWindows(box, findCustomCopy, reinterpret_cast<LPARAM>(&copy));
            if (copy) {
                char text[64] = {};
                GetWindowTextA(copy, text, sizeof text);
                copyText = text;
                copyEnabled = IsWindowEnabled(copy) != FALSE;
                // BM_CLICK is sent, so the copy has handled the click before Cancel is posted.
                SendMessageA(copy, BM_CLICK, 0, 0);
            }
            press(box, IDCANCEL);
        });
        EXPECT_FALSE(dialog.Execute());
    }
    EXPECT_EQ(copyText, "Include subfolders");
    EXPECT_TRUE(copyEnabled) << "enabled with OK on a file-system folder";
    EXPECT_EQ(SendMessageA(check, BM_GETCHECK, 0, 0), BST_CHECKED) << "the copy's state comes back";
    EXPECT_EQ(g_customClicks, 1) << "the click reaches the source's owner";
    DestroyWindow(owner);
}

// A preset that does not exist must not become the selection, neither while the dialog is open nor
// after Cancel.
TEST(FolderDialog, MissingPresetIsNotSelected)
{
    TFolderDialog dialog;
    const std::string missing = "C:\\no such folder here";
    dialog.SetDirectory(missing);
    // Starts equal to the missing path, so a driver that never finds the dialog also fails the
    // check below.
    std::string whileOpen = missing;
    {
        DialogDriver driver([&] {
            if (HWND box = waitForDialog("Browse for Folder")) {
                // While the dialog is open the component reports its selection.
                whileOpen = dialog.Directory();
                press(box, IDCANCEL);
            }
        });
        EXPECT_FALSE(dialog.Execute());
    }
    EXPECT_NE(whileOpen, missing) << "a folder that does not exist was taken as the selection";
    EXPECT_EQ(dialog.Directory(), "");
}

// Adding bfScreenCenter removes bfParentCenter. Adding bfBrowseForComputer moves the root to the
// network and drops bfFileSysDirsOnly.
TEST(FolderDialog, SettingOptionsAppliesTheRulesAndMovesTheRoot)
{
    TFolderDialog dialog;
    TFolderDialogOptions options = dialog.Options();
    dialog.SetOptions(options.add(bfScreenCenter));
    EXPECT_TRUE(dialog.Options().has(bfScreenCenter));
    EXPECT_FALSE(dialog.Options().has(bfParentCenter));
    // Read back from the dialog, so the second change builds on the rules already applied by the
    // first.
    options = dialog.Options();
    dialog.SetOptions(options.add(bfBrowseForComputer));
    EXPECT_EQ(dialog.RootFolder(), sfoNetwork);
    EXPECT_FALSE(dialog.Options().has(bfFileSysDirsOnly));
}

// At 150 pixels in the default GUI font, the path must shrink with "..." inside while its ending
// survives, as the last five characters "older" show. A short path at 400 pixels stays unchanged.
TEST(FolderDialog, StatusPathIsShortenedInsideThePath)
{
    const std::string path = "C:\\Some rather long folder name\\and another long folder name\\final folder";
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const std::string fitted = FitPathToWidth(path, font, 150);
    EXPECT_LT(fitted.size(), path.size());
    EXPECT_NE(fitted.find("..."), std::string::npos) << fitted;
    EXPECT_EQ(fitted.substr(fitted.size() - 5), "older") << fitted;
    EXPECT_EQ(FitPathToWidth("C:\\short", font, 400), "C:\\short");
}

// A file whose full path is exactly 255 characters passes with one Information box. At 256
// characters the first Confirm box is answered No, which ends the scan with a Warning, so the
// 257-character file in the subfolder is never asked about.
TEST(ToolsScans, LongFileLimitIs255AndNoStillEndsInTheWarning)
{
    TempFolder ok("scan-255");
    const std::string exact = MakeFileWithPathLength(ok.path(), 255);
    ASSERT_TRUE(FileIsThere(exact));
    {
        BoxRecorder boxes;
        EXPECT_FALSE(ScanFolderForLongFiles(ok.path()));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].caption, "Information");
        EXPECT_EQ(boxes.boxes()[0].text, "Directory OK !\r\n" + ok.path());
    }
    TempFolder tooLong("scan-256");
    const std::string over = MakeFileWithPathLength(tooLong.path(), 256);
    MakeFileWithPathLength(tooLong.path() + "\\" + std::string(100, 'd'), 257);
    {
        // The scripted answer, No, goes to the first question box.
        BoxRecorder boxes({IDNO});
        EXPECT_TRUE(ScanFolderForLongFiles(tooLong.path()));
        ASSERT_EQ(boxes.boxes().size(), 2u) << "No at the first question ends the scan";
        EXPECT_EQ(boxes.boxes()[0].caption, "Confirm");
        EXPECT_EQ(boxes.boxes()[0].text.rfind("Filename too long 25", 0), 0u) << boxes.boxes()[0].text;
        EXPECT_EQ(boxes.boxes()[1].caption, "Warning");
        EXPECT_EQ(boxes.boxes()[1].text, "Directory has Filenames Too Long (Exceed 255 char) !\r\n" + tooLong.path());
    }
}

// With nothing held, the scan gives one OK box. With both files held, each one gets an Error box,
// the top folder's file before the subfolder's, followed by the folder summary.
TEST(ToolsScans, EachFileInUseIsNamedThenTheFolder)
{
    TempFolder folder("scan-in-use");
    CreateDirectoryA((folder / "sub").c_str(), nullptr);
    const std::string first = folder / "held one.txt";
    const std::string second = folder / "sub\\held two.txt";
    WriteTextFile(first, "1");
    WriteTextFile(second, "2");
    WriteTextFile(folder / "free.txt", "free");
    {
        BoxRecorder boxes;
        EXPECT_FALSE(ScanFolderForFilesInUse(folder.path()));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Directory OK !\r\n" + folder.path()});
    }
    // Each holder keeps its file open until the test ends, which is what makes the file count as
    // in use.
    FileHolder holdFirst(first);
    FileHolder holdSecond(second);
    BoxRecorder boxes;
    EXPECT_TRUE(ScanFolderForFilesInUse(folder.path()));
    const std::vector<std::string> expected = {"File is in use by other application !\r\nFile: " + first,
                                               "File is in use by other application !\r\nFile: " + second,
                                               "Directory in Use !\r\n" + folder.path()};
    EXPECT_EQ(boxes.texts(), expected);
    for (const MessageRequest& box : boxes.boxes()) EXPECT_EQ(box.caption, "Error");
}

// FirstChosenFile reads a double-null-terminated selection: a single full path, or a folder
// followed by names, where only the first name is joined to the folder. A root folder that already
// ends in a backslash gets no second one.
TEST(ExcelInfo, FirstChosenFileAndTheFilter)
{
    const char single[] = "C:\\Data\\Book.xls\0";
    EXPECT_EQ(FirstChosenFile(single), "C:\\Data\\Book.xls");
    const char several[] = "C:\\Data\0b.xlsx\0a.xls\0";
    EXPECT_EQ(FirstChosenFile(several), "C:\\Data\\b.xlsx");
    const char root[] = "C:\\\0b.xlsx\0a.xls\0";
    EXPECT_EQ(FirstChosenFile(root), "C:\\b.xlsx");
    // Each '|' becomes a null and one extra null is appended. The 26-character label, its null,
    // the 12-character pattern and the two final nulls make 41, so the length is given explicitly
    // because the literal's nulls would otherwise cut it short.
    EXPECT_EQ(DialogFilter("Excel Files (*.xls,*.xlsx)|*.xls;*.xlsx"),
              std::string("Excel Files (*.xls,*.xlsx)\0*.xls;*.xlsx\0\0", 41));
}

TEST(ExcelInfo, NotInstalledIsOneErrorBox)
{
    // With no automation server registered, the call ends in exactly one Error box whose text
    // starts with the file name and the error class.
    BoxRecorder boxes;
    ShowExcelInfo("C:\\Book.xls");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.boxes()[0].text.rfind("ERROR Open Excel File C:\\Book.xls\r\nEOleSysError: ", 0), 0u)
        << boxes.boxes()[0].text;
}

// The fixture's registered server logs every call it receives. The log must show the full sequence
// of calls, ending with Quit and the release, and a failed open must still be followed by Quit.
TEST(ExcelInfo, VersionFromTheServerAndQuitAlwaysComes)
{
    FakeExcel excel;
    const std::string book = excel.path("Book.xlsx");
    WriteTextFile(book, "workbook");
    const ExcelVersionResult result = ReadExcelVersion(book);
    EXPECT_TRUE(result.ok) << result.errorClass << ": " << result.errorMessage;
    EXPECT_EQ(result.version, "16.0");
    // Waits until no server instance is left, so the log is complete before it is compared.
    ASSERT_TRUE(FakeExcel::waitForNoInstance()) << "the server was asked to quit and let go\n" << excel.log();
    EXPECT_EQ(excel.log(), "Started\r\nCreated\r\nDisplayAlerts=false\r\nVisible=false\r\nUserControl=false\r\n"
                           "Workbooks\r\nOpen " +
                               book + "\r\nVersion\r\nQuit\r\nReleased\r\nEnded\r\n");

    const std::string broken = excel.path("broken.xls");
    WriteTextFile(broken, "damaged");
    // Removing the log makes the second run start from a fresh record.
    DeleteFileA(excel.logPath().c_str());
    BoxRecorder boxes;
    ShowExcelInfo(broken);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "ERROR Open Excel File " + broken + "\r\nEOleException: The workbook cannot be opened");
    EXPECT_TRUE(FakeExcel::waitForNoInstance()) << "no invisible instance stays behind\n" << excel.log();
    const std::string log = excel.log();
    // After the failed open, the next logged step is Quit.
    EXPECT_NE(log.find("Open " + broken + "\r\nQuit\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Version"), std::string::npos) << "nothing after the failed step but Quit";
}

// Twelve entries, with empty strings standing for separators; each position is checked for both
// its text and its separator flag.
TEST(AboutBox, MenuItemsInOrderWithSeparators)
{
    TfAboutBox box(IDI_MAINICON);
    HMENU menu = box.popupMenu();
    const char* expected[] = {"DLL Information...",
                              "",
                              "Explore {Win UserAppData}",
                              "Explore {Win CommonAppData}",
                              "",
                              "Explore {Windows}...",
                              "Explore {Win System32}...",
                              "Explore {StartUp}",
                              "",
                              "Explore {Windows SoftwareDistribution Download}...",
                              "Explore {Win Temp}...",
                              "Explore {Win}\\Temp..."};
    ASSERT_EQ(GetMenuItemCount(menu), 12);
    for (int i = 0; i < 12; ++i) {
        char text[128] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, expected[i]) << i;
        const bool separator = (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0;
        EXPECT_EQ(separator, expected[i][0] == '\0') << i;
    }
}

TEST(AboutBox, TextsAfterCreationAndTheExtraMessage)
{
    TfAboutBox box(IDI_MAINICON);
    // Reads a control's text through the box's handle; texts longer than the 2048-byte buffer
    // would be cut.
    auto text = [&](int id) {
        char buffer[2048] = {};
        GetWindowTextA(GetDlgItem(box.handle(), id), buffer, sizeof buffer);
        return std::string(buffer);
    };
    EXPECT_EQ(text(about::eApplicationTitleBG), "Windows INFO @ Lumora");
    EXPECT_EQ(text(about::eApplicationTitleFG), "Windows INFO @ Lumora");
    EXPECT_EQ(text(about::ExtraMsg), "");
    EXPECT_EQ(text(about::Panel3), "Copyright Info");
    box.SetExtraMessage("Registered to the test");
    EXPECT_EQ(text(about::ExtraMsg), "Registered to the test");
    RECT client{};
    GetClientRect(box.handle(), &client);
    // The client area must come out at 452 by 400.
    EXPECT_EQ(client.right, 452);
    EXPECT_EQ(client.bottom, 400);
}

// Empty folders give only the heading. Once files are copied in, the report lists the system
// folder's DLL first, then the program folder's, then the database folder's, each as the path, a
// version line and a blank line.
TEST(AboutBox, DllReportListsWhatExistsSystemFolderFirst)
{
    TempFolder system("dll-system");
    TempFolder program("dll-program");
    TempFolder database("dll-database");
    const std::string none = DllInformationText(system.path(), program.path(), database.path());
    EXPECT_EQ(none, "DLL Information:\r\n\r\n");

    ASSERT_TRUE(CopyFileA(TestProgram("wininfo_ver_office.exe").c_str(), (program / "ZipDll.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(TestProgram("wininfo_ver_ansi.exe").c_str(), (system / "EASendMailObj.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(TestProgram("wininfo_ver_none.exe").c_str(), (program / "EASendMailObj.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(TestProgram("wininfo_ver_none.exe").c_str(), (database / "idapi32.dll").c_str(), FALSE));
    // The versions the fixtures' resources carry; the office one keeps its strings
    // in another table than 040904E4, so it reads as none.
    const std::string expected = "DLL Information:\r\n\r\n" + (system / "EASendMailObj.dll") +
                                 "\r\n Version 1.2.3.4\r\n\r\n" + (program / "EASendMailObj.dll") +
                                 "\r\n Version \r\n\r\n" + (program / "ZipDll.dll") + "\r\n Version \r\n\r\n" +
                                 (database / "idapi32.dll") + "\r\n Version \r\n\r\n";
    // The system folder is passed with a trailing backslash, and the expected paths show that no
    // doubled separator results.
    EXPECT_EQ(DllInformationText(system.path() + "\\", program.path(), database.path()), expected);
    // A file that does not exist gives an empty version.
    EXPECT_EQ(DllVersionText(program / "missing.dll"), "");
}

// Each command opens EXPLORER.EXE with "/e," and a folder, except the startup entry, which opens
// shell:startup with no parameters. The first temp command uses selector 5, which ends in a
// backslash, while the second uses the Windows folder's TEMP.
TEST(AboutBox, ExploreCommands)
{
    const std::string windows = I_GetSysInfo(1);
    ASSERT_FALSE(windows.empty());
    const struct {
        int id;
        std::string program, parameters;
    } cases[] = {
        {about::ExploreWinUserAppData1, "EXPLORER.EXE", "/e," + I_GetSpecialFolder(11)},
        {about::ExploreWinCommonAppData1, "EXPLORER.EXE", "/e," + I_GetSpecialFolder(12)},
        {about::ExploreWindows1, "EXPLORER.EXE", "/e," + windows},
        {about::ExploreWinSystem321, "EXPLORER.EXE", "/e," + I_GetSysInfo(2)},
        {about::ExploreStartUp1, "shell:startup", ""},
        {about::ExploreWindowsSoftwareDistributionDownload1, "EXPLORER.EXE",
         "/e," + windows + "\\SoftwareDistribution\\Download"},
        {about::ExploreWinTemp1, "EXPLORER.EXE", "/e," + I_GetSysInfo(5)},
        {about::ExploreWinTemp2, "EXPLORER.EXE", "/e," + windows + "\\TEMP"},
    };
    for (const auto& c : cases) {
        const about::ProgramCall call = about::ExploreCommand(c.id);
        EXPECT_EQ(call.program, c.program) << c.id;
        EXPECT_EQ(call.parameters, c.parameters) << c.id;
    }
}

} // namespace
