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
        QuietErrorMode quiet;
        ok = GetDiskFreeSpaceExA(root, &available, &total, nullptr);
    }
    info.FreeBytes = ok ? static_cast<double>(available.QuadPart) : -1;
    info.TotalBytes = ok ? static_cast<double>(total.QuadPart) : -1;
    info.UsedBytes = info.TotalBytes - info.FreeBytes;
    info.DriveType = DriveTypeText(driveType(letter));
    return info;
}

std::string I_GetVolumeSerial(const std::string& path)
{
    const std::string root = VolumeRootOf(path);
    DWORD serial = 0;
    BOOL ok;
    {
        QuietErrorMode quiet;
        ok = GetVolumeInformationA(root.c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
    }
    return ok ? VolumeSerialText(serial) : std::string();
}

ListRows CollectDrives()
{
    ListRows rows;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!IsListedDriveType(driveType(letter))) continue;
        const TDriveInfo info = GetDriveInfo(letter);
        rows.push_back(ListRow{std::string(1, letter), info.DriveType,
                               I_GetVolumeSerial(std::string(1, letter) + ":\\"),
                               DriveSizeText(info.TotalBytes, info.FreeBytes)});
    }
    return rows;
}
