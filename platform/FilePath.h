// File names are ANSI texts throughout the program; the system's wide file
// functions take them at any length, where the ANSI ones stop at MAX_PATH.
#pragma once

#include <string>

// The wide form of an ANSI path; paths of 248 characters or more are made
// full and get the extended-length form ("\\?\C:\..." on a drive,
// "\\?\UNC\server\share\..." on a share), so that deep folders can still be
// reached.
std::wstring WideFilePath(const std::string& path);
// The same for a path given in UTF-16 (a name the ANSI code page cannot write).
std::wstring WideFilePath(const std::wstring& path);
