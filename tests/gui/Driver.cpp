/*
 * Drives the program under test from a separate process. It starts the process and waits for its
 * main window, then works only through window messages, real or posted mouse input, and reads of
 * the program's own memory. Messages whose arguments are pointers (tab items, list-view columns
 * and cells, rectangles, header items) get a RemoteBlock allocated inside the target; the block is
 * filled with WriteProcessMemory and read back after the call. Window lookups use EnumWindows and
 * EnumChildWindows with small context structs that stop at the first match. After posting input,
 * sync() waits until the program's thread has answered a sent WM_NULL.
 */
#include "tests/gui/Driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/ControlIds.h"
#include "tests/gui/Png.h"
#include "tests/support/Fixtures.h"

namespace gui {

namespace {

// Buffer size in bytes for texts read with WM_GETTEXT and GetWindowTextA; a longer text comes back
// cut to 4095 characters plus the terminator.
constexpr size_t kTextSize = 4096;
// The window is found by its caption, as a user finds it on the task bar.
constexpr char kMainCaption[] = "Windows INFO @ Lumora - Release 03/07/2023";

// Memory in the program under test, for messages whose arguments point to memory.
class RemoteBlock {
public:
    // Commits size bytes of read/write memory in the target process for as long as this object
    // lives. A pointer into it handed to the program is only valid until the destructor runs. If
    // the allocation fails, address_ stays null and the destructor frees nothing.
    RemoteBlock(HANDLE process, size_t size) : process_(process), size_(size)
    {
        address_ = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    // Copying is deleted because two copies would release the same remote memory twice.
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;
    ~RemoteBlock()
    {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    char* address() const { return static_cast<char*>(address_); }
    void write(size_t offset, const void* data, size_t size) const
    {
        WriteProcessMemory(process_, address() + offset, data, size, nullptr);
    }
    void read(size_t offset, void* data, size_t size) const
    {
        ReadProcessMemory(process_, address() + offset, data, size, nullptr);
    }
    // Reads from offset to the end of the block into a buffer one byte longer, so the result ends
    // at the first NUL or at the block's end; e.g. a 100-byte block read at 40 gives at most 60
    // characters.
    std::string readText(size_t offset) const
    {
        std::vector<char> text(size_ - offset + 1, '\0');
        read(offset, text.data(), size_ - offset);
        return text.data();
    }
    // Reads at most length bytes, never past the block's end, then cuts at the first NUL. find
    // gives npos when there is none, and min then keeps the full size; e.g. length 10 at offset 40
    // of 100 reads 10 bytes.
    std::string readText(size_t offset, size_t length) const
    {
        std::string text(std::min(length, size_ - offset), '\0');
        read(offset, text.data(), text.size());
        text.resize(std::min(text.size(), text.find('\0')));
        return text;
    }

private:
    HANDLE process_;
    size_t size_;
    void* address_ = nullptr;
};

// In and out data for findTopLevel: the process, exact class and optional caption to match, plus
// the first window that matched.
struct FindContext {
    DWORD processId;
    const char* className;
    std::string caption;
    HWND found = nullptr;
};

// Skips windows of other processes and hidden ones, then compares the class exactly and, only when
// a caption is given, the whole caption. Returning FALSE stops EnumWindows at the first match.
// Class names are cut to 63 characters and captions to 255 before comparing.
BOOL CALLBACK findTopLevel(HWND window, LPARAM param)
{
    auto* context = reinterpret_cast<FindContext*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != context->processId || !IsWindowVisible(window)) return TRUE;
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::strcmp(className, context->className) != 0) return TRUE;
    if (!context->caption.empty()) {
        char caption[256] = {};
        GetWindowTextA(window, caption, sizeof caption);
        if (context->caption != caption) return TRUE;
    }
    context->found = window;
    return FALSE;
}

// Returns the first matching visible top-level window of the process, or null; an empty caption
// matches any caption.
HWND findWindowOf(DWORD processId, const char* className, const std::string& caption = "")
{
    FindContext context{processId, className, caption};
    EnumWindows(findTopLevel, reinterpret_cast<LPARAM>(&context));
    return context.found;
}

struct ChildById {
    int id;
    HWND found = nullptr;
};

// EnumChildWindows visits all descendants, so the first window with this control ID wins, at
// whatever depth.
BOOL CALLBACK findChild(HWND window, LPARAM param)
{
    auto* context = reinterpret_cast<ChildById*>(param);
    if (GetDlgCtrlID(window) == context->id) {
        context->found = window;
        return FALSE;
    }
    return TRUE;
}

// Packs client coordinates into the low and high words, as mouse messages expect; each value is
// cut to 16 bits.
LPARAM point(int x, int y) { return MAKELPARAM(x, y); }

} // namespace

// Creates the folder if needed; a failure because it already exists is ignored, so every call
// returns the same path.
std::string ScreenshotFolder()
{
    const std::string folder = fixtures::ExeDir() + "\\..\\screenshots";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Quotes the path so that one containing spaces is still read as a single program name.
ProgramUnderTest::ProgramUnderTest(const std::string& exePath)
{
    start("\"" + exePath + "\"", WININFO_MAIN_CLASS, kMainCaption);
}

// An empty caption lets any visible window of that class count as the main window.
ProgramUnderTest::ProgramUnderTest(const std::string& commandLine, const char* windowClass)
{
    start(commandLine, windowClass, "");
}

// The command line is copied into a writable buffer because CreateProcessA may change the text it
// gets. ADD_FAILURE records a non-fatal failure, so the test goes on with main_ null.
void ProgramUnderTest::start(const std::string& commandLine, const char* windowClass, const std::string& caption)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        ADD_FAILURE() << "cannot start " << commandLine;
        return;
    }
    process_.reset(info.hProcess);
    // Only the process handle is kept; the thread handle goes into a temporary UniqueHandle that
    // is reset at once.
    UniqueHandle(info.hThread).reset();
    processId_ = info.dwProcessId;
    const DWORD started = GetTickCount();
    // Polls every 50 ms for up to 60 s and stops early if the process ends. The unsigned
    // subtraction of tick counts stays right when the tick counter wraps.
    while (!main_ && GetTickCount() - started < 60000 && running()) {
        main_ = findWindowOf(processId_, windowClass, caption);
        if (!main_) Sleep(50);
    }
    if (!main_) ADD_FAILURE() << "the main window did not appear";
}

