// Drives the real program from another process, as a user would: finds its
// window, reads tabs, headers and rows, clicks, answers message boxes and
// saves pictures of the screen.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/UniqueHandle.h"

namespace gui {

struct MessageBoxInfo {
    HWND window = nullptr;
    std::string caption;
    std::string text;
};

class ProgramUnderTest {
public:
    // Starts the program and waits until its main window is visible.
    explicit ProgramUnderTest(const std::string& exePath);
    // Starts a command line and waits until a visible window of this class appears;
    // that window is then the one the other calls work on.
    ProgramUnderTest(const std::string& commandLine, const char* windowClass);
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;
    ~ProgramUnderTest();

    HWND main() const { return main_; }
    DWORD processId() const { return processId_; }
    bool running() const;
    // Closes through the window's close box; the exit code, or -1 if it did not end.
    int close();
    int waitForExit(DWORD timeoutMs = 20000);

    HWND control(int id) const;
    std::string text(HWND window) const;

    std::vector<std::string> tabCaptions() const;
    int currentTab() const;
    void clickTab(int index);

    struct Column {
        std::string caption;
        int width;
    };
    std::vector<Column> columns(int listId) const;
    std::vector<std::vector<std::string>> rows(int listId) const;
    // One cell as the control holds it (UTF-16), whatever the code pages.
    std::wstring cellWide(int listId, int row, int column) const;
    int selectedRow(int listId) const;
    void clickRow(int listId, int row);
    void doubleClickRow(int listId, int row);
    void doubleClickEmptySpace(int listId);
    // Clicks a column's header with the mouse: the pointer moves onto the header
    // item and its button goes down and up there.
    void clickHeader(int listId, int column);
    // The arrow a column's header shows: 1 up (ascending), -1 down, 0 none.
    int headerArrow(int listId, int column) const;
    // Right-clicks a row; true when a popup menu opened (it is then closed again).
    bool popupMenuOpensOnRow(int listId, int row);

    // Posts a command as a menu item or button would send it.
    void command(int id);
    void clickButton(int id);

    int fillCount() const;
    bool waitForFillCount(int count, DWORD timeoutMs = 60000) const;
    // Waits until the program is idle in its message loop.
    void sync() const;

    // The next message box of the program (by caption when given).
    MessageBoxInfo waitForMessageBox(const std::string& caption = "", DWORD timeoutMs = 20000) const;
    bool messageBoxOpen() const;
    void answer(const MessageBoxInfo& box, int buttonId) const;

    // A visible top-level window of the program of this class (and caption when given), waiting for it.
    HWND waitForWindow(const char* className, const std::string& caption = "", DWORD timeoutMs = 20000) const;
    HANDLE processHandle() const { return process_.get(); }

    // Saves a PNG of the main window as it stands on the screen.
    void screenshot(const std::string& name) const;

private:
    void start(const std::string& commandLine, const char* windowClass, const std::string& caption);
    template <typename T>
    T request(HWND window, UINT message, WPARAM wParam, const T& in, size_t extra, std::string* textOut,
              LRESULT* result) const;

    UniqueHandle process_;
    DWORD processId_ = 0;
    HWND main_ = nullptr;
};

// Where the pictures go: a "screenshots" folder beside the test programs' folder.
std::string ScreenshotFolder();
// Saves a PNG of any window (a dialog of the program, say) as it stands on the screen.
void screenshotWindow(HWND window, const std::string& name);

} // namespace gui
