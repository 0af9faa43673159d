// What a page may ask of the window it stands in: refills, the window that owns
// its boxes and dialogs, the fonts, and controls laid out at the window's DPI.
#pragma once

#include <windows.h>

class Page;

class PageHost {
public:
    // The main window: the owner of the page's boxes, dialogs and hint windows.
    virtual HWND handle() const = 0;
    // Fills every page again (after an action changed what they show).
    virtual void FillAllPages() = 0;
    // Fills this one page again.
    virtual void FillPage(Page& page) = 0;
    virtual HFONT font() const = 0;
    virtual HFONT boldFont() const = 0;
    virtual HFONT linkFont() const = 0;
    // A child control placed in the 96-DPI layout (x, y, width, height), scaled to
    // the window's DPI now and whenever it changes.
    virtual HWND addControl(HWND parent, const char* className, const char* text, DWORD style, int x, int y, int width,
                            int height, int id, HFONT font, DWORD exStyle = 0) = 0;

protected:
    ~PageHost() = default;
};
