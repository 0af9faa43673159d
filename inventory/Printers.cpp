/*
 * Reads the printers for the Printers page. PrinterNames enumerates local printers and connections
 * at info level 4. DefaultPrinterName asks the newer default-printer call and falls back to the
 * profile's device entry. ReadPrinters pairs the two and marks the name equal to the default, and
 * each row shows only the name and that mark.
 */
#include "inventory/Printers.h"

#include <windows.h>
#include <winspool.h>

#include "inventory/DriveTexts.h"

std::vector<std::string> PrinterNames()
{
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    std::vector<BYTE> buffer;
    DWORD needed = 0, count = 0;
    // Sized from the system's answer; a printer added in between asks once more.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (EnumPrintersA(flags, nullptr, 4, buffer.empty() ? nullptr : buffer.data(),
                          static_cast<DWORD>(buffer.size()), &needed, &count)) {
            std::vector<std::string> names;
            // Level 4 places the PRINTER_INFO_4A records at the start of the buffer, with their
            // name strings stored after them in the same buffer.
            const auto* printers = reinterpret_cast<const PRINTER_INFO_4A*>(buffer.data());
            for (DWORD i = 0; i < count; ++i)
                if (printers[i].pPrinterName) names.emplace_back(printers[i].pPrinterName);
            return names;
        }
        // Any other error, or a needed size that did not grow, ends the attempts with an empty
        // list.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size()) break;
        buffer.assign(needed, 0);
    }
    return {};
}

std::string DefaultPrinterName()
{
    DWORD size = 0;
    // This first call only reports the size in characters; one extra character is allocated beside
    // it.
    GetDefaultPrinterA(nullptr, &size);
    if (size > 0) {
        std::vector<char> name(size + 1);
        if (GetDefaultPrinterA(name.data(), &size)) return name.data();
    }
    // Older systems keep it as "name,driver,port" in the profile.
    std::vector<char> device(1024);
    for (;;) {
        const DWORD length =
            GetProfileStringA("windows", "device", "", device.data(), static_cast<DWORD>(device.size()));
        // A length within two of the buffer may be a cut-off text, so the buffer grows fourfold
        // from 1024 characters; a miss at 1,048,576 gives up with no name.
        if (length + 2 < device.size()) break;
        if (device.size() >= 1 << 20) return {};
        device.resize(device.size() * 4);
    }
    const std::string entry = device.data();
    // Everything before the first comma is the name; an entry without a comma is returned whole,
    // and an empty one gives the empty text.
    return entry.substr(0, entry.find(','));
}

std::vector<PrinterRecord> ReadPrinters()
{
    const std::vector<std::string> names = PrinterNames();
    std::vector<PrinterRecord> printers;
    // With no printers there is no default to ask about.
    if (names.empty()) return printers;
    const std::string defaultPrinter = DefaultPrinterName();
    for (const std::string& name : names)
        printers.push_back(PrinterRecord{name, IsDefaultPrinter(name, defaultPrinter)});
    return printers;
}

InventoryRow PrinterRow(const PrinterRecord& printer)
{
    return InventoryRow(ListRow{printer.name, printer.isDefault ? "Default" : "", "", ""}, {}, printer);
}

void CollectPrinters(const RowSink& add)
{
    for (const PrinterRecord& printer : ReadPrinters()) add(PrinterRow(printer));
}
