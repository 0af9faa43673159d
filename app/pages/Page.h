// One tab page of the main window, and its entry in the page table.
//
// The window builds each page's frame from its entry (tab caption and icon,
// explanatory panel, list with its columns and order, popup menu) and runs its
// collector in the fill. Everything else of a page lives in the page's own
// file, named after its tab: the controls it adds in createControls(), and its
// handlers, reached through onCommand() (buttons, links, menu items, the
// double-click command), onNotify() (notifications of its own controls) and
// onMessage() (messages of its own, WM_APP and above, posted to the main
// window, e.g. by a worker thread).
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/RowList.h"
#include "app/model/Inventories.h"
#include "app/pages/PageHost.h"
#include "platform/Gui.h"
#include "tools/ListRow.h"

class Page;

// The height of a page's explanatory panel and of the strip above a list.
inline constexpr int kPanelHeight = 41;

struct PageEntry {
    const char* caption = nullptr;          // the tab's caption; a page of an inventory takes its caption
    std::optional<InventoryId> inventory{}; // the inventory the page's list shows, its columns, order and collector
    int icon = 0;                           // the tab's icon resource
    std::vector<const char*> panelLines{};  // the explanatory panel above the list; none when empty
    int listId = 0;                         // the list's control id; 0: the page has no list
    int listTop = kPanelHeight;             // where the list starts; it reaches to the page's bottom
    std::vector<ListColumn> columns{};      // the columns of a list that shows no inventory
    bool headerSort = true;                 // a click on a column header sorts the list by that column
    std::vector<MenuItem> menu{};           // the list's popup menu; none when empty
    int doubleClickCommand = 0;             // the command a double-click on a row gives; 0: none
    // Makes the page object: MakePage<ThePage>.
    std::unique_ptr<Page> (*create)(PageHost& host, const PageEntry& entry, HWND window) = nullptr;

    const char* tabCaption() const { return inventory ? InventoryOf(*inventory).caption : caption; }
    const std::vector<ListColumn>& listColumns() const { return inventory ? InventoryOf(*inventory).columns : columns; }
    bool sorted() const { return inventory && InventoryOf(*inventory).sorted; }
};

// The page object of type PageT, for PageEntry::create.
template <typename PageT>
std::unique_ptr<Page> MakePage(PageHost& host, const PageEntry& entry, HWND window)
{
    return std::make_unique<PageT>(host, entry, window);
}

class Page {
public:
    Page(PageHost& host, const PageEntry& entry, HWND window) : host_(host), entry_(entry), window_(window) {}
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    virtual ~Page() = default;

    const PageEntry& entry() const { return entry_; }
    // The page's window: the parent of its controls.
    HWND handle() const { return window_; }
    // The window the page stands in.
    PageHost& host() const { return host_; }
    // The page's list (one without a window when the entry names none).
    RowList& list() { return list_; }
    const RowList& list() const { return list_; }

    // Adds the page's own controls; the panel and the list already stand.
    virtual void createControls() {}
    // A command with notification code 0 (a button or link click, a menu item,
    // the double-click command); true when it is this page's.
    virtual bool onCommand(int /*id*/) { return false; }
    // A notification of a control; true when it is this page's.
    virtual bool onNotify(const NMHDR& /*header*/) { return false; }
    // A message of the page's own (WM_APP and above); its result, or nothing
    // when it is not this page's. The window offers it to every page in turn.
    virtual std::optional<LRESULT> onMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
    {
        return std::nullopt;
    }
    // The text colour of one of the page's static controls; nothing for the default.
    virtual std::optional<COLORREF> textColorOf(HWND /*control*/) const { return std::nullopt; }
    // The cursor over one of the page's controls; null for the default.
    virtual HCURSOR cursorOver(HWND /*control*/) const { return nullptr; }

protected:
    // A child control of the page in the window's font (or the one given).
    HWND addControl(const char* className, const char* text, DWORD style, int x, int y, int width, int height, int id,
                    HFONT font = nullptr, DWORD exStyle = 0);
    // The record of the selected row, or null after telling the user to select
    // one (a row that holds no such record counts as none).
    template <typename Record>
    const Record* selectedOrAsk() const
    {
        const InventoryRow* row = list_.selectedRow();
        const Record* record = row ? row->recordAs<Record>() : nullptr;
        if (!record) askForSelection();
        return record;
    }

private:
    static void askForSelection();

    PageHost& host_;
    const PageEntry& entry_;
    HWND window_;
    RowList list_;
};
