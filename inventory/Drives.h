// The drives of the machine: type, volume serial number, size and free space.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// A drive the Drives page lists, with its sizes as the system gives them.
struct DriveRecord {
    char letter = 'A';
    std::string typeText{};
    std::string serial{};                 // "1A2B-3C4D", empty when it cannot be read
    std::optional<uint64_t> totalBytes{}; // nothing when the drive cannot be queried
    std::optional<uint64_t> freeBytes{};  // available to this user
};

// One record per fixed, network or RAM drive from A to Z.
[[nodiscard]] std::vector<DriveRecord> ReadDrives();

// The page's row: the letter; the drive type text; the serial; the size text.
// The JSON report gets the sizes in bytes (TotalBytes, FreeBytes).
[[nodiscard]] InventoryRow DriveRow(const DriveRecord& drive);

// The page's collector: a row per drive.
void CollectDrives(const RowSink& add);
