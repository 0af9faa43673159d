// The order a person picks for a list by clicking a column header: which column,
// which way, and how two texts of a column compare. Pure code: no Windows
// headers; the text comparison (the locale's) is handed in.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ListRow.h"

// Compares two texts: below zero, zero or above zero.
using TextCompare = std::function<int(const std::string&, const std::string&)>;

struct ListSortOrder {
    int column = -1; // -1: the list's own order (insertion, or by caption for a sorted list)
    bool descending = false;

    bool active() const { return column >= 0; }
    bool operator==(const ListSortOrder&) const = default;
};

// The order after a click on Column: the same column again turns the order
// round, another column sorts ascending by it.
ListSortOrder OrderAfterHeaderClick(ListSortOrder current, int column);

// The text of a row in a column: 0 the caption, 1 to 3 the sub-items; empty beyond.
const std::string& CellText(const ListRow& row, int column);

// Compares two texts of a column run by run: the numbers in them by value, the
// texts between by Text. Digit groups joined by "," are one number (1,234 is
// one thousand two hundred and thirty-four); parts joined by "." compare part
// by part as versions do (1.10 after 1.9, 1.2 before 1.2.1). At the same place
// a number comes before a text, and a text that ends there comes first (the
// empty text before all others).
int CompareCells(const std::string& a, const std::string& b, const TextCompare& text);

// The indexes of Rows in the order a list shows them under Order; equal texts
// keep the rows' own order, and a descending order is the ascending one turned round.
std::vector<size_t> SortedRowOrder(const ListRows& rows, ListSortOrder order, const TextCompare& text);

// True when row A (at index IndexA of the list's own order) comes before row B under Order.
bool ShownBefore(const ListRow& a, size_t indexA, const ListRow& b, size_t indexB, ListSortOrder order,
                 const TextCompare& text);
