/*
 * Lists the machine's drives for the Drives page. ReadDrives walks letters A to Z and keeps only
 * the types IsListedDriveType accepts. For each kept drive, GetDriveInfo supplies the type text
 * and sizes, and I_GetVolumeSerial supplies the serial. Sizes travel as doubles with -1 for
 * unreadable, become optional byte counts in DriveRecord, and DriveRow turns them back into the -1
 * form for the size text while the JSON fields get whole numbers.
 */
#include "inventory/Drives.h"

#include <windows.h>

#include "inventory/DriveTexts.h"
#include "platform/QuietErrorMode.h"

namespace {

UINT driveType(char letter)
{
    const char root[] = {letter, ':', '/', '\0'};
    return GetDriveTypeA(root);
}

} // namespace

TDriveInfo GetDriveInfo(char letter)
{
    TDriveInfo info;
    const char root[] = {letter, ':', '\\', '\0'};
    ULARGE_INTEGER available{}, total{};
    BOOL ok;
    {
        // The guard lives only for this one call and ends with the block.
        QuietErrorMode quiet;
        ok = GetDiskFreeSpaceExA(root, &available, &total, nullptr);
    }
    // Available bytes are those this user may take, which disk quotas can make smaller than the
    // volume's free space; a failed call leaves -1 in both counts.
    info.FreeBytes = ok ? static_cast<double>(available.QuadPart) : -1;
    info.TotalBytes = ok ? static_cast<double>(total.QuadPart) : -1;
    // When both counts are -1, UsedBytes comes out as 0.
    info.UsedBytes = info.TotalBytes - info.FreeBytes;
    info.DriveType = DriveTypeText(driveType(letter));
    return info;
}

std::string I_GetVolumeSerial(const std::string& path)
{
    // Only the root is passed, since the volume query expects a root directory rather than any
    // path on the volume.
    const std::string root = VolumeRootOf(path);
    DWORD serial = 0;
    BOOL ok;
    {
        QuietErrorMode quiet;
        ok = GetVolumeInformationA(root.c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
    }
    return ok ? VolumeSerialText(serial) : std::string();
}

std::vector<DriveRecord> ReadDrives()
{
    // The system's byte counts are exact in a double up to 8 PB.
    const auto count = [](double bytes) {
        // A negative value marks a drive that could not be queried, so it becomes nothing instead
        // of a huge unsigned count.
        return bytes >= 0 ? std::optional<uint64_t>(static_cast<uint64_t>(bytes)) : std::nullopt;
    };
    std::vector<DriveRecord> drives;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // The type is checked first, so the size and serial queries run only for listed drives.
        if (!IsListedDriveType(driveType(letter))) continue;
        const TDriveInfo info = GetDriveInfo(letter);
        drives.push_back(DriveRecord{letter, info.DriveType, I_GetVolumeSerial(std::string(1, letter) + ":\\"),
                                     count(info.TotalBytes), count(info.FreeBytes)});
    }
    return drives;
}

InventoryRow DriveRow(const DriveRecord& drive)
{
    const auto bytes = [](const std::optional<uint64_t>& count) {
        // An unknown count passes as a default RowField::Value() rather than as a number.
        return count ? RowField::Value(static_cast<int64_t>(*count)) : RowField::Value();
    };
    // As the text shows it: -1 for a drive that could not be queried.
    const auto shown = [](const std::optional<uint64_t>& count) { return count ? static_cast<double>(*count) : -1.0; };
    return InventoryRow(ListRow{std::string(1, drive.letter), drive.typeText, drive.serial,
                                DriveSizeText(shown(drive.totalBytes), shown(drive.freeBytes))},
                        {{"TotalBytes", bytes(drive.totalBytes)}, {"FreeBytes", bytes(drive.freeBytes)}}, drive);
}

void CollectDrives(const RowSink& add)
{
    // The records are read afresh on each collection.
    for (const DriveRecord& drive : ReadDrives()) add(DriveRow(drive));
}
