/*
 * Gathers what the JSON report's head needs beyond the sections: the title, the release date, the
 * computer name from the General rows, the machine identity and the UTC time. It then builds the
 * report with AnsiToUtf8 as the converter.
 */
#include "app/model/ReportJsonFile.h"

#include <windows.h>

#include "app/model/Release.h"
#include "app/model/ReportJson.h"
#include "platform/Application.h"
#include "platform/CodePage.h"
#include "sysinfo/GeneralInfo.h"
#include "sysinfo/MachineIdentity.h"

std::string AnsiToUtf8(std::string_view text)
{
    // A multi-byte code page may join bytes into one character: whole texts, never byte by byte.
    return GetACP() == CP_UTF8 ? std::string(text) : FromWide(ToWide(text), CP_UTF8);
}

CivilDateTime UtcDateTime()
{
    SYSTEMTIME now{};
    // UTC, not local time. Milliseconds are dropped.
    GetSystemTime(&now);
    return CivilDateTime{{now.wYear, now.wMonth, now.wDay}, now.wHour, now.wMinute, now.wSecond};
}

std::string ReportComputerName(const std::vector<ReportSection>& sections)
{
    for (const ReportSection& section : sections)
        for (const InventoryRow& row : section.rows)
            if (const GeneralFact* fact = row.recordAs<GeneralFact>(); fact && fact->row == GeneralRow::ComputerName)
                return fact->text;
    return {};
}

std::string ReportJsonText(const std::vector<ReportSection>& sections, const std::vector<std::string>& errors)
{
    MachineIdentity identity = ReadMachineIdentity();
    ReportJsonHead head{
        .program = ApplicationTitle(),
        .release = kReleaseDate,
        .computer = ReportComputerName(sections),
        .domain = std::move(identity.domain),
        .uuid = std::move(identity.uuid),
        .machineGuid = std::move(identity.machineGuid),
        .written = UtcDateTime(),
        .errors = errors,
    };
    // AnsiToUtf8 converts every program text the builder writes.
    return BuildReportJson(head, sections, AnsiToUtf8);
}
