// File names are ANSI texts throughout the program; the system's wide file
// functions take them at any length, where the ANSI ones stop at MAX_PATH.
#pragma once

#include <string>

// The wide form of an ANSI path; drive paths of MAX_PATH or more get the
// extended-length prefix so that deep folders can still be reached.
std::wstring WideFilePath(const std::string& path);

// A wide text in the ANSI code page.
std::string AnsiText(const std::wstring& text);
