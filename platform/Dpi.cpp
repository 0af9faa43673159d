/*
 * Turns 96-DPI layout values, point sizes and window frames into pixels for a given DPI, and moves
 * a window's children and fonts along when its DPI changes. The per-monitor user32 calls are
 * looked up by name once and cached in function statics. Where they are missing, the system DPI
 * and plain AdjustWindowRectEx take over. FollowDpiChange reads the DPI that SetLayoutDpi stored
 * as a window property, moves the window, scales its children from that DPI, rebuilds the kept
 * fonts and stores the new DPI for the next change.
 */
#include "platform/Dpi.h"

#include <utility>

namespace {

template <typename Function>
Function user32Function(const char* name)
{
    // user32 stays loaded for the life of the process.
    HMODULE user32 = GetModuleHandleA("user32.dll");
    // Null when user32 is not found or does not export the name, so callers test the result before
    // calling.
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

} // namespace

UINT SystemDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    // A failed or zero reading falls back to 96.
    return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

UINT WindowDpi(HWND window)
{
    static const auto getDpiForWindow = user32Function<GetDpiForWindowFn>("GetDpiForWindow");
    // GetDpiForWindow returns 0 for an invalid window, which also falls back to the system DPI.
    if (window && getDpiForWindow)
        if (const UINT dpi = getDpiForWindow(window)) return dpi;
    return SystemDpi();
}

RECT ScaleForDpi(const RECT& rect96, UINT dpi)
{
    return RECT{ScaleForDpi(rect96.left, dpi), ScaleForDpi(rect96.top, dpi), ScaleForDpi(rect96.right, dpi),
                ScaleForDpi(rect96.bottom, dpi)};
}

UniqueFont MakeFont(const FontSpec& spec, UINT dpi)
{
    // A negative height asks for the character height in pixels. For example, 8 points at 96 DPI
    // gives -MulDiv(8, 96, 72) = -11 (10.67 rounded), and at 144 DPI it gives -16.
    return UniqueFont(CreateFontA(-MulDiv(spec.points, static_cast<int>(dpi), 72), 0, 0, 0, spec.weight, FALSE,
                                  spec.underline, FALSE, spec.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, spec.pitchAndFamily, spec.face));
}

UniqueFont FontForDpi(const char* face, int points, UINT dpi, int weight, bool underline)
{
    return MakeFont(FontSpec{face, points, weight, underline}, dpi);
}

UniqueFont ProgramFont(UINT dpi, int weight, bool underline)
{
    return FontForDpi("MS Sans Serif", 8, dpi ? dpi : SystemDpi(), weight, underline);
}

UniqueIcon LoadIconForDpi(int resourceId, int size96, UINT dpi)
{
    // For example, 32 pixels at 144 DPI loads a 48-pixel image.
    const int size = ScaleForDpi(size96, dpi);
    return UniqueIcon(static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId), IMAGE_ICON, size, size, 0)));
}

RECT WindowRectForClient(const RECT& client, DWORD style, DWORD exStyle, UINT dpi)
{
    static const auto adjustForDpi = user32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    RECT frame = client;
    // When the DPI-aware call is missing or fails, the classic call starts again from the client
    // rectangle and uses the system DPI.
    if (!adjustForDpi || !adjustForDpi(&frame, style, FALSE, exStyle, dpi)) {
        frame = client;
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    return frame;
}

void MoveToSuggestedRect(HWND window, const RECT& rect)
{
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

constexpr char kLayoutDpiProperty[] = "WinInfo.LayoutDpi";

} // namespace

void SetLayoutDpi(HWND window, UINT dpi)
{
    // The DPI is kept in the property's handle value itself, so no memory is allocated for it.
    SetPropA(window, kLayoutDpiProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dpi)));
}

void ForgetLayoutDpi(HWND window) { RemovePropA(window, kLayoutDpiProperty); }

void FollowDpiChange(HWND window, UINT to, const RECT& suggested, std::span<const DpiFont> fonts)
{
    // A window never given SetLayoutDpi reads 0 here, which is taken as the system DPI.
    const UINT from = static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetPropA(window, kLayoutDpiProperty)));
    MoveToSuggestedRect(window, suggested);
    ScaleChildWindows(window, from ? from : SystemDpi(), to);
    for (const DpiFont& kept : fonts) {
        UniqueFont font = MakeFont(kept.spec, to);
        if (!font) continue;
        // The controls take the new font before the old one goes.
        ReplaceChildFonts(window, kept.font->get(), font.get());
        *kept.font = std::move(font);
    }
    SetLayoutDpi(window, to);
}

namespace {

struct ChildScaling {
    UINT from;
    UINT to;
};

BOOL CALLBACK scaleChild(HWND child, LPARAM param)
{
    const ChildScaling& scaling = *reinterpret_cast<const ChildScaling*>(param);
    RECT bounds;
    GetWindowRect(child, &bounds);
    // Converts screen coordinates to the parent's client coordinates. The two POINTs are the
    // top-left and bottom-right corners.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&bounds), 2);
    const auto scale = [&scaling](LONG value) {
        // MulDiv rounds each edge, and sizes come from the rounded edges, so adjacent controls
        // still meet. For example, from 96 to 120 DPI a left of 10 and a right of 85 become 13 and
        // 106 (12.5 and 106.25 rounded).
        return MulDiv(static_cast<int>(value), static_cast<int>(scaling.to), static_cast<int>(scaling.from));
    };
    SetWindowPos(child, nullptr, scale(bounds.left), scale(bounds.top), scale(bounds.right) - scale(bounds.left),
                 scale(bounds.bottom) - scale(bounds.top), SWP_NOZORDER | SWP_NOACTIVATE);
    // TRUE continues the enumeration.
    return TRUE;
}

} // namespace

namespace {

struct FontReplacement {
    HFONT from;
    HFONT to;
};

BOOL CALLBACK replaceFont(HWND child, LPARAM param)
{
    const FontReplacement& replacement = *reinterpret_cast<const FontReplacement*>(param);
    // Only controls still using the old font are changed. FALSE skips the redraw at this point.
    if (reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)) == replacement.from)
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(replacement.to), FALSE);
    return TRUE;
}

} // namespace

void ReplaceChildFonts(HWND parent, HFONT from, HFONT to)
{
    // A null From would match every control using the system font, for which WM_GETFONT returns
    // null.
    if (!from || from == to) return;
    FontReplacement replacement{from, to};
    EnumChildWindows(parent, replaceFont, reinterpret_cast<LPARAM>(&replacement));
}

void ScaleChildWindows(HWND parent, UINT fromDpi, UINT toDpi)
{
    // A zero source DPI would make MulDiv divide by zero, which returns -1 for every edge.
    if (fromDpi == toDpi || fromDpi == 0) return;
    ChildScaling scaling{fromDpi, toDpi};
    // Every descendant: each keeps its place relative to its own parent.
    EnumChildWindows(parent, scaleChild, reinterpret_cast<LPARAM>(&scaling));
}
