/*
 * Asks the shell for a standard folder's item list and turns it into an ANSI path; any failure
 * gives the empty text.
 */
#include "platform/ShellFolder.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "platform/Application.h"

std::string ShellFolderPath(int csidl)
{
    LPITEMIDLIST items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(ApplicationWindow(), csidl, &items)) || !items) return {};
    // The shell writes at most MAX_PATH characters here.
    char path[MAX_PATH + 1] = {};
    const bool ok = SHGetPathFromIDListA(items, path) != FALSE;
    // The item list belongs to the caller, who frees it here whether or not a path was found.
    CoTaskMemFree(items);
    return ok ? std::string(path) : std::string();
}
