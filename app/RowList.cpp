#include "app/RowList.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Gui.h"

void RowList::create(HWND parent, int id, const RECT& bounds, const std::vector<ListColumn>& columns, bool sorted,
                     HFONT font)
{
    sorted_ = sorted;
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                            bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    const COLORREF background = GetSysColor(COLOR_INFOBK);
    ListView_SetBkColor(list_, background);
    ListView_SetTextBkColor(list_, background);
    ListView_SetTextColor(list_, RGB(0, 0, 0));
    columnCount_ = 0;
    for (const ListColumn& column : columns) {
        LVCOLUMNA lvc{};
        lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        lvc.pszText = const_cast<char*>(column.caption);
        lvc.cx = column.width;
        lvc.iSubItem = columnCount_;
        SendMessageA(list_, LVM_INSERTCOLUMNA, columnCount_, reinterpret_cast<LPARAM>(&lvc));
        ++columnCount_;
    }
}

void RowList::rescaleColumns(UINT fromDpi, UINT toDpi)
{
    if (!list_ || fromDpi == toDpi || fromDpi == 0) return;
    for (int column = 0; column < columnCount_; ++column) {
        const int width = ListView_GetColumnWidth(list_, column);
        ListView_SetColumnWidth(list_, column, MulDiv(width, static_cast<int>(toDpi), static_cast<int>(fromDpi)));
    }
}

void RowList::clear()
{
    rows_.clear();
    shown_.clear();
    if (list_) ListView_DeleteAllItems(list_);
}

void RowList::add(InventoryRow row)
{
    size_t index = rows_.size();
    if (sorted_) {
        // After any equal captions, so rows with the same caption keep their order.
        index = static_cast<size_t>(std::upper_bound(rows_.begin(), rows_.end(), row,
                                                     [](const InventoryRow& a, const InventoryRow& b) {
                                                         return CompareCaptions(a.texts.caption, b.texts.caption) < 0;
                                                     }) -
                                    rows_.begin());
    }
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
    for (size_t& shown : shown_)
        if (shown >= index) ++shown;
    size_t place = index;
    if (order_.active()) {
        const ListRow& added = rows_[index].texts;
        place = static_cast<size_t>(std::lower_bound(shown_.begin(), shown_.end(), index,
                                                     [&](size_t shown, size_t) {
                                                         return ShownBefore(rows_[shown].texts, shown, added, index,
                                                                            order_, CompareCaptions);
                                                     }) -
                                    shown_.begin());
    }
    shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(place), index);
    insertItem(static_cast<int>(place), rows_[index].texts);
}

void RowList::insertItem(int at, const ListRow& row)
{
    if (!list_) return;
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = at;
    item.pszText = const_cast<char*>(row.caption.c_str());
    const int inserted = static_cast<int>(SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    for (int sub = 1; sub < columnCount_ && sub <= 3; ++sub) {
        LVITEMA text{};
        text.iSubItem = sub;
        text.pszText = const_cast<char*>(CellText(row, sub).c_str());
        SendMessageA(list_, LVM_SETITEMTEXTA, inserted, reinterpret_cast<LPARAM>(&text));
    }
}

ListRows RowList::shownRows() const
{
    ListRows rows;
    rows.reserve(shown_.size());
    for (size_t index : shown_) rows.push_back(rows_[index].texts);
    return rows;
}

const InventoryRow* RowList::selectedRow() const
{
    if (!list_) return nullptr;
    const int index = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    if (index < 0 || static_cast<size_t>(index) >= shown_.size()) return nullptr;
    return &rows_[shown_[static_cast<size_t>(index)]];
}

void RowList::setSortOrder(ListSortOrder order)
{
    if (order.column >= columnCount_) order = ListSortOrder{};
    order_ = order;
    if (!list_) {
        shown_ = SortedRowOrder(TextsOf(rows_), order_, CompareCaptions);
        return;
    }
    // The same row stays selected and in view in its new place.
    const int selectedPlace = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    const int focusedPlace = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
    const auto rowAt = [this](int place) {
        return place >= 0 && static_cast<size_t>(place) < shown_.size() ? static_cast<long long>(shown_[place]) : -1LL;
    };
    const long long selected = rowAt(selectedPlace);
    const long long focused = rowAt(focusedPlace);
    shown_ = SortedRowOrder(TextsOf(rows_), order_, CompareCaptions);

    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(list_);
    for (size_t place = 0; place < shown_.size(); ++place)
        insertItem(static_cast<int>(place), rows_[shown_[place]].texts);
    for (size_t place = 0; place < shown_.size(); ++place) {
        UINT state = 0;
        if (static_cast<long long>(shown_[place]) == selected) state |= LVIS_SELECTED;
        if (static_cast<long long>(shown_[place]) == focused) state |= LVIS_FOCUSED;
        if (state == 0) continue;
        ListView_SetItemState(list_, static_cast<int>(place), state, LVIS_SELECTED | LVIS_FOCUSED);
        if (state & LVIS_SELECTED) ListView_EnsureVisible(list_, static_cast<int>(place), FALSE);
    }
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
    showSortArrows();
}

namespace {

// Commands of the header's menu: "Sort by" column N is kSortByColumn + N.
constexpr int kSortByColumn = 1;
constexpr int kSortAscending = 100;
constexpr int kSortDescending = 101;
constexpr int kListOwnOrder = 102;

std::string columnCaption(HWND list, int column)
{
    char text[256] = {};
    LVCOLUMNA item{};
    item.mask = LVCF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&item));
    return text;
}

} // namespace

