// A shell item identifier list, freed with the shell's allocator.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <shtypes.h>

#include <memory>

struct ItemIdListFree {
    void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};
using ItemIdList = std::unique_ptr<ITEMIDLIST, ItemIdListFree>;
