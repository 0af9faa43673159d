// A report-style list of the main window together with the rows it shows.
// The rows are kept here because a list shows only as many texts as it has
// columns, while actions and the report need all three.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tools/ListRow.h"

struct ListColumn {
    const char* caption;
    int width;
};

class ListPage {
public:
    ListPage() = default;
    ListPage(const ListPage&) = delete;
    ListPage& operator=(const ListPage&) = delete;

    void create(HWND parent, int id, const RECT& bounds, const std::vector<ListColumn>& columns, bool sorted,
                HFONT font);
    HWND handle() const { return list_; }
    bool sorted() const { return sorted_; }

    void clear();
    // Appends the row, or inserts it at its place by caption in a sorted list.
    void add(ListRow row);
    const ListRows& rows() const { return rows_; }

    // The selected row, or null when none is selected.
    const ListRow* selectedRow() const;

private:
    HWND list_ = nullptr;
    bool sorted_ = false;
    int columnCount_ = 0;
    ListRows rows_;
};

// Sorted lists compare captions like lstrcmp: linguistic and case-sensitive.
int CompareCaptions(const std::string& a, const std::string& b);
// The rows in the order a sorted list shows them (equal captions keep their order).
ListRows SortedByCaption(ListRows rows);

void AddListRow(ListPage& list, std::string caption, std::string sub1, std::string sub2, std::string sub3);

// Empties the list and adds the rows in the order given.
void FillList(ListPage& list, const ListRows& rows);
