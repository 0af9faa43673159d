// The Printers page: the printers the machine knows, the default one marked.
#include "app/pages/PrintersPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "inventory/Printers.h"

const PageEntry& PrintersPage::Entry()
{
    static const PageEntry entry{
        .caption = "Printers",
        .icon = IDI_TAB_PRINTERS,
        .panelLines = {"The following displays all Installed Printer."},
        .listId = ctl::ListView_PrinterInfo,
        .columns = {{"Printer Description", 300}, {"Remarks", 100}},
        .fillStep = 5,
        .collector = RowsCollector(CollectPrinters),
        .create = MakePage<PrintersPage>,
    };
    return entry;
}
