// A list's rows as tab-separated text for the clipboard, so that a paste into
// a spreadsheet or an editor keeps the columns. Pure code: no Windows headers.
#pragma once

#include <string>
#include <vector>

#include "tools/ListRow.h"

// The texts a list shows of Row: the caption and as many sub-items as the list
// has further columns (ColumnCount counts the caption's column too).
std::vector<std::string> ShownTexts(const ListRow& row, size_t columnCount);

// One line per row (CR LF after each), the shown texts separated by tabs. A tab
// or line break inside a text becomes a blank so that it cannot split a cell.
std::string RowsAsTabText(const ListRows& rows, size_t columnCount);

// The same with a first line of the column captions.
std::string ListAsTabText(const std::vector<std::string>& columnCaptions, const ListRows& rows);
