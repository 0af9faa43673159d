// Reading a report file back: its title block and its sections by caption.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gui {

struct ParsedReport {
    std::vector<std::string> head;                                          // the six lines before the first section
    std::vector<std::pair<std::string, std::vector<std::string>>> sections; // caption, row lines
    bool wellFormed = false; // CR LF line ends, every section closed, the end mark last
    std::string problem;

    const std::vector<std::string>* section(const std::string& caption) const
    {
        for (const auto& [name, lines] : sections)
            if (name == caption) return &lines;
        return nullptr;
    }
};

inline ParsedReport ParseReport(const std::string& text)
{
    ParsedReport report;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            report.problem = "text after the last CR LF";
            return report;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    for (const std::string& line : lines)
        if (line.find_first_of("\r\n") != std::string::npos) {
            report.problem = "a lone CR or LF in: " + line;
            return report;
        }
    if (lines.size() < 8) {
        report.problem = "too short";
        return report;
    }
    report.head.assign(lines.begin(), lines.begin() + 6);
    size_t i = 6;
    while (i < lines.size() && lines[i] != "*** End-of-Report ***") {
        std::pair<std::string, std::vector<std::string>> section{lines[i], {}};
        if (i + 1 >= lines.size() || !lines[i + 1].empty()) {
            report.problem = "no empty line after " + lines[i];
            return report;
        }
        i += 2;
        while (i < lines.size() && lines[i].rfind("- ", 0) == 0) section.second.push_back(lines[i++]);
        if (i + 1 >= lines.size() || !lines[i].empty() || !lines[i + 1].empty()) {
            report.problem = "section " + section.first + " not closed by two empty lines";
            return report;
        }
        i += 2;
        report.sections.push_back(std::move(section));
    }
    if (i + 2 != lines.size() || !lines[i + 1].empty()) {
        report.problem = "the end mark is not followed by exactly one empty line";
        return report;
    }
    report.wellFormed = true;
    return report;
}

// The row line a list row shown with these texts must have: the shown texts
// in place, the hidden ones (past the list's columns) only checked for their commas.
inline bool RowLineMatches(const std::string& line, const std::vector<std::string>& shown)
{
    std::string expected = "- " + shown[0] + " = ";
    for (size_t i = 1; i < shown.size(); ++i) expected += shown[i] + ",";
    if (line.rfind(expected, 0) != 0) return false;
    if (shown.size() == 4) return line == expected;
    return line.back() == ',';
}

} // namespace gui
