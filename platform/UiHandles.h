// Owners of the user-interface objects the program creates: each frees its
// object once, in its destructor, also when the constructor of the object that
// holds it throws half way. Non-copyable, movable; an empty owner frees nothing.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <utility>

template <typename Handle, typename Free>
class UniqueUiHandle {
public:
    UniqueUiHandle() = default;
    explicit UniqueUiHandle(Handle handle) : handle_(handle) {}
    UniqueUiHandle(const UniqueUiHandle&) = delete;
    UniqueUiHandle& operator=(const UniqueUiHandle&) = delete;
    UniqueUiHandle(UniqueUiHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueUiHandle& operator=(UniqueUiHandle&& other) noexcept
    {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    ~UniqueUiHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    void reset(Handle handle = nullptr)
    {
        if (handle_) Free{}(handle_);
        handle_ = handle;
    }
    // Hands the object to a new owner (the system, another window) without freeing it.
    [[nodiscard]] Handle release() { return std::exchange(handle_, nullptr); }

private:
    Handle handle_ = nullptr;
};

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

using UniqueMenu = UniqueUiHandle<HMENU, FreeMenu>;
using UniqueImageList = UniqueUiHandle<HIMAGELIST, FreeImageList>;
using UniqueBrush = UniqueUiHandle<HBRUSH, FreeGdiObject>;
using UniqueFont = UniqueUiHandle<HFONT, FreeGdiObject>;
using UniqueIcon = UniqueUiHandle<HICON, FreeIcon>;
using UniqueModule = UniqueUiHandle<HMODULE, FreeLibraryModule>;
using UniqueWindow = UniqueUiHandle<HWND, FreeWindow>;
