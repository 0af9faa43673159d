// The Printers page: the printers the machine knows, the default one marked.
#include "app/pages/PrintersPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "inventory/Printers.h"

const PageEntry& PrintersPage::Entry()
{
    static const PageEntry entry{
        .inventory = InventoryId::Printers,
        .icon = IDI_TAB_PRINTERS,
        .panelLines = {"The following displays all Installed Printer."},
        .listId = ctl::ListView_PrinterInfo,
        .create = MakePage<PrintersPage>,
    };
    return entry;
}
