// The text of the report file: every list of the main window, one section
// each, with CR LF line ends. Pure code: no Windows headers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/ListRow.h"
#include "tools/Regional.h"

// One list of the report: its caption, its column captions and its rows.
struct ReportSection {
    std::string caption;
    std::vector<std::string> columns;
    InventoryRows rows;
};

// Appends one line per row, "- caption = s1,s2,s3,", then the two empty lines
// that close a section.
void AddListViewLines(std::string& lines, const InventoryRows& rows);

// The whole report: the title block with WindowCaption, the file name and the
// date-time Now, the sections in the order given, and the end mark.
std::string BuildReportText(std::string_view windowCaption, std::string_view fileName, const CivilDateTime& now,
                            const std::vector<ReportSection>& sections,
                            const FormatSettings& settings = ProgramFormatSettings());
