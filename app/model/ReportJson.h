// The report for programs: one JSON object (UTF-8, no byte-order mark) with
// the program, the machine, the time written and every list of the text
// report, each row an object keyed by its list's column captions, then by the
// typed values the texts hide. Pure code.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/ReportText.h"
#include "tools/Regional.h"
#include "tools/Utf8.h"

// Turns one text of the program (in its 8-bit code page) into UTF-8.
using TextToUtf8 = std::function<std::string(std::string_view)>;

// The characters of bytes 0x80 to 0xFF in a single-byte code page, in order.
using CodePageTable = std::array<char32_t, 128>;

// Text in that code page as UTF-8; bytes below 0x80 stay as they are.
std::string SingleByteToUtf8(std::string_view text, const CodePageTable& table);

// Appends Text as a JSON string literal. Quotes, backslashes and control
// characters are escaped; a byte that is not part of well-formed UTF-8 becomes
// U+FFFD, so that the result is always valid JSON.
void AppendJsonString(std::string& out, std::string_view utf8);

// "2026-12-12T22:58:01Z" for a time in UTC.
std::string Iso8601Utc(const CivilDateTime& utc);

// The number of the report's form, "format": a reader tells what to expect by it.
constexpr int kReportJsonFormat = 2;

struct ReportJsonHead {
    std::string program{};             // the application title
    std::string release{};             // the release date text
    std::string computer{};            // as the General page shows it
    std::string domain{};              // the domain or workgroup
    std::string uuid{};                // the SMBIOS system UUID, empty when unknown
    std::string machineGuid{};         // Windows' MachineGuid, empty when unknown
    CivilDateTime written{};           // UTC
    std::vector<std::string> errors{}; // texts of the errors met while collecting
};

// The whole JSON report. A row keeps as many of its texts (caption, then the
// sub-items) as its section has columns, then its typed values. Every text of
// the program passes through ToUtf8 first.
std::string BuildReportJson(const ReportJsonHead& head, const std::vector<ReportSection>& sections,
                            const TextToUtf8& toUtf8);
