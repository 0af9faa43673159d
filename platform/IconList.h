// Image lists of icon resources, for tabs and buttons.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "platform/UiHandles.h"

// The icons of Module at Size96 pixels scaled for Dpi, in their order. When each
// has an image of exactly that size in 32-bit colour, the list is made from those
// pixels in one go; otherwise each icon is loaded, and scaled, by the system.
UniqueImageList IconImageList(HMODULE module, const std::vector<int>& resourceIds, int size96, UINT dpi);
