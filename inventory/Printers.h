// The printers the machine knows, with the default one marked.
#pragma once

#include <string>
#include <vector>

#include "tools/ListRow.h"

// The names of the local printers and printer connections, in the system's order.
std::vector<std::string> PrinterNames();

// The default printer's name, or the empty text when there is none.
std::string DefaultPrinterName();

// The Printers page: one row per printer, "Default" beside the default one.
// Read afresh on every call, so a Refresh shows printers added since.
[[nodiscard]] ListRows CollectPrinters();
