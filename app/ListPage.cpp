/*
 * Creates report-style list views and keeps a copy of every row beside the control, so that
 * selectedRow can return all four texts by index. add finds the row's index in rows_: the end, or
 * after equal captions in a sorted list. It inserts the list item at that same index, so item i
 * and rows_[i] match as long as nothing else reorders the control. FillList clears and refills a
 * list with redrawing off.
 */
#include "app/ListPage.h"

#include <commctrl.h>

#include <algorithm>

void ListPage::create(HWND parent, int id, const RECT& bounds, const std::vector<ListColumn>& columns, bool sorted,
                      HFONT font)
{
    // sorted_ only tells add to keep caption order; the control itself has no sorting style.
    sorted_ = sorted;
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                            bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // The same background is used behind items and behind their text, so text cells are not drawn
    // in another colour.
    const COLORREF background = GetSysColor(COLOR_INFOBK);
    ListView_SetBkColor(list_, background);
    ListView_SetTextBkColor(list_, background);
    ListView_SetTextColor(list_, RGB(0, 0, 0));
    // Counts the columns actually inserted, which limits how many sub-texts add writes.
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

void ListPage::clear()
{
    rows_.clear();
    if (list_) ListView_DeleteAllItems(list_);
}

int CompareCaptions(const std::string& a, const std::string& b) { return lstrcmpA(a.c_str(), b.c_str()); }

ListRows SortedByCaption(ListRows rows)
{
    // stable_sort keeps rows with equal captions in their input order, the same order that add
    // gives them with upper_bound.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ListRow& a, const ListRow& b) { return CompareCaptions(a.caption, b.caption) < 0; });
    return rows;
}

void ListPage::add(ListRow row)
{
    size_t index = rows_.size();
    // upper_bound needs rows_ in caption order, which holds because every insert into a sorted
    // list keeps it. For captions "A","B","B","C", a new "B" goes to index 3.
    if (sorted_) {
        // After any equal captions, so rows with the same caption keep their order.
        index = static_cast<size_t>(
            std::upper_bound(rows_.begin(), rows_.end(), row,
                             [](const ListRow& a, const ListRow& b) { return CompareCaptions(a.caption, b.caption) < 0; }) -
            rows_.begin());
    }
    // Without a control only rows_ is updated.
    if (list_) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(index);
        item.pszText = const_cast<char*>(row.caption.c_str());
        const int at = static_cast<int>(SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        const std::string* subs[3] = {&row.sub1, &row.sub2, &row.sub3};
        // Sub-texts are written only as far as the columns go, at most three; a two-column list
        // shows only sub1.
        for (int sub = 1; sub < columnCount_ && sub <= 3; ++sub) {
            LVITEMA text{};
            text.iSubItem = sub;
            text.pszText = const_cast<char*>(subs[sub - 1]->c_str());
            SendMessageA(list_, LVM_SETITEMTEXTA, at, reinterpret_cast<LPARAM>(&text));
        }
    }
    // Same index as the list item, so the selection index can be used on rows_ directly.
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
}

const ListRow* ListPage::selectedRow() const
{
    if (!list_) return nullptr;
    // The list is single-select, so the first selected item is the only one; an index outside
    // rows_ gives null.
    const int index = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
    if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return nullptr;
    return &rows_[static_cast<size_t>(index)];
}

void AddListRow(ListPage& list, std::string caption, std::string sub1, std::string sub2, std::string sub3)
{
    list.add(ListRow{std::move(caption), std::move(sub1), std::move(sub2), std::move(sub3)});
}

void FillList(ListPage& list, const ListRows& rows)
{
    list.clear();
    // Redrawing is off while rows are added and the list is repainted once at the end. A sorted
    // list still orders the rows by caption through add.
    if (list.handle()) SendMessageA(list.handle(), WM_SETREDRAW, FALSE, 0);
    for (const ListRow& row : rows) AddListRow(list, row.caption, row.sub1, row.sub2, row.sub3);
    if (list.handle()) {
        SendMessageA(list.handle(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list.handle(), nullptr, TRUE);
    }
}