// Polls every 30 ms and returns null after the timeout. Unlike start it does not check running(),
// so a program that ended costs the whole wait.
HWND ProgramUnderTest::waitForWindow(const char* className, const std::string& caption, DWORD timeoutMs) const
{
    HWND found = nullptr;
    const DWORD started = GetTickCount();
    while (!found && GetTickCount() - started < timeoutMs) {
        found = findWindowOf(processId_, className, caption);
        if (!found) Sleep(30);
    }
    return found;
}

// Up to ten passes: each finds an open dialog of the process, posts IDCANCEL to it and waits 200
// ms. close() then waits up to 20 s, and a negative result, which includes -1 for no exit, ends in
// TerminateProcess with code 1.
ProgramUnderTest::~ProgramUnderTest()
{
    if (!running()) return;
    // Leftover boxes of a failed test would keep the program from closing.
    for (int i = 0; i < 10 && messageBoxOpen(); ++i) {
        const MessageBoxInfo box = waitForMessageBox("", 1000);
        if (box.window) PostMessageA(box.window, WM_COMMAND, IDCANCEL, 0);
        Sleep(200);
    }
    if (close() < 0 && process_.valid()) TerminateProcess(process_.get(), 1);
}

// A zero-timeout wait: WAIT_TIMEOUT means the process object is not signalled yet, so the process
// is still alive.
bool ProgramUnderTest::running() const
{
    return process_.valid() && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

// Returns -1 without a handle or when the wait times out or fails; otherwise the exit code cast to
// int, so codes above INT_MAX also come out negative.
int ProgramUnderTest::waitForExit(DWORD timeoutMs)
{
    if (!process_.valid() || WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    return static_cast<int>(code);
}

// WM_CLOSE is what the close box sends; if the process has already ended, only its exit code is
// read.
int ProgramUnderTest::close()
{
    if (running() && main_) PostMessageA(main_, WM_CLOSE, 0, 0);
    return waitForExit();
}

// Searches every descendant of the main window by control ID; null when none has it.
HWND ProgramUnderTest::control(int id) const
{
    ChildById context{id};
    EnumChildWindows(main_, findChild, reinterpret_cast<LPARAM>(&context));
    return context.found;
}

// Sent with a 10 s timeout so a hung program cannot block the test; on timeout the zeroed buffer
// yields an empty string.
std::string ProgramUnderTest::text(HWND window) const
{
    char buffer[kTextSize] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, 10000,
                        &length);
    return buffer;
}

// One remote block holds a TCITEMA followed by its text buffer, and pszText points into that
// buffer, so the address is valid inside the program. The record and an empty text are written
// again before each tab, so a tab whose text is not returned reads as empty instead of repeating
// the previous caption.
std::vector<std::string> ProgramUnderTest::tabCaptions() const
{
    std::vector<std::string> captions;
    HWND tabs = control(ctl::PageControl1);
    const int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    RemoteBlock block(process_.get(), sizeof(TCITEMA) + 512);
    for (int i = 0; i < count; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = block.address() + sizeof(TCITEMA);
        item.cchTextMax = 500;
        block.write(0, &item, sizeof item);
        block.write(sizeof item, "", 1);
        SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(block.address()));
        captions.push_back(block.readText(sizeof item));
    }
    return captions;
}

