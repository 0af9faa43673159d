/*
 * Turns raw probe values into display text: uptime as days, hours, minutes and seconds; bytes as
 * whole megabytes; numeric settings with their legends; and folder paths. It also maps a Windows
 * serial selector to registry value names, with separate names for NT-family systems.
 */
#include "sysinfo/ProbeTexts.h"

#include <cstdio>

#include "tools/Regional.h"

namespace {

std::string withLegend(int32_t value, const char* legend) { return std::to_string(value) + " " + legend; }

} // namespace

std::string UptimeText(uint64_t milliseconds)
{
    constexpr uint64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kDay = 24 * kHour;
    // Each unit is taken from the remainder below the next larger one. For example, 90061000 ms
    // gives "1 Days 1 Hours 1 Min 1 Sec".
    const uint64_t days = milliseconds / kDay;
    const uint64_t hours = milliseconds % kDay / kHour;
    const uint64_t minutes = milliseconds % kHour / kMinute;
    const uint64_t seconds = milliseconds % kMinute / kSecond;
    return std::to_string(days) + " Days " + std::to_string(hours) + " Hours " + std::to_string(minutes) + " Min " +
           std::to_string(seconds) + " Sec";
}

// Bytes are divided by 1024 twice to get megabytes; the rounding and any blank result come from
// FormatWholeNumberOptional.
std::string FormatMegabytes(double bytes) { return FormatWholeNumberOptional(bytes / 1024 / 1024); }

std::vector<std::string> WinSerialValueNames(int selector, bool ntFamily)
{
    switch (selector) {
    case 1: return {"ProductID"};
    case 2: return {"ProductKey"};
    case 3: return {"ProductName"};
    // NT-family and older systems keep these values under different names. Selector 5 names two
    // values on NT and one otherwise.
    case 4: return {ntFamily ? "CurrentVersion" : "Version"};
    case 5:
        return ntFamily ? std::vector<std::string>{"CurrentBuildNumber", "CSDVersion"}
                        : std::vector<std::string>{"VersionNumber"};
    case 6: return {"RegisteredOwner"};
    case 7: return {"RegisteredOrganization"};
    // A selector outside 1 to 7 gives an empty list.
    default: return {};
    }
}

std::string ShortNameCreationText(int32_t value) { return withLegend(value, "(0=Enabled / 1=Disabled / 2=Default)"); }

std::string StatefulFtpText(int32_t value) { return withLegend(value, "(0=Disabled / 1=Enabled / 2=Default)"); }

std::string FolderPart(std::string_view path)
{
    // The path splits at the last backslash or colon and keeps it, so "C:file" gives "C:". With
    // neither present, the result is empty, unlike programFolder, which returns the whole path.
    const size_t end = path.find_last_of("\\:");
    return end == std::string_view::npos ? std::string() : std::string(path.substr(0, end + 1));
}
