// Where the process looks for the DLLs it loads by name. Windows looks in the
// program's own folder first (and in the current folder), so a version.dll put
// beside the program by someone else would run with the rights of whoever
// starts it, often an administrator. The program's own libraries are loaded by
// full path (notepad/ZipDlls.h); everything else it loads comes from System32.
#pragma once

#include <windows.h>

#include <string>

// Restricts the search for DLLs loaded by name to System32. Called first thing
// at start, before any delay-imported library is loaded. Windows 7 without its
// update KB2533623 lacks SetDefaultDllDirectories (hence looked up): there at
// least the current folder leaves the search.
inline void RestrictDllSearchToSystem32()
{
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    // GetProcAddress gives a generic function pointer; the detour through void(*)() says the cast is meant.
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
    SetDllDirectoryA("");
}

// The folder of the running program, without a trailing backslash.
inline std::string ProgramFolder()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of("\\/"));
}