// Index of the selected tab, or -1 when no tab is selected.
int ProgramUnderTest::currentTab() const
{
    return static_cast<int>(SendMessageA(control(ctl::PageControl1), TCM_GETCURSEL, 0, 0));
}

// Gets the item's rectangle through remote memory and posts a press and release at its centre in
// the tab control's client coordinates; e.g. a rectangle from (2,2) to (82,22) is clicked at
// (42,12).
void ProgramUnderTest::clickTab(int index)
{
    HWND tabs = control(ctl::PageControl1);
    RemoteBlock block(process_.get(), sizeof(RECT));
    SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(block.address()));
    RECT bounds{};
    block.read(0, &bounds, sizeof bounds);
    const LPARAM at = point((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    PostMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(tabs, WM_LBUTTONUP, 0, at);
    // A sent message overtakes posted ones, so sync() alone may return before the
    // click is handled: wait (a while) for the tab to change as well.
    const DWORD start = GetTickCount();
    // Polls every 20 ms for up to 5 s; if the tab never changes, the method still returns and the
    // caller sees it through currentTab().
    do {
        sync();
        if (currentTab() == index) break;
        Sleep(20);
    } while (GetTickCount() - start < 5000);
    sync();
}

// LVM_GETCOLUMNA fails past the last column, which ends the loop, so the count need not be asked
// for. The record is read back for cx, the width in pixels, and the caption comes from the buffer
// behind it.
std::vector<ProgramUnderTest::Column> ProgramUnderTest::columns(int listId) const
{
    std::vector<Column> result;
    HWND list = control(listId);
    RemoteBlock block(process_.get(), sizeof(LVCOLUMNA) + 512);
    for (int i = 0;; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = block.address() + sizeof(LVCOLUMNA);
        column.cchTextMax = 500;
        block.write(0, &column, sizeof column);
        if (!SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(block.address()))) break;
        block.read(0, &column, sizeof column);
        result.push_back(Column{block.readText(sizeof column), column.cx});
    }
    return result;
}

