/*
 * Holds the pages in tab order and finds entries in that table. A page is found by the inventory
 * it shows, or by the entry's address to get its tab index. Both lookups are linear and throw
 * logic_error when nothing matches.
 */
#include "app/pages/PageTable.h"

#include <algorithm>
#include <stdexcept>

#include "app/pages/AutoRunPage.h"
#include "app/pages/DrivesPage.h"
#include "app/pages/GeneralPage.h"
#include "app/pages/InstalledProgramsPage.h"
#include "app/pages/PrintersPage.h"
#include "app/pages/ProcessesPage.h"
#include "app/pages/StartUpPage.h"
#include "app/pages/TcpPortPage.h"
#include "app/pages/ToolsPage.h"

const std::vector<const PageEntry*>& PageTable()
{
    // Built on the first call. Each Entry() returns its own static, so these addresses stay the
    // same for the whole run.
    static const std::vector<const PageEntry*> table{
        &GeneralPage::Entry(),   &StartUpPage::Entry(),           &AutoRunPage::Entry(),
        &ProcessesPage::Entry(), &InstalledProgramsPage::Entry(), &DrivesPage::Entry(),
        &PrintersPage::Entry(),  &TcpPortPage::Entry(),           &ToolsPage::Entry(),
    };
    return table;
}

const PageEntry& PageOf(InventoryId id)
{
    for (const PageEntry* entry : PageTable())
        if (entry->inventory == id) return *entry;
    throw std::logic_error("An inventory without a page");
}

size_t PageIndexOf(const PageEntry& entry)
{
    const auto& table = PageTable();
    // Compares addresses, not contents, so only the static entry itself is found and a copy of it
    // is not.
    const auto found = std::find(table.begin(), table.end(), &entry);
    if (found == table.end()) throw std::logic_error("A page missing from the page table");
    return static_cast<size_t>(found - table.begin());
}
