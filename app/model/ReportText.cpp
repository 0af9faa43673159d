/*
 * Renders a report as plain text. It writes a title block, then each section's caption, a blank
 * line and its rows, then an end mark. Every line ends in CR LF, which addLine and
 * AddListViewLines add. The column captions of a section are not written.
 */
#include "app/model/ReportText.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void addLine(std::string& lines, std::string_view text)
{
    lines += text;
    lines += kLineEnd;
}

} // namespace

void AddListViewLines(std::string& lines, const InventoryRows& rows)
{
    for (const InventoryRow& inventoryRow : rows) {
        const ListRow& row = inventoryRow.texts;
        // Texts go out as they are: a comma inside a value is not escaped.
        lines += "- ";
        lines += row.caption;
        lines += " = ";
        // Every sub-text, even an empty one or the last, is followed by a comma. A row with only
        // sub1 "x" gives "- A = x,,,".
        for (const std::string* sub : {&row.sub1, &row.sub2, &row.sub3}) {
            lines += *sub;
            lines += ',';
        }
        lines += kLineEnd;
    }
    // Two more CR LF pairs close each section, even one with no rows at all.
    lines += kLineEnd;
    lines += kLineEnd;
}

std::string BuildReportText(std::string_view windowCaption, std::string_view fileName, const CivilDateTime& now,
                            const std::vector<ReportSection>& sections, const FormatSettings& settings)
{
    // A rule of 49 '=' characters, written above and below the window caption.
    const std::string rule(49, '=');
    std::string lines;
    addLine(lines, rule);
    addLine(lines, windowCaption);
    addLine(lines, rule);
    addLine(lines, "");
    addLine(lines, "File name : " + std::string(fileName));
    // The date and time follow the given format settings, which by default are the program's own.
    addLine(lines, "Date      : " + FormatDateTimeText(now, settings));
    for (const ReportSection& section : sections) {
        addLine(lines, section.caption);
        addLine(lines, "");
        AddListViewLines(lines, section.rows);
    }
    addLine(lines, "*** End-of-Report ***");
    // The text ends with an empty line, so the end mark is followed by two CR LF pairs.
    addLine(lines, "");
    return lines;
}