std::vector<std::vector<std::string>> ProgramUnderTest::rows(int listId) const
{
    std::vector<std::vector<std::string>> result;
    HWND list = control(listId);
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    const int columnCount = static_cast<int>(
        SendMessageA(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0));
    // Each column's item record points at a short text buffer of its own, all
    // side by side, so that a row costs one message per cell and one read; a
    // text that fills its buffer is asked for again into one with room for the
    // longest registry texts a row can hold (two values of 16,383 characters).
    constexpr size_t kShortSize = 512, kLongSize = 65536;
    // At least one slot is laid out, so the block is never sized for zero columns; with no columns
    // each row is an empty vector.
    const size_t columns = static_cast<size_t>(std::max(columnCount, 1));
    // Layout: columns+1 records (the last one for long reads), then one 512-byte buffer per
    // column, then the 64 KiB buffer. With 3 columns the short texts start after 4 records and the
    // long buffer 1536 bytes later.
    const size_t records = sizeof(LVITEMA) * (columns + 1), textsOffset = records + kShortSize * columns;
    RemoteBlock block(process_.get(), textsOffset + kLongSize);
    // Writes a column's record into its own slot, or into the shared last slot aimed at the long
    // buffer. cchTextMax is one less than the buffer, so its last byte is never written and keeps
    // the zero that VirtualAllocEx gave it.
    const auto record = [&](int column, bool longText) {
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = block.address() + (longText ? textsOffset : records + kShortSize * column);
        item.cchTextMax = static_cast<int>((longText ? kLongSize : kShortSize) - 1);
        block.write(sizeof(LVITEMA) * (longText ? columns : column), &item, sizeof item);
    };
    // Written once for all rows, because LVM_GETITEMTEXT takes the row in wParam and the long
    // reads use only the last slot.
    for (int column = 0; column < columnCount; ++column) record(column, false);
    std::vector<LRESULT> lengths(columns);
    std::string shortTexts(kShortSize * columns, '\0');
    // Each send returns the text's length; after that, all short buffers come back in a single
    // read.
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < columnCount; ++column)
            lengths[column] = SendMessageA(list, LVM_GETITEMTEXTA, row,
                                           reinterpret_cast<LPARAM>(block.address() + sizeof(LVITEMA) * column));
        block.read(records, shortTexts.data(), shortTexts.size());
        std::vector<std::string> texts;
        for (int column = 0; column < columnCount; ++column) {
            // A negative length counts as zero. A length up to 507 is taken from the short buffer,
            // and strnlen keeps the text within it; 508 or more is asked for again.
            const size_t length = static_cast<size_t>(std::max<LRESULT>(lengths[column], 0));
            // The control cuts a UTF-8 text before a character that would not fit
            // whole: up to three bytes short of the buffer may still be cut.
            if (length < kShortSize - 4) {
                const char* text = shortTexts.data() + kShortSize * column;
                texts.emplace_back(text, strnlen(text, length));
                continue;
            }
            // The long slot is rewritten for each column that needs it; readText caps the result
            // at the returned length and at the block's end.
            record(column, true);
            const LRESULT longLength = SendMessageA(
                list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(block.address() + sizeof(LVITEMA) * columns));
            texts.push_back(block.readText(textsOffset, static_cast<size_t>(std::max<LRESULT>(longLength, 0))));
        }
        result.push_back(texts);
    }
    return result;
}

// The W message makes the control write UTF-16 straight into the block. The returned length is
// clamped to 0..4095 characters, and that many wchar_t are read back.
std::wstring ProgramUnderTest::cellWide(int listId, int row, int column) const
{
    constexpr size_t kChars = 4096;
    RemoteBlock block(process_.get(), sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<LPWSTR>(block.address() + sizeof(LVITEMW));
    item.cchTextMax = static_cast<int>(kChars);
    block.write(0, &item, sizeof item);
    const LRESULT length =
        SendMessageW(control(listId), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(block.address()));
    std::wstring text(static_cast<size_t>(std::clamp<LRESULT>(length, 0, kChars - 1)), L'\0');
    block.read(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t));
    return text;
}

