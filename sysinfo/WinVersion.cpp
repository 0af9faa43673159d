#include "sysinfo/WinVersion.h"

#include <memory>

#include "platform/ComText.h"
#include "platform/RegKey.h"
#include "platform/UniqueHandle.h"
#include "sysinfo/ProbeTexts.h"
#include "tools/AppError.h"

namespace {

UniqueSid administratorsSid()
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID sid = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                  0, &sid))
        return UniqueSid();
    return UniqueSid(sid);
}

UniqueHandle openOwnToken()
{
    HANDLE token = nullptr;
    if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) return UniqueHandle(token);
    if (GetLastError() == ERROR_NO_TOKEN && OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return UniqueHandle(token);
    return UniqueHandle();
}

} // namespace

bool I_IsWinNT()
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

std::string I_GetWinSerial(int selector, Notices& notices)
{
    const bool ntFamily = I_IsWinNT();
    const std::vector<std::string> names = WinSerialValueNames(selector, ntFamily);
    if (names.empty()) return {};
    const RegKey key = RegKey::open(HKEY_LOCAL_MACHINE,
                                    ntFamily ? "Software\\Microsoft\\Windows NT\\CurrentVersion\\"
                                             : "Software\\Microsoft\\Windows\\CurrentVersion\\",
                                    KEY_READ);
    if (!key.isOpen()) return {};
    std::string result;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::optional<std::string> value = key.readString(names[i]);
        if (!value) {
            notices.push_back("ERROR I_GetWinSerial() !");
            return {};
        }
        result += (i > 0 ? " " : "") + *value;
    }
    return result;
}

bool TOSInfo::IsWow64() { return IsWow64(GetCurrentProcess()); }

bool TOSInfo::IsWow64(HANDLE process)
{
    using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
    const HMODULE kernel = GetModuleHandleA("kernel32");
    const auto isWow64Process = kernel ? reinterpret_cast<IsWow64ProcessFunction>(
                                             reinterpret_cast<void (*)()>(GetProcAddress(kernel, "IsWow64Process")))
                                       : nullptr;
    if (!isWow64Process) return false;
    BOOL wow64 = FALSE;
    if (!isWow64Process(process, &wow64)) throw AppError("Bad process handle");
    return wow64 != FALSE;
}

std::string I_GetWinUpTime()
{
    // The 32-bit count starts again after 49.7 days; the 64-bit one does not.
    using TickCount64Function = ULONGLONG(WINAPI*)();
    const HMODULE kernel = GetModuleHandleA("kernel32");
    const auto tickCount64 = kernel ? reinterpret_cast<TickCount64Function>(
                                          reinterpret_cast<void (*)()>(GetProcAddress(kernel, "GetTickCount64")))
                                    : nullptr;
    return UptimeText(tickCount64 ? tickCount64() : GetTickCount());
}

std::vector<BYTE> ReadTokenGroups(HANDLE token)
{
    std::vector<BYTE> buffer;
    DWORD needed = 0;
    // Asked for its size first; the list may still grow before the second call.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (GetTokenInformation(token, TokenGroups, buffer.empty() ? nullptr : buffer.data(),
                                static_cast<DWORD>(buffer.size()), &needed) &&
            !buffer.empty())
            return buffer;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0) break;
        buffer.assign(needed, 0);
    }
    return {};
}

bool GroupsIncludeAdministrators(const TOKEN_GROUPS& groups)
{
    const UniqueSid administrators = administratorsSid();
    if (!administrators) return false;
    for (DWORD i = 0; i < groups.GroupCount; ++i)
        if (EqualSid(groups.Groups[i].Sid, administrators.get())) return true;
    return false;
}

bool I_IsAdministrator()
{
    std::vector<BYTE> groups;
    {
        const UniqueHandle token = openOwnToken();
        if (!token) return false;
        groups = ReadTokenGroups(token.get());
    }
    if (groups.size() < sizeof(TOKEN_GROUPS) - sizeof(SID_AND_ATTRIBUTES)) return false;
    return GroupsIncludeAdministrators(*reinterpret_cast<const TOKEN_GROUPS*>(groups.data()));
}
