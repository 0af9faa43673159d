// Small pieces every window of the program shares.
#pragma once

#include <windows.h>

#include <utility>

// Registers a window class of this module with the dialog face colour; a class
// already registered stays as it is.
void RegisterWindowClass(const char* name, WNDPROC procedure, HCURSOR cursor = nullptr, HICON icon = nullptr,
                         HICON smallIcon = nullptr);

// The program's font, "MS Sans Serif" at 8 points for a screen of Dpi (0: the
// system's), deleted with the object.
class Font {
public:
    explicit Font(int weight = FW_NORMAL, bool underline = false, UINT dpi = 0);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    Font(Font&& other) noexcept : font_(std::exchange(other.font_, nullptr)) {}
    Font& operator=(Font&& other) noexcept
    {
        std::swap(font_, other.font_);
        return *this;
    }
    ~Font();
    HFONT get() const { return font_; }

private:
    HFONT font_ = nullptr;
};

// The top-left corner that centres a window of this size over Owner (over the screen without one).
POINT CenteredOver(HWND owner, int width, int height);

// The object behind a window made with that object as its creation parameter:
// stored when the window is created (WM_NCCREATE), null before.
template <typename Form>
Form* FormOfWindow(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    return reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}