// A start of -1 searches from the top, so this is the first selected row, or -1 when none is
// selected.
int ProgramUnderTest::selectedRow(int listId) const
{
    return static_cast<int>(SendMessageA(control(listId), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

namespace {

// LVM_GETITEMRECT reads which part to measure from the left field of the rectangle it fills, hence
// LVIR_LABEL is written before the call. The point lies 4 pixels inside the label's left edge,
// centred vertically, in list client coordinates.
LPARAM rowPoint(HANDLE process, HWND list, int row)
{
    RemoteBlock block(process, sizeof(RECT));
    RECT bounds{};
    bounds.left = LVIR_LABEL;
    block.write(0, &bounds, sizeof bounds);
    SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(block.address()));
    block.read(0, &bounds, sizeof bounds);
    return point(bounds.left + 4, (bounds.top + bounds.bottom) / 2);
}

} // namespace

// Posted straight to the list's queue, so the click needs neither focus nor the real mouse
// pointer.
void ProgramUnderTest::clickRow(int listId, int row)
{
    HWND list = control(listId);
    const LPARAM at = rowPoint(process_.get(), list, row);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
    sync();
}

// Unlike the posted clicks, this uses real input. The header rectangle is turned into screen
// coordinates, the main window is brought to the front and the cursor is moved there, so the press
// goes to whatever window lies under that point.
void ProgramUnderTest::clickHeader(int listId, int column)
{
    HWND header = reinterpret_cast<HWND>(SendMessageA(control(listId), LVM_GETHEADER, 0, 0));
    RemoteBlock block(process_.get(), sizeof(RECT));
    // On failure ASSERT_TRUE returns from this function before any input is sent.
    ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(block.address())));
    RECT item{};
    block.read(0, &item, sizeof item);
    POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(header, &at);
    SetForegroundWindow(main_);
    sync();
    SetCursorPos(at.x, at.y);
    INPUT input[2]{};
    input[0].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].type = INPUT_MOUSE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    // The input reaches the program through the system's queue: give it a moment, then wait until it is idle.
    Sleep(200);
    sync();
}

// Asks only for the format. A failed HDM_GETITEM, e.g. for a column past the end, reads as no
// arrow; the up flag is tested first, so both flags set gives 1.
int ProgramUnderTest::headerArrow(int listId, int column) const
{
    HWND header = reinterpret_cast<HWND>(SendMessageA(control(listId), LVM_GETHEADER, 0, 0));
    RemoteBlock block(process_.get(), sizeof(HDITEMA));
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    block.write(0, &item, sizeof item);
    if (!SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(block.address()))) return 0;
    block.read(0, &item, sizeof item);
    if (item.fmt & HDF_SORTUP) return 1;
    if (item.fmt & HDF_SORTDOWN) return -1;
    return 0;
}

// Posts the order the system produces for a double click: down, up, double-click, up. Nothing here
// waits for the program to handle them.
void ProgramUnderTest::doubleClickRow(int listId, int row)
{
    HWND list = control(listId);
    const LPARAM at = rowPoint(process_.get(), list, row);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
}

// Aims at the middle of the client area, 4 pixels above its bottom edge, below any rows that do
// not fill the list.
void ProgramUnderTest::doubleClickEmptySpace(int listId)
{
    HWND list = control(listId);
    RECT client;
    GetClientRect(list, &client);
    const LPARAM at = point(client.right / 2, client.bottom - 4);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
    PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
}

// After the right-click, waits up to 10 s for a window of the system popup-menu class in this
// process. It then posts Escape and waits up to 10 s more for the menu to go, so the menu's loop
// has ended before sync().
bool ProgramUnderTest::popupMenuOpensOnRow(int listId, int row)
{
    HWND list = control(listId);
    const LPARAM at = rowPoint(process_.get(), list, row);
    PostMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageA(list, WM_RBUTTONUP, 0, at);
    HWND menu = nullptr;
    const DWORD start = GetTickCount();
    while (!menu && GetTickCount() - start < 10000) {
        menu = findWindowOf(processId_, "#32768");
        if (!menu) Sleep(30);
    }
    if (!menu) return false;
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(menu, WM_KEYUP, VK_ESCAPE, 0);
    const DWORD closing = GetTickCount();
    while (findWindowOf(processId_, "#32768") && GetTickCount() - closing < 10000) Sleep(30);
    sync();
    return true;
}

