// The real program on screens of 96, 120, 144 and 192 DPI (wine takes the DPI
// from the registry when a program starts): the window, its lists' columns and
// its controls grow with the DPI, every text fits its control, and a picture
// of each page at each DPI lands in the screenshots folder.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "about/AboutBox.h"
#include "app/ControlIds.h"
#include "notepad/NotepadIds.h"
#include "tests/gui/Driver.h"
#include "tests/support/Fixtures.h"

using gui::ProgramUnderTest;
using namespace fixtures;

namespace {

constexpr char kDesktopKey[] = "Control Panel\\Desktop";

// Sets the DPI programs started from now on get, and puts back what was there.
class ScopedScreenDpi {
public:
    // Remembers whether LogPixels existed, and its value, before writing the new one, so the
    // destructor can choose between restoring and deleting.
    explicit ScopedScreenDpi(DWORD dpi)
    {
        DWORD size = sizeof previous_;
        had_ = RegGetValueA(HKEY_CURRENT_USER, kDesktopKey, "LogPixels", RRF_RT_REG_DWORD, nullptr, &previous_,
                            &size) == ERROR_SUCCESS;
        set(dpi);
    }
    // Not copyable: two owners would each restore the setting.
    ScopedScreenDpi(const ScopedScreenDpi&) = delete;
    ScopedScreenDpi& operator=(const ScopedScreenDpi&) = delete;
    // Without an earlier value, the test's value is deleted rather than left behind.
    ~ScopedScreenDpi()
    {
        if (had_)
            set(previous_);
        else
            RegDeleteKeyValueA(HKEY_CURRENT_USER, kDesktopKey, "LogPixels");
    }

private:
    static void set(DWORD dpi)
    {
        RegSetKeyValueA(HKEY_CURRENT_USER, kDesktopKey, "LogPixels", REG_DWORD, &dpi, sizeof dpi);
    }
    DWORD previous_ = 0;
    bool had_ = false;
};

// This thread sees other windows' real pixels, not sizes scaled to its own DPI.
class ScopedRealPixels {
public:
    // Looked up at run time because user32 may lack the function. In that case the thread keeps
    // its default context and previous_ stays null.
    ScopedRealPixels()
    {
        using SetContext = HANDLE(WINAPI*)(HANDLE);
        set_ = reinterpret_cast<SetContext>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
        // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
        if (set_) previous_ = set_(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
    }
    ScopedRealPixels(const ScopedRealPixels&) = delete;
    ScopedRealPixels& operator=(const ScopedRealPixels&) = delete;
    // Restores only when the switch succeeded and returned the old context.
    ~ScopedRealPixels()
    {
        if (set_ && previous_) set_(previous_);
    }

private:
    HANDLE(WINAPI* set_)(HANDLE) = nullptr;
    HANDLE previous_ = nullptr;
};

// MulDiv rounds to the nearest integer: scaled(810, 120) is 1012.5, rounded to 1013, and scaled(4,
// 144) is 6.
int scaled(int value96, int dpi) { return MulDiv(value96, dpi, 96); }

// A list control and its expected column widths at 96 DPI, left to right.
struct ListSizes {
    int id;
    std::vector<int> widths;
};

// The column widths of the 96-DPI layout.
const ListSizes kLists[] = {
    {ctl::ListView_WinInfo, {130, 600}},
    {ctl::ListView_WindowsSTARTUP, {180, 150, 100, 150}},
    {ctl::ListView_AutoRun, {150, 300, 300}},
    {ctl::ListView_RunningProcess, {120, 250, 100, 80}},
    {ctl::ListView_InstalledPrograms, {220, 180, 180, 120}},
    {ctl::ListView_DriveInfo, {80, 200, 100, 150}},
    {ctl::ListView_PrinterInfo, {300, 100}},
    {ctl::ListView_TCPInfo, {300, 100}},
};

// Controls in the bold font; the others use the window's normal one (links are
// underlined, which does not change their width).
bool boldControl(int id)
{
    return id == ctl::Label1 || id == ctl::Label2 || id == ctl::LabelIP || id == ctl::LabelPort;
}

struct Child {
    HWND window;
    int id;
    std::string className;
    std::string text;
};

// Callback for EnumChildWindows, which also visits grandchildren. It gathers each control's class,
// id and text and returns TRUE to keep enumerating.
BOOL CALLBACK collectChild(HWND window, LPARAM param)
{
    auto& children = *reinterpret_cast<std::vector<Child>*>(param);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    // One extra char makes room for the terminator WM_GETTEXT writes; the string is then cut to
    // the count actually copied.
    std::string text(static_cast<size_t>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    text.resize(
        static_cast<size_t>(SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    children.push_back(Child{window, GetDlgCtrlID(window), className, text});
    return TRUE;
}

// The widest line of Text in the font at Dpi, as a control draws it.
int textWidth(const std::string& text, int dpi, bool bold, const char* face = "MS Sans Serif", int points = 8)
{
    // Builds the font for the DPI. The negative height asks for a character height in pixels, so 8
    // points at 120 DPI is -MulDiv(8, 120, 72) = -13.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font =
        CreateFontA(-MulDiv(points, dpi, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    HGDIOBJ old = SelectObject(dc, font);
    int widest = 0;
    size_t start = 0;
    // Splits on CRLF and keeps the widest line. start steps past the two separator bytes, so the
    // loop ends once it passes the text's end, and a trailing CRLF measures one empty line.
    while (start <= text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // "&" marks an access key and takes no room.
        std::string shown;
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] != '&' || (i + 1 < line.size() && line[i + 1] == '&')) shown += line[i];
        SIZE size{};
        GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        widest = std::max<int>(widest, size.cx);
        start = end + 2;
    }
    // The old font goes back into the DC before the new one is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return widest;
}

// Every visible text of Window's controls (not in Skipped) fits its control in
// the face and size given; buttons lose their border. The number measured.
int expectTextsFit(HWND window, int dpi, const char* face, const std::vector<int>& skipped, const std::string& where)
{
    std::vector<Child> children;
    EnumChildWindows(window, collectChild, reinterpret_cast<LPARAM>(&children));
    int measured = 0;
    for (const Child& child : children) {
        const bool button = _stricmp(child.className.c_str(), "Button") == 0;
        const bool label = _stricmp(child.className.c_str(), "Static") == 0;
        // Only visible labels and buttons that carry text are measured.
        if (child.text.empty() || !(button || label) || !IsWindowVisible(child.window)) continue;
        if (std::find(skipped.begin(), skipped.end(), child.id) != skipped.end()) continue;
        RECT bounds{};
        GetClientRect(child.window, &bounds);
        // A button loses 4 pixels of room at 96 DPI for its border, scaled with the DPI like
        // everything else.
        const int room = bounds.right - (button ? scaled(4, dpi) : 0);
        EXPECT_LE(textWidth(child.text, dpi, false, face), room)
            << "\"" << child.text << "\" (" << child.className << " " << child.id << ") in " << where << " at " << dpi
            << " DPI";
        ++measured;
    }
    // Callers require a minimum count, so a window whose controls were not found cannot pass by
    // measuring nothing.
    return measured;
}

// Stops at the first visible Edit by returning FALSE; hidden edits are passed over.
BOOL CALLBACK findVisibleEdit(HWND child, LPARAM found)
{
    char className[16] = {};
    GetClassNameA(child, className, sizeof className);
    if (_stricmp(className, "Edit") != 0 || !IsWindowVisible(child)) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// Types Name into the file dialog with this caption and presses its OK button.
void answerFileDialog(const ProgramUnderTest& program, const char* caption, const std::string& name)
{
    // #32770 is the window class of dialog boxes, the file dialog included.
    HWND dialog = program.waitForWindow("#32770", caption);
    // An ASSERT in a void helper returns from the helper only; the calling test goes on.
    ASSERT_TRUE(dialog) << "no " << caption << " dialog";
    HWND edit = nullptr;
    EnumChildWindows(dialog, findVisibleEdit, reinterpret_cast<LPARAM>(&edit));
    ASSERT_TRUE(edit);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Posted rather than sent so that the test thread does not wait inside the dialog's handling
    // of OK.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

class DpiGui : public ::testing::TestWithParam<int> {};

TEST_P(DpiGui, TheWindowItsColumnsAndItsTextsScaleWithTheDpi)
{
    const int dpi = GetParam();
    // The DPI must be in the registry before the program starts, so both scopes are built before
    // ProgramUnderTest and, being declared first, are destroyed after it.
    const ScopedScreenDpi screen(static_cast<DWORD>(dpi));
    const ScopedRealPixels realPixels;
    ProgramUnderTest program(ProgramExe());
    ASSERT_TRUE(program.main());

    RECT client{};
    GetClientRect(program.main(), &client);
    // The client area is 810 by 450 at 96 DPI, within 2 pixels for rounding.
    EXPECT_NEAR(client.right, scaled(810, dpi), 2);
    EXPECT_NEAR(client.bottom, scaled(450, dpi), 2);

    for (const ListSizes& list : kLists) {
        const auto columns = program.columns(list.id);
        ASSERT_EQ(columns.size(), list.widths.size()) << list.id;
        for (size_t i = 0; i < columns.size(); ++i)
            EXPECT_NEAR(columns[i].width, scaled(list.widths[i], dpi), 2) << columns[i].caption << " at " << dpi;
    }

    std::vector<Child> children;
    EnumChildWindows(program.main(), collectChild, reinterpret_cast<LPARAM>(&children));
    int measured = 0;
    for (const Child& child : children) {
        const bool button = _stricmp(child.className.c_str(), "Button") == 0;
        const bool label = _stricmp(child.className.c_str(), "Static") == 0;
        // The nine panel edits from FirstPanel on are measured as well; other edits are not.
        const bool panel = _stricmp(child.className.c_str(), "Edit") == 0 && child.id >= ctl::FirstPanel &&
                           child.id < ctl::FirstPanel + 9;
        if (child.text.empty() || !(button || label || panel)) continue;
        RECT bounds{};
        GetClientRect(child.window, &bounds);
        int room = bounds.right;
        // A button's face has a border each side; Refresh and Exit hold an icon before the text.
        if (button)
            room -= scaled(4, dpi) + ((child.id == ctl::bRefresh || child.id == ctl::bExit) ? scaled(20, dpi) : 0);
        // Bold controls are measured in the bold font, whose text is wider.
        EXPECT_LE(textWidth(child.text, dpi, boldControl(child.id)), room)
            << "\"" << child.text << "\" (" << child.className << " " << child.id << ") at " << dpi << " DPI";
        ++measured;
    }
    // More than 20 measured texts guards against an enumeration that found no controls.
    EXPECT_GT(measured, 20);

    // The About box: its size and its texts in its own fonts (Arial; the title 12 points).
    program.command(ctl::About1);
    HWND about = program.waitForWindow(WININFO_ABOUT_CLASS);
    ASSERT_TRUE(about);
    GetClientRect(about, &client);
    EXPECT_NEAR(client.right, scaled(452, dpi), 2);
    EXPECT_NEAR(client.bottom, scaled(400, dpi), 2);
    std::vector<Child> aboutChildren;
    EnumChildWindows(about, collectChild, reinterpret_cast<LPARAM>(&aboutChildren));
    for (const Child& child : aboutChildren) {
        if (child.text.empty() || child.id == about::Memo1) continue;
        const bool title = child.id == about::eApplicationTitleBG || child.id == about::eApplicationTitleFG;
        // The titles and three more controls are bold. The titles are measured at 12 points and
        // the rest at 8, all in Arial.
        const bool bold =
            title || child.id == about::Panel3 || child.id == about::Label4 || child.id == about::ExtraMsg;
        RECT bounds{};
        GetClientRect(child.window, &bounds);
        EXPECT_LE(textWidth(child.text, dpi, bold, "Arial", title ? 12 : 8), bounds.right)
            << "\"" << child.text << "\" in the About box at " << dpi << " DPI";
    }
    gui::screenshotWindow(about, "dpi-" + std::to_string(dpi) + "-About");
    // The About box is closed and the program synced before any tab is clicked.
    PostMessageA(about, WM_CLOSE, 0, 0);
    program.sync();

    const auto tabs = program.tabCaptions();
    for (size_t i = 0; i < tabs.size(); ++i) {
        program.clickTab(static_cast<int>(i));
        std::string name = tabs[i];
        // Spaces become hyphens in file names: a caption "A B" at 144 DPI gives "dpi-144-A-B".
        for (char& c : name)
            if (c == ' ') c = '-';
        program.screenshot("dpi-" + std::to_string(dpi) + "-" + name);
    }
}

// The notepad and its password box: laid out for the DPI, every text fits.
TEST_P(DpiGui, TheNotepadAndItsPasswordBoxFitTheirTexts)
{
    const int dpi = GetParam();
    const ScopedScreenDpi screen(static_cast<DWORD>(dpi));
    const ScopedRealPixels realPixels;
    const TempFolder folder("dpi-notepad");
    const std::string file = folder / "REPORT.TXT";
    WriteTextFile(file, "alpha\r\nbeta\r\n");
    // The notepad runs in its own host program with the report file as its argument.
    ProgramUnderTest program("\"" + ExeDir() + "\\wininfo_notepad_host.exe\" \"" + file + "\" --normal",
                             np::kWindowClass);
    ASSERT_TRUE(program.main());
    program.sync();
    RECT bounds{};
    GetWindowRect(program.main(), &bounds);
    // The window rectangle, frame included, is 630 pixels wide at 96 DPI.
    EXPECT_NEAR(bounds.right - bounds.left, scaled(630, dpi), 2);
    EXPECT_GT(expectTextsFit(program.main(), dpi, "Arial", {}, "the notepad"), 5);
    gui::screenshotWindow(program.main(), "dpi-" + std::to_string(dpi) + "-Notepad");

    program.command(np::SaveasZIPencrypted1);
    // Choosing the ZIP name is what brings up the password box.
    answerFileDialog(program, "Save As", folder / "REPORT.ZIP");
    HWND box = program.waitForWindow("WinInfoInputBox");
    ASSERT_TRUE(box) << "no password box";
    EXPECT_GT(expectTextsFit(box, dpi, "MS Sans Serif", {}, "the password box"), 3);
    gui::screenshotWindow(box, "dpi-" + std::to_string(dpi) + "-Password");
    // IDCANCEL arrives as the box's own Cancel command.
    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    program.sync();
    EXPECT_FALSE(FileIsThere(folder / "REPORT.ZIP")) << "a cancelled password makes no archive";
}

// The name generator makes each test's suffix the DPI itself, as in
// Screens/DpiGui.TheNotepadAndItsPasswordBoxFitTheirTexts/120.
INSTANTIATE_TEST_SUITE_P(Screens, DpiGui, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

} // namespace
