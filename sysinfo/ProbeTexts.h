// Texts the system probes build from what they read. Pure code: no Windows
// headers, so these are tested natively as well.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// "D Days H Hours M Min S Sec" for a count of milliseconds (left-over ms dropped).
std::string UptimeText(uint64_t milliseconds);

// Bytes as whole megabytes (1024 x 1024) with thousands separators and no
// forced digit: less than half a megabyte gives the empty text.
std::string FormatMegabytes(double bytes);

// The values of the Windows version record that I_GetWinSerial joins with a
// blank for Selector; none for a selector outside 1 to 7.
std::vector<std::string> WinSerialValueNames(int selector, bool ntFamily);

// Setting values with their legends; the two legends run opposite ways.
std::string ShortNameCreationText(int32_t value);
std::string StatefulFtpText(int32_t value);

// Everything up to and including the last backslash or colon; empty when the
// path has neither.
std::string FolderPart(std::string_view path);
