/*
 * Turns raw drive, volume and printer facts into page texts without touching the system. Type
 * codes index a fixed text table. Byte counts become grouped gigabytes with a rounded free share.
 * A serial splits into two hex halves, and a path is cut down to its volume root. Drives.cpp and
 * Printers.cpp feed these functions what the system reports.
 */
#include "inventory/DriveTexts.h"

#include <cmath>
#include <cstdio>

#include "tools/Regional.h"

std::string DriveTypeText(unsigned typeCode)
{
    static const char* const kTexts[] = {"UNKNOWN DISK TYPE", "ROOT DOES NOT EXIST", "FLOPPY/REMOVABLE DISK",
                                         "FIXED DISK",        "NETWORK DISK",        "CDROM DISK",
                                         "RAM DISK"};
    // Codes 0 to 6 index the table; 7 or more gives the empty text, and an unsigned code cannot be
    // negative.
    return typeCode < std::size(kTexts) ? kTexts[typeCode] : std::string();
}

bool IsListedDriveType(unsigned typeCode) { return typeCode == 3 || typeCode == 4 || typeCode == 6; }

std::string DriveSizeText(double totalBytes, double freeBytes)
{
    // The negated comparison also sends NaN, not only the -1 of an unreadable drive, to the empty
    // text.
    if (!(totalBytes >= 0)) return {};
    // 2^40 bytes divides down to 1024 and shows as "1,024 GB"; the grouping and the rounding to
    // whole units belong to FormatNumberGrouped.
    const std::string gigabytes = FormatNumberGrouped(totalBytes / 1024 / 1024 / 1024, 0) + " GB";
    // Returning here keeps the division below from producing NaN for a volume of no size.
    if (totalBytes == 0) return gigabytes;
    // Halves away from zero, as the gigabytes round.
    const double percent = std::round(freeBytes / totalBytes * 100);
    char share[32];
    // %2.0f pads to two columns: 5 becomes " 5% Free", while 100 still shows in full.
    std::snprintf(share, sizeof share, " (%2.0f%% Free)", percent);
    return gigabytes + share;
}

std::string VolumeSerialText(uint32_t serial)
{
    char text[16];
    // 0x0012ABCD splits into 0x0012 and 0xABCD; the .4 precision pads each half to four digits,
    // giving "0012-ABCD".
    std::snprintf(text, sizeof text, "%.4X-%.4X", static_cast<unsigned>(serial >> 16),
                  static_cast<unsigned>(serial & 0xFFFF));
    return text;
}

std::string VolumeRootOf(std::string_view path)
{
    std::string_view drive;
    // Any path whose second character is a colon keeps only "X:", so "C:\Windows" and "C:" both
    // give "C:\".
    if (path.size() >= 2 && path[1] == ':') {
        drive = path.substr(0, 2);
    } else if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/')) {
        // \\server\share: up to the separator after the share name.
        const size_t serverEnd = path.find_first_of("\\/", 2);
        // A server name with no share after it leaves Drive empty, so "\\server" gives a lone
        // backslash, as does a path of neither form.
        if (serverEnd != std::string_view::npos && serverEnd + 1 < path.size()) {
            const size_t shareEnd = path.find_first_of("\\/", serverEnd + 1);
            drive = path.substr(0, shareEnd == std::string_view::npos ? path.size() : shareEnd);
        }
    }
    std::string root(drive);
    // The backslash is added only when missing; "\\server\\x" stops at the doubled separator and
    // already ends in one.
    if (root.empty() || root.back() != '\\') root += '\\';
    return root;
}

bool IsDefaultPrinter(const std::string& printer, const std::string& defaultPrinter)
{
    // An empty default matches nothing, not even a printer whose name is empty.
    return !defaultPrinter.empty() && printer == defaultPrinter;
}
