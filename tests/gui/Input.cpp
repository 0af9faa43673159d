/*
 * Drives the program the way a user would, through the Win32 API: keystrokes go through SendInput,
 * and text and buttons go through window messages. Windows are found by polling with EnumWindows
 * or EnumChildWindows every 30 ms until a deadline. Each enumeration callback fills a small search
 * struct passed through LPARAM and stops at its first match. Every wait ends in a result the
 * caller must check, such as a null window, false or a placeholder text, rather than in an error.
 */
#include "tests/gui/Input.h"

#include <cstring>
#include <vector>

namespace gui {

namespace {

// Receives the first visible Edit child found by findEdit; it stays null when there is none.
struct FirstEdit {
    HWND found = nullptr;
};

BOOL CALLBACK findEdit(HWND window, LPARAM param)
{
    auto* context = reinterpret_cast<FirstEdit*>(param);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    // The class name is compared without regard to case, and returning FALSE stops the enumeration
    // at the first match.
    if (_stricmp(className, "Edit") == 0 && IsWindowVisible(window)) {
        context->found = window;
        return FALSE;
    }
    return TRUE;
}

struct MenuSearch {
    DWORD processId;
    HWND found = nullptr;
};

struct BoxSearch {
    DWORD processId;
    HWND exclude;
    HWND found = nullptr;
};

BOOL CALLBACK findBox(HWND window, LPARAM param)
{
    auto* context = reinterpret_cast<BoxSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    // "#32770" is the standard dialog class. Skipping exclude lets a box that opens over a file
    // dialog be told apart from that dialog itself.
    if (owner == context->processId && window != context->exclude && IsWindowVisible(window) &&
        std::strcmp(className, "#32770") == 0) {
        context->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK findMenu(HWND window, LPARAM param)
{
    auto* context = reinterpret_cast<MenuSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    // "#32768" is the popup menu class; the owner check ignores menus opened by other processes.
    if (owner == context->processId && IsWindowVisible(window) && std::strcmp(className, "#32768") == 0) {
        context->found = window;
        return FALSE;
    }
    return TRUE;
}

void key(WORD code, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

} // namespace

void pressKeys(ProgramUnderTest& program, std::initializer_list<WORD> keys)
{
    SetForegroundWindow(program.main());
    program.sync();
    for (WORD code : keys) key(code, false);
    // Releases in reverse, so {VK_CONTROL, 'C'} sends Ctrl down, C down, C up, Ctrl up.
    for (auto it = keys.end(); it != keys.begin();) key(*--it, true);
    // Keyboard input is read after sent messages: give it time to arrive before syncing.
    Sleep(150);
    program.sync();
}

void fillFileDialog(HWND dialog, const std::string& fileName)
{
    FirstEdit edit;
    // The dialog builds its controls after it shows: wait for the name field.
    for (int i = 0; i < 200 && !edit.found; ++i) {
        EnumChildWindows(dialog, findEdit, reinterpret_cast<LPARAM>(&edit));
        if (!edit.found) Sleep(30);
    }
    if (!edit.found) return;
    // The text is sent, so it is in place before the posted OK is handled. Posting OK returns at
    // once, so the caller is free to answer a box the dialog may open.
    SendMessageA(edit.found, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fileName.c_str()));
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

std::string clipboardText()
{
    std::string text = "<none>";
    if (!OpenClipboard(nullptr)) return "<not open>";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::wstring clipboardUnicodeText()
{
    std::wstring text = L"<none>";
    if (!OpenClipboard(nullptr)) return L"<not open>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool waitForClipboardChange(DWORD sequence, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (GetClipboardSequenceNumber() == sequence) {
        // The unsigned subtraction still gives the elapsed time when GetTickCount wraps around.
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(30);
    }
    Sleep(100); // the owner puts its formats one after the other
    return true;
}

MessageBoxInfo waitForBoxOver(const ProgramUnderTest& program, HWND dialog, DWORD timeoutMs)
{
    BoxSearch search{program.processId(), dialog};
    const DWORD start = GetTickCount();
    while (!search.found && GetTickCount() - start < timeoutMs) {
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(30);
    }
    MessageBoxInfo box;
    box.window = search.found;
    if (!box.window) return box;
    char text[4096] = {};
    GetWindowTextA(box.window, text, sizeof text);
    box.caption = text;
    // The buffer is cleared so the caption does not end up as the text when no child with ID
    // 0xFFFF exists.
    text[0] = '\0';
    if (HWND message = GetDlgItem(box.window, 0xFFFF)) GetWindowTextA(message, text, sizeof text);
    box.text = text;
    return box;
}

HWND waitForPopupMenu(const ProgramUnderTest& program, DWORD timeoutMs)
{
    MenuSearch search{program.processId()};
    const DWORD start = GetTickCount();
    while (!search.found && GetTickCount() - start < timeoutMs) {
        EnumWindows(findMenu, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(30);
    }
    return search.found;
}

void chooseMenuItem(HWND menu, int steps)
{
    // The first key press selects the first item; each further one moves down, past separators.
    for (int i = 0; i <= steps; ++i) {
        PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(menu, WM_KEYUP, VK_DOWN, 0);
    }
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(menu, WM_KEYUP, VK_RETURN, 0);
}

} // namespace gui
