// Keys of the main window beyond dialog navigation: copying from a list, the
// keyboard's popup menu keys, and changing the page with Ctrl+Tab.
#include <windows.h>
#include <commctrl.h>

#include "app/ListText.h"
#include "app/MsWinInfo.h"
#include "platform/Clipboard.h"

namespace {

bool keyDown(int key) { return GetKeyState(key) < 0; }

std::vector<std::string> columnCaptions(HWND list)
{
    std::vector<std::string> captions;
    for (int i = 0;; ++i) {
        std::string text(260, '\0');
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT;
        column.pszText = text.data();
        column.cchTextMax = static_cast<int>(text.size());
        if (!SendMessageA(list, LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column))) break;
        text.resize(text.find('\0'));
        captions.push_back(text);
    }
    return captions;
}

} // namespace

void TfMsWinInfo::CopyListToClipboard(const RowList& list, bool wholeList) const
{
    const std::vector<std::string> captions = columnCaptions(list.handle());
    std::string text;
    if (wholeList) {
        text = ListAsTabText(captions, list.shownRows());
    } else {
        const InventoryRow* row = list.selectedRow();
        if (!row) return;
        text = RowsAsTabText({row->texts}, captions.size());
    }
    if (!SetClipboardText(handle(), text)) MessageBeep(MB_ICONWARNING);
}

bool TfMsWinInfo::translateShortcut(const MSG& msg)
{
    const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    if (!(down || up) || (msg.hwnd != handle() && !IsChild(handle(), msg.hwnd))) return false;
    const bool control = keyDown(VK_CONTROL);
    const bool shift = keyDown(VK_SHIFT);

    if (msg.wParam == VK_TAB && control) {
        if (down) {
            const int count = static_cast<int>(pageCount());
            selectPage((activePage_ + (shift ? count - 1 : 1)) % count);
            // Focus left on a control of the page just hidden would be lost.
            HWND focus = GetFocus();
            if (!focus || !IsWindowVisible(focus)) SetFocus(PageControl1);
        }
        return true;
    }

    Page* page = pageOfList(msg.hwnd);
    if (!page) return false;
    const RowList* list = &page->list();
    if (msg.wParam == 'C' && control) {
        if (down) CopyListToClipboard(*list, shift);
        return true;
    }
    // Both keys open the list's menu at its selected row, as a right click there would.
    const bool menuKey = msg.wParam == VK_APPS || (msg.wParam == VK_F10 && shift);
    // With Ctrl, or on a list without a menu of its own, they open the header's sort menu.
    if (menuKey && list->headerSortAllowed() && (control || !popupMenuOf(msg.hwnd))) {
        if (down && !fillRunning_) page->list().trackSortMenu(handle(), POINT{-1, -1});
        return true;
    }
    if (menuKey && popupMenuOf(msg.hwnd)) {
        if (down && !fillRunning_) onContextMenu(msg.hwnd, POINT{-1, -1});
        return true;
    }
    return false;
}
