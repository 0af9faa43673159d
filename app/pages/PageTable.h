// The pages of the main window, in tab order: the one table the window is
// built from. A new page is a file of its own (see Page.h) and one line here.
#pragma once

#include <cstddef>
#include <vector>

#include "app/pages/Page.h"

const std::vector<const PageEntry*>& PageTable();

// The page that shows an inventory.
const PageEntry& PageOf(InventoryId id);

// The tab index of a page.
size_t PageIndexOf(const PageEntry& entry);
template <typename PageT>
size_t PageIndex()
{
    return PageIndexOf(PageT::Entry());
}
