/*
 * Turns list rows into tab-separated text. ShownTexts picks up to four texts of a row, and addLine
 * flattens tabs and line breaks inside each text and joins the texts with tabs. RowsAsTabText
 * gives one such line per row, and ListAsTabText puts a line of column captions ahead of them.
 */
#include "app/ListText.h"

#include <algorithm>

namespace {

void addCell(std::string& text, const std::string& cell)
{
    for (char c : cell) text += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

void addLine(std::string& text, const std::vector<std::string>& cells)
{
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text += '\t';
        addCell(text, cells[i]);
    }
    text += "\r\n";
}

} // namespace

std::vector<std::string> ShownTexts(const ListRow& row, size_t columnCount)
{
    const std::string* texts[4] = {&row.caption, &row.sub1, &row.sub2, &row.sub3};
    std::vector<std::string> shown;
    // A ColumnCount above 4 still gives only the caption and three sub-items; a ColumnCount of 0
    // gives no texts, so the row becomes a bare CR LF line.
    for (size_t i = 0; i < std::min<size_t>(columnCount, 4); ++i) shown.push_back(*texts[i]);
    return shown;
}

std::string RowsAsTabText(const ListRows& rows, size_t columnCount)
{
    std::string text;
    for (const ListRow& row : rows) addLine(text, ShownTexts(row, columnCount));
    return text;
}

std::string ListAsTabText(const std::vector<std::string>& columnCaptions, const ListRows& rows)
{
    std::string text;
    addLine(text, columnCaptions);
    return text + RowsAsTabText(rows, columnCaptions.size());
}
