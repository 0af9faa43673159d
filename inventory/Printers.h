// The printers the machine knows, with the default one marked.
#pragma once

#include <string>
#include <vector>

#include "tools/ListRow.h"

// The names of the local printers and printer connections, in the system's order.
std::vector<std::string> PrinterNames();

// The default printer's name, or the empty text when there is none.
std::string DefaultPrinterName();

struct PrinterRecord {
    std::string name{};
    bool isDefault = false;
};

// One record per printer in the system's order, the default one marked. Read
// afresh on every call, so a Refresh shows printers added since.
[[nodiscard]] std::vector<PrinterRecord> ReadPrinters();

// The page's row: the name, "Default" beside the default one.
[[nodiscard]] InventoryRow PrinterRow(const PrinterRecord& printer);

// The page's collector: a row per printer.
void CollectPrinters(const RowSink& add);
