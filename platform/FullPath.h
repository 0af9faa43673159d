// The full form of a path, header-only so that the ZIP libraries share it.
#pragma once

#include <windows.h>

#include <string>

// The path as the system completes it (relative parts resolved against the
// current folder); the path itself when the system cannot.
inline std::string FullPathName(const std::string& path)
{
    const DWORD need = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (need == 0) return path;
    std::string out(need, '\0');
    const DWORD got = GetFullPathNameA(path.c_str(), need, out.data(), nullptr);
    out.resize(got < need ? got : 0);
    return out.empty() ? path : out;
}
