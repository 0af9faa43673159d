#include "sysinfo/SystemProbes.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Application.h"
#include "platform/RegKey.h"
#include "platform/ShellFolder.h"
#include "sysinfo/ProbeTexts.h"

namespace {

int specialFolderId(int selector)
{
    static const int ids[] = {
        CSIDL_DESKTOP,   CSIDL_DESKTOPDIRECTORY, CSIDL_FONTS,          CSIDL_NETHOOD,   CSIDL_PERSONAL,
        CSIDL_PROGRAMS,  CSIDL_RECENT,           CSIDL_SENDTO,         CSIDL_STARTMENU, CSIDL_STARTUP,
        CSIDL_TEMPLATES, CSIDL_LOCAL_APPDATA,    CSIDL_COMMON_APPDATA, CSIDL_APPDATA,
    };
    if (selector < 0 || selector >= static_cast<int>(sizeof ids / sizeof ids[0])) return CSIDL_STARTMENU;
    return ids[selector];
}

// Text from a call that fills a buffer and answers its length, or the size it
// needs when the buffer is too small, or 0 on failure (the folder functions).
template <typename Read>
std::string sizedText(Read read)
{
    std::vector<char> buffer(MAX_PATH + 1);
    for (int attempt = 0; attempt < 4; ++attempt) {
        const UINT length = read(buffer.data(), static_cast<UINT>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(length + 1);
    }
    return {};
}

// Text from a call with an in/out length that fails with the size it needs
// when the buffer is too small (the computer and user names).
template <typename Read>
std::string nameText(Read read, DWORD initialSize)
{
    std::vector<char> buffer(initialSize);
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = static_cast<DWORD>(buffer.size());
        if (read(buffer.data(), &size)) return std::string(buffer.data());
        const DWORD error = GetLastError();
        if ((error != ERROR_BUFFER_OVERFLOW && error != ERROR_INSUFFICIENT_BUFFER) || size <= buffer.size()) return {};
        buffer.resize(size + 1);
    }
    return {};
}

std::string windowsFolder()
{
    return sizedText([](char* buffer, UINT size) { return GetWindowsDirectoryA(buffer, size); });
}

std::string stringValue(const char* path, const char* name)
{
    return RegKey::open(HKEY_LOCAL_MACHINE, path, KEY_READ).readString(name).value_or(std::string());
}

std::optional<int32_t> integerValue(HKEY root, const char* path, const char* name)
{
    return RegKey::open(root, path, KEY_READ).readInteger(name);
}

std::string decimalValue(const char* path, const char* name)
{
    const std::optional<int32_t> value = integerValue(HKEY_LOCAL_MACHINE, path, name);
    return value ? std::to_string(*value) : std::string();
}

std::string databaseEngineFolder()
{
    const std::string folder = FolderPart(stringValue("Software\\Borland\\Database Engine", "CONFIGFILE01"));
    if (!folder.empty()) return folder;
    return stringValue("Software\\Wow6432Node\\Borland\\Database Engine\\", "DLLPATH");
}

std::string networkTuningText()
{
    const RegKey key =
        RegKey::open(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\LanmanServer\\Parameters", KEY_READ);
    // The retries are asked only when the delay reads as 0.
    if (key.readInteger("SharingViolationDelay") == 0 && key.readInteger("SharingViolationRetries") == 0)
        return "LinkHaste Installed";
    return "LinkHaste NOT Installed";
}

std::string sixteenBitPolicyText()
{
    const char* const path = "Software\\Policies\\Microsoft\\Windows\\AppCompat";
    bool disallowed = false;
    // A machine-wide and a per-user policy: either one forbids.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        const std::optional<int32_t> value = integerValue(root, path, "VDMDisallowed");
        if (value && *value != 0) disallowed = true;
    }
    return disallowed ? "16bit Application Not Allowed" : "16bit Application Allowed";
}

std::string sysInfo(int selector)
{
    const char* const currentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    switch (selector) {
    case 1: return windowsFolder();
    case 2: return sizedText([](char* buffer, UINT size) { return GetSystemDirectoryA(buffer, size); });
    case 3: return nameText([](char* buffer, DWORD* size) { return GetComputerNameA(buffer, size); }, 16);
    case 4: return nameText([](char* buffer, DWORD* size) { return GetUserNameA(buffer, size); }, MAX_PATH);
    case 5: return sizedText([](char* buffer, UINT size) { return static_cast<UINT>(GetTempPathA(size, buffer)); });
    case 6: return stringValue(currentVersion, "ProgramFilesDir");
    case 7: return stringValue(currentVersion, "CommonFilesDir");
    case 8: return stringValue(currentVersion, "MediaPath");
    case 9: {
        const std::string folder = windowsFolder();
        return folder.empty() ? folder : folder + "\\SoftwareDistribution\\Download";
    }
    case 10: return databaseEngineFolder();
    case 11:
        return decimalValue("SYSTEM\\CurrentControlSet\\Control\\Terminal Server\\WinStations\\RDP-Tcp\\",
                            "PortNumber");
    case 13: return networkTuningText();
    case 14: return sixteenBitPolicyText();
    case 15: {
        const std::optional<int32_t> value = integerValue(
            HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\FileSystem", "NtfsDisable8dot3NameCreation");
        return value ? ShortNameCreationText(*value) : std::string();
    }
    case 16: return decimalValue("SYSTEM\\CurrentControlSet\\Control\\Terminal Server\\", "fDenyTSConnections");
    case 17: {
        const std::optional<int32_t> value = integerValue(
            HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\SharedAccess\\Parameters\\FirewallPolicy",
            "DisableStatefulFTP");
        return value ? StatefulFtpText(*value) : std::string();
    }
    default: return {};
    }
}

} // namespace

std::string I_GetSysInfo(int selector)
{
    try {
        return sysInfo(selector);
    } catch (...) {
        // Silence is the contract: a row the machine cannot answer stays empty
        // and the fill goes on. Only memory can run out here.
        return {};
    }
}

std::string I_GetSpecialFolder(int selector) { return ShellFolderPath(specialFolderId(selector)); }