UniqueMenu RowList::sortMenu() const
{
    std::vector<std::string> captions;
    for (int column = 0; column < columnCount_; ++column) captions.push_back("Sort by " + columnCaption(list_, column));
    std::vector<MenuItem> items;
    for (int column = 0; column < columnCount_; ++column)
        items.push_back(
            {captions[static_cast<size_t>(column)].c_str(), kSortByColumn + column, column == order_.column});
    const bool sorted = order_.active();
    items.push_back(kMenuSeparator);
    items.push_back({"&Ascending", kSortAscending, sorted && !order_.descending, !sorted});
    items.push_back({"&Descending", kSortDescending, order_.descending, !sorted});
    items.push_back(kMenuSeparator);
    items.push_back({"&Original Order", kListOwnOrder, !sorted});
    return MakePopupMenu(items);
}

void RowList::sortMenuChosen(int command)
{
    if (command >= kSortByColumn && command < kSortByColumn + columnCount_)
        setSortOrder(
            ListSortOrder{command - kSortByColumn, order_.column == command - kSortByColumn && order_.descending});
    else if ((command == kSortAscending || command == kSortDescending) && order_.active())
        setSortOrder(ListSortOrder{order_.column, command == kSortDescending});
    else if (command == kListOwnOrder)
        setSortOrder(ListSortOrder{});
}

void RowList::trackSortMenu(HWND owner, POINT screen)
{
    if (screen.x == -1 && screen.y == -1) {
        RECT header{};
        GetWindowRect(ListView_GetHeader(list_), &header);
        screen = POINT{header.left, header.bottom};
    }
    const UniqueMenu menu = sortMenu();
    const int command =
        TrackPopupMenu(menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                       screen.x, screen.y, 0, owner, nullptr);
    sortMenuChosen(command);
}

void RowList::showSortArrows()
{
    HWND header = ListView_GetHeader(list_);
    if (!header) return;
    for (int column = 0; column < columnCount_; ++column) {
        HDITEMA item{};
        item.mask = HDI_FORMAT;
        if (!SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item))) continue;
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (column == order_.column) item.fmt |= order_.descending ? HDF_SORTDOWN : HDF_SORTUP;
        SendMessageA(header, HDM_SETITEMA, column, reinterpret_cast<LPARAM>(&item));
    }
}

void AddListRow(RowList& list, std::string caption, std::string sub1, std::string sub2, std::string sub3)
{
    list.add(ListRow{std::move(caption), std::move(sub1), std::move(sub2), std::move(sub3)});
}

void AddListRow(RowList& list, InventoryRow row) { list.add(std::move(row)); }

void FillList(RowList& list, const InventoryRows& rows)
{
    list.clear();
    if (list.handle()) SendMessageA(list.handle(), WM_SETREDRAW, FALSE, 0);
    for (const InventoryRow& row : rows) AddListRow(list, row);
    if (list.handle()) {
        SendMessageA(list.handle(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list.handle(), nullptr, TRUE);
    }
}
