// The JSON report of this machine: the program's texts taken from the ANSI
// code page it reads them in, the time in UTC, the columns of each list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/model/ReportText.h"
#include "tools/Regional.h"

// Text in the process's ANSI code page as UTF-8.
std::string AnsiToUtf8(std::string_view text);

// The date and time now, in UTC.
CivilDateTime UtcDateTime();

// The computer name as the General section found it, empty when there is none.
std::string ReportComputerName(const std::vector<ReportSection>& sections);

// The whole JSON report of Sections (in report order) with the Errors met
// while collecting them and this machine's identity, written now.
std::string ReportJsonText(const std::vector<ReportSection>& sections, const std::vector<std::string>& errors);
