#include "sysinfo/SystemProbes.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "app/Application.h"

namespace {

int specialFolderId(int selector)
{
    static const int ids[] = {
        CSIDL_DESKTOP,   CSIDL_DESKTOPDIRECTORY, CSIDL_FONTS,     CSIDL_NETHOOD,     CSIDL_PERSONAL,
        CSIDL_PROGRAMS,  CSIDL_RECENT,           CSIDL_SENDTO,    CSIDL_STARTMENU,   CSIDL_STARTUP,
        CSIDL_TEMPLATES, CSIDL_LOCAL_APPDATA,    CSIDL_COMMON_APPDATA, CSIDL_APPDATA,
    };
    if (selector < 0 || selector >= static_cast<int>(sizeof ids / sizeof ids[0])) return CSIDL_STARTMENU;
    return ids[selector];
}

} // namespace

std::string I_GetSpecialFolder(int selector)
{
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(ApplicationWindow(), specialFolderId(selector), &items)) || !items)
        return {};
    // The shell writes at most MAX_PATH characters here.
    char path[MAX_PATH + 1] = {};
    const bool ok = SHGetPathFromIDListA(items, path) != FALSE;
    CoTaskMemFree(items);
    return ok ? std::string(path) : std::string();
}
