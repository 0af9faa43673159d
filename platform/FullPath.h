// The full form of a path, header-only so that the ZIP libraries share it.
#pragma once

#include <windows.h>

#include <string>

#include "platform/CodePage.h"

// The full form of a path as the system resolves it ("." and ".." taken out,
// "/" made "\\", relative paths completed against the current folder); the
// path itself when the system cannot.
inline std::wstring FullFilePath(const std::wstring& path)
{
    std::wstring full(path.size() + MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length + 1);
    }
}

// The same for an ANSI path, at any length.
inline std::string FullPathName(const std::string& path)
{
    if (path.empty()) return path;
    return FromWide(FullFilePath(ToWide(path)));
}
