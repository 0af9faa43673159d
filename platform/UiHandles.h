// Owners of the user-interface objects the program creates: each frees its
// object once, in its destructor, also when the constructor of the object that
// holds it throws half way. Non-copyable, movable; an empty owner frees nothing.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <utility>

#include "platform/UniqueResource.h"

template <typename Handle, typename Free>
using UniqueUiHandle = UniqueResource<NullHandleTraits<Handle, Free>>;

struct FreeMenu {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct FreeImageList {
    void operator()(HIMAGELIST images) const { ImageList_Destroy(images); }
};
struct FreeGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct FreeIcon {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct FreeLibraryModule {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
struct FreeWindow {
    void operator()(HWND window) const { DestroyWindow(window); }
};

// A window whose procedure reaches its object through the window's user data:
// cut off from it first, so that nothing sent while it goes reaches an object
// that is being destroyed.
struct FreeFormWindow {
    void operator()(HWND window) const
    {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
};

using UniqueMenu = UniqueUiHandle<HMENU, FreeMenu>;
using UniqueImageList = UniqueUiHandle<HIMAGELIST, FreeImageList>;
using UniqueBrush = UniqueUiHandle<HBRUSH, FreeGdiObject>;
using UniqueFont = UniqueUiHandle<HFONT, FreeGdiObject>;
using UniqueBitmap = UniqueUiHandle<HBITMAP, FreeGdiObject>;
using UniqueIcon = UniqueUiHandle<HICON, FreeIcon>;
using UniqueModule = UniqueUiHandle<HMODULE, FreeLibraryModule>;
using UniqueWindow = UniqueUiHandle<HWND, FreeWindow>;
using UniqueFormWindow = UniqueUiHandle<HWND, FreeFormWindow>;
struct FreeAcceleratorTable {
    void operator()(HACCEL table) const { DestroyAcceleratorTable(table); }
};
struct FreeDc {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

struct FreeGlobalMemory {
    void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};

// Movable memory the system hands over (the print dialog's printer settings).
using UniqueGlobalMemory = UniqueUiHandle<HGLOBAL, FreeGlobalMemory>;
using UniqueAccelerators = UniqueUiHandle<HACCEL, FreeAcceleratorTable>;
// A device context the program created (CreateDC, a printer's DC from the print dialog).
using UniqueDc = UniqueUiHandle<HDC, FreeDc>;

// A window's device context, borrowed with GetDC and given back when it goes.
class [[nodiscard]] WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc()
    {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a device context and puts the old one back when it goes.
class [[nodiscard]] SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject()
    {
        if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};
