// Sizes for the screen a window is on. Layouts are written in pixels of a
// 96-DPI screen and scaled to the window's DPI; fonts go by point size. The
// per-monitor calls exist from Windows 10 on: they are looked up at run time,
// and older systems get the one DPI of the whole screen.
#pragma once

#include <windows.h>

#include <span>

#include "platform/UiHandles.h"

inline constexpr UINT kDefaultDpi = 96;

// The DPI of the whole screen (what GDI reports for it).
UINT SystemDpi();
// The DPI of the screen Window is on; the system DPI where the system cannot tell.
UINT WindowDpi(HWND window);

// A length given for a 96-DPI screen, at Dpi.
inline int ScaleForDpi(int value96, UINT dpi) { return MulDiv(value96, static_cast<int>(dpi), kDefaultDpi); }
// A rectangle given for a 96-DPI screen, at Dpi.
RECT ScaleForDpi(const RECT& rect96, UINT dpi);

// What a font is made of; its size goes by points, so it is made for a device's DPI.
struct FontSpec {
    const char* face;
    int points;
    int weight = FW_NORMAL;
    bool underline = false;
    BYTE charset = DEFAULT_CHARSET;
    BYTE pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
};
// The one maker of the program's fonts: Spec for a device of Dpi pixels per inch
// (a screen's DPI, or a printer's LOGPIXELSY).
UniqueFont MakeFont(const FontSpec& spec, UINT dpi);
// A font of Face at Points for a screen of Dpi.
UniqueFont FontForDpi(const char* face, int points, UINT dpi, int weight = FW_NORMAL, bool underline = false);
// The program's own font, "MS Sans Serif" at 8 points, for a screen of Dpi (0: the system's).
UniqueFont ProgramFont(UINT dpi = 0, int weight = FW_NORMAL, bool underline = false);

// An icon resource of this module at Size96 pixels (as on a 96-DPI screen) scaled
// to Dpi: the resource's own image of that size when it has one.
UniqueIcon LoadIconForDpi(int resourceId, int size96, UINT dpi);

// The window size for a client area of Client at Dpi with the given styles.
RECT WindowRectForClient(const RECT& client, DWORD style, DWORD exStyle, UINT dpi);

// Moves and sizes a window to the rectangle Windows suggests with WM_DPICHANGED.
void MoveToSuggestedRect(HWND window, const RECT& suggested);

// Gives every descendant of Parent that uses the font From the font To.
void ReplaceChildFonts(HWND parent, HFONT from, HFONT to);

// For a window whose layout is not kept otherwise: SetLayoutDpi remembers the
// DPI it was laid out for; on a DPI change FollowDpiChange takes the suggested
// rectangle and scales the children from that DPI (their fonts stay as they
// are); ForgetLayoutDpi drops the DPI when the window goes (WM_NCDESTROY; the
// program's window procedure does it for every window).
// Fonts the window keeps for its controls (DpiFont) are made again from their
// specs for the new DPI and handed to the controls that used the old ones.
struct DpiFont {
    UniqueFont* font;
    FontSpec spec;
};
void SetLayoutDpi(HWND window, UINT dpi);
void FollowDpiChange(HWND window, UINT dpi, const RECT& suggested, std::span<const DpiFont> fonts = {});
void ForgetLayoutDpi(HWND window);

// Moves and sizes every child of Parent from one DPI to another; each child's
// own children go with it. For windows whose layout is not kept otherwise.
void ScaleChildWindows(HWND parent, UINT fromDpi, UINT toDpi);
