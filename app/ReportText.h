// The text of the report file: every list of the main window, one section
// each, with CR LF line ends. Pure code: no Windows headers.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ListRow.h"
#include "tools/Regional.h"

// The lists in the order the report writes them (not the tab order), by tab caption.
inline constexpr std::array<const char*, 7> kReportSectionCaptions = {
    "General", "StartUp", "AutoRun", "Installed Programs", "Processes", "Printers", "Drives"};

struct ReportSection {
    std::string caption;
    ListRows rows;
};

// Appends one line per row, "- caption = s1,s2,s3,", then the two empty lines
// that close a section.
void AddListViewLines(std::string& lines, const ListRows& rows);

// The whole report: the title block with WindowCaption, the file name and the
// date-time Now, the sections in the order given, and the end mark.
std::string BuildReportText(std::string_view windowCaption, std::string_view fileName, const CivilDateTime& now,
                            const std::vector<ReportSection>& sections,
                            const FormatSettings& settings = ProgramFormatSettings());
