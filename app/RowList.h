// A report-style list of the main window together with the rows it shows.
// The rows are kept here, with the records they were made from, because a list
// shows only as many texts as it has columns, while the report needs all
// three and the actions the record.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/ListSort.h"
#include "app/model/Inventories.h"
#include "platform/UiHandles.h"
#include "tools/ListRow.h"

class RowList {
public:
    RowList() = default;
    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;

    void create(HWND parent, int id, const RECT& bounds, const std::vector<ListColumn>& columns, bool sorted,
                HFONT font);
    HWND handle() const { return list_; }
    bool sorted() const { return sorted_; }

    // Clears the rows; an order chosen by the user stays for the next rows.
    void clear();
    // Appends the row, or inserts it at its place by caption in a sorted list.
    // The list shows it where the order chosen by the user puts it.
    void add(InventoryRow row);
    // The rows in the list's own order (insertion, or by caption when sorted),
    // whatever order the user chose to see them in.
    const InventoryRows& inventoryRows() const { return rows_; }
    // Their texts.
    ListRows rows() const { return TextsOf(rows_); }
    // The texts in the order the list shows them.
    ListRows shownRows() const;

    // The selected row, or null when none is selected.
    const InventoryRow* selectedRow() const;

    // Clicks on a column header sort the list by that column.
    void allowHeaderSort() { headerSort_ = true; }
    bool headerSortAllowed() const { return headerSort_; }
    // Shows the rows in Order (inactive: the list's own order) and marks the
    // sorted column's header with the arrow of its direction.
    void setSortOrder(ListSortOrder order);
    void headerClicked(int column) { setSortOrder(OrderAfterHeaderClick(order_, column)); }
    // The header's menu: "Sort by" each column, the direction, the list's own
    // order; the current choices checked.
    UniqueMenu sortMenu() const;
    // Acts on a command of that menu.
    void sortMenuChosen(int command);
    // Opens the header's menu at Screen (from the keyboard, (-1, -1): below the
    // header's left end) and acts on the choice.
    void trackSortMenu(HWND owner, POINT screen);
    int columnCount() const { return columnCount_; }
    // Sizes the columns from one DPI to another (their widths are given for 96 DPI).
    void rescaleColumns(UINT fromDpi, UINT toDpi);

private:
    void insertItem(int at, const ListRow& row);
    void showSortArrows();

    HWND list_ = nullptr;
    bool sorted_ = false;
    bool headerSort_ = false;
    int columnCount_ = 0;
    InventoryRows rows_;
    // shown_[i] is the index in rows_ of the row the list shows at place i.
    std::vector<size_t> shown_;
    ListSortOrder order_;
};

void AddListRow(RowList& list, std::string caption, std::string sub1, std::string sub2, std::string sub3);
// The same for a row with its record.
void AddListRow(RowList& list, InventoryRow row);

// Empties the list and adds the rows in the order given.
void FillList(RowList& list, const InventoryRows& rows);