// Notification code 0 and a null lParam are what a menu choice carries in WM_COMMAND.
void ProgramUnderTest::command(int id) { PostMessageA(main_, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// BM_CLICK is posted, so the button's action runs later on the program's thread.
void ProgramUnderTest::clickButton(int id) { PostMessageA(control(id), BM_CLICK, 0, 0); }

// Reads a pointer-sized window property on the main window as a number; a missing property gives
// 0.
int ProgramUnderTest::fillCount() const
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(main_, WININFO_FILL_COUNT_PROP)));
}

// Succeeds once the count reaches at least count, not only exactly count; polls every 30 ms and
// gives false after the timeout.
bool ProgramUnderTest::waitForFillCount(int count, DWORD timeoutMs) const
{
    const DWORD start = GetTickCount();
    while (fillCount() < count) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(30);
    }
    return true;
}

// WM_NULL does nothing, but a sent message is only answered once the program's thread takes it, so
// a return means the earlier work is done. A hung program costs at most 20 s.
void ProgramUnderTest::sync() const
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &result);
}

// Any visible top-level dialog-class window of the process counts, not only message boxes.
bool ProgramUnderTest::messageBoxOpen() const { return findWindowOf(processId_, "#32770") != nullptr; }

// Matches the dialog class and, when given, the exact caption; after the timeout the box has a
// null window and empty texts.
MessageBoxInfo ProgramUnderTest::waitForMessageBox(const std::string& caption, DWORD timeoutMs) const
{
    MessageBoxInfo box;
    const DWORD start = GetTickCount();
    while (!box.window && GetTickCount() - start < timeoutMs) {
        box.window = findWindowOf(processId_, "#32770", caption);
        if (!box.window) Sleep(30);
    }
    if (!box.window) return box;
    char text[kTextSize] = {};
    GetWindowTextA(box.window, text, sizeof text);
    box.caption = text;
    // The message text is the box's static control 0xFFFF.
    HWND message = GetDlgItem(box.window, 0xFFFF);
    // Cleared so a box without that control gives an empty text, not its caption.
    text[0] = '\0';
    if (message) GetWindowTextA(message, text, sizeof text);
    box.text = text;
    return box;
}

// Posts the same WM_COMMAND a click on that button sends, with the button's handle in lParam. It
// then waits up to 10 s until the box is destroyed or hidden.
void ProgramUnderTest::answer(const MessageBoxInfo& box, int buttonId) const
{
    PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.window, buttonId)));
    const DWORD start = GetTickCount();
    while (IsWindow(box.window) && IsWindowVisible(box.window) && GetTickCount() - start < 10000) Sleep(20);
}

// Waits for idle, forces an immediate repaint of the window and all children, and waits again, so
// the picture shows current content.
void ProgramUnderTest::screenshot(const std::string& name) const
{
    sync();
    RedrawWindow(main_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    sync();
    screenshotWindow(main_, name);
}

// Copies the window's rectangle from the screen, so anything on top of the window appears in the
// picture too.
void screenshotWindow(HWND window, const std::string& name)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(300);
    RECT bounds;
    GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY);
    SelectObject(memory, old);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks GetDIBits for top-down rows, so the buffer's first row is the top of
    // the window.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // At 32 bits per pixel rows need no padding, so pixel i starts at byte i*4.
    std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4);
    GetDIBits(memory, bitmap, 0, height, bgra.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // DIB bytes come as blue, green, red, unused; they are reordered to red, green, blue and the
    // fourth byte is dropped.
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        rgb[i * 3] = bgra[i * 4 + 2];
        rgb[i * 3 + 1] = bgra[i * 4 + 1];
        rgb[i * 3 + 2] = bgra[i * 4];
    }
    const std::string path = ScreenshotFolder() + "\\" + name + ".png";
    EXPECT_TRUE(WritePng(path, width, height, rgb)) << path;
}

} // namespace gui
