// Texts of the Drives and Printers pages built from what the system reports.
// Pure code: no Windows headers, so these are tested natively as well.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The drive type text for a drive type code (0 to 6); empty for any other code.
std::string DriveTypeText(unsigned typeCode);

// The Drives page lists fixed (3), network (4) and RAM (6) drives only.
bool IsListedDriveType(unsigned typeCode);

// "1,024 GB (10% Free)": whole gigabytes of 1024^3 bytes with thousands
// separators, and the free share without decimals in a field of two. A size
// that could not be read (negative) gives the empty text; a size of 0 gives
// "0 GB", since a share of nothing has no value.
std::string DriveSizeText(double totalBytes, double freeBytes);

// "0012-ABCD": the high and the low 16 bits as four upper-case hex digits.
std::string VolumeSerialText(uint32_t serial);

// The root of the volume holding Path, ending in a backslash: "C:\" for any
// path on drive C, "\\server\share\" for a network path.
std::string VolumeRootOf(std::string_view path);

// Whether Printer is the default one (named exactly; no default names none).
bool IsDefaultPrinter(const std::string& printer, const std::string& defaultPrinter);
