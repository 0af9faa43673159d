// Putting text on the clipboard.
#pragma once

#include <windows.h>

#include <string>

// Replaces the clipboard's contents with Text (ANSI code page), offered both as
// CF_TEXT and CF_UNICODETEXT; false when the clipboard could not be opened.
[[nodiscard]] bool SetClipboardText(HWND owner, const std::string& text);
