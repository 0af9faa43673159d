// A list page on a hidden popup window, so a benchmark can time a whole fill
// (collect and add the rows) without showing anything.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "app/RowList.h"
#include "platform/UiHandles.h"

class HiddenList {
public:
    HiddenList(const std::vector<ListColumn>& columns, bool sorted)
    {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        window_.reset(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 400, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr));
        list_.create(window_.get(), 1, RECT{0, 0, 800, 400}, columns, sorted,
                     static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    }
    HiddenList(const HiddenList&) = delete;
    HiddenList& operator=(const HiddenList&) = delete;

    RowList& list() { return list_; }

private:
    RowList list_;
    // Last, so that the window goes before the list that lives in it.
    UniqueWindow window_;
};
