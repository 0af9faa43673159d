// The drives of the machine: type, volume serial number, size and free space.
#pragma once

#include <string>

#include "tools/ListRow.h"

struct TDriveInfo {
    std::string DriveType; // the drive type text
    double FreeBytes = 0;  // free bytes available to this user; -1 when the drive cannot be queried
    double UsedBytes = 0;  // TotalBytes - FreeBytes
    double TotalBytes = 0; // -1 when the drive cannot be queried
};

TDriveInfo GetDriveInfo(char letter);

// The serial number of the volume holding Path as "1A2B-3C4D"; the empty text
// when it cannot be read. Works for drive paths and \\server\share paths; the
// system shows no box for a drive that is not ready.
std::string I_GetVolumeSerial(const std::string& path);

// The Drives page: one row per fixed, network or RAM drive from A to Z:
// the letter; the drive type text; the serial; the size text.
[[nodiscard]] ListRows CollectDrives();
