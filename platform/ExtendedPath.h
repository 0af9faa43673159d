// The extended-length form of a path, in which the system's wide file functions
// take paths of any length. Pure code: no Windows headers.
#pragma once

#include <string>
#include <string_view>

// For a full path: "\\?\" before a drive path (C:\...), "\\?\UNC\" in place of
// the leading "\\" of a network path (\\server\share\...). A path already in
// that form, a device path (\\.\...) and anything else come back as they are.
std::wstring ExtendedLengthPath(std::wstring_view fullPath);
