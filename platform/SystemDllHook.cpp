// Every delay-imported library (cmake/DelayLoad.cmake) is loaded from System32
// by its full path, whatever search order the process has: the ZIP libraries
// may live in a host that never restricted it, and Windows 7 without
// SetDefaultDllDirectories still searches the program's own folder first.
// Compiled into each shipped program and library, not into a static library,
// so that the loader's hook is this one.
#include <windows.h>

#include <delayimp.h>

#include <string>

namespace {

FARPROC WINAPI loadFromSystem32(unsigned notice, PDelayLoadInfo info)
{
    if (notice != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
    // By name, for the manifest's side-by-side version; the search is System32 only by then.
    if (lstrcmpiA(info->szDll, "comctl32.dll") == 0) return nullptr;
    char folder[MAX_PATH + 1];
    const UINT length = GetSystemDirectoryA(folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) return nullptr;
    const std::string path = std::string(folder, length) + "\\" + info->szDll;
    return reinterpret_cast<FARPROC>(LoadLibraryA(path.c_str()));
}

} // namespace

// Declared extern "C" by <delayimp.h>; defined here.
PfnDliHook __pfnDliNotifyHook2 = loadFromSystem32;
