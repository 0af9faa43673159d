/*
 * One static table describes every inventory, and its position is indexed by InventoryId's value.
 * For that reason, InventoryOf checks that each entry's id matches its place. FillOrder picks the
 * entries with a nonzero fillStep and orders them. SortedByCaption orders rows as a sorted list
 * shows them. InventoryCollectors::Default copies each entry's collector into a per-id slot.
 */
#include "app/model/Inventories.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "inventory/AutoRun.h"
#include "inventory/Drives.h"
#include "inventory/InstalledPrograms.h"
#include "inventory/Printers.h"
#include "inventory/Processes.h"
#include "inventory/StartupFolder.h"
#include "sysinfo/GeneralInfo.h"

const std::vector<Inventory>& Inventories()
{
    using enum InventoryId;
    // The table is built once, on the first call. Entries must follow the enum's order, because
    // InventoryOf and InventoryCollectors::of index by the enum's value.
    static const std::vector<Inventory> table{
        {General, "General", {{"Description", 130}, {"Information", 600}}, false, 1, CollectGeneralInfo},
        {StartUp,
         "StartUp",
         {{"Program", 180}, {"Target", 150}, {"Arguments", 100}, {"Description", 150}},
         true,
         6,
         CollectStartupFolder},
        {AutoRun,
         "AutoRun",
         {{"Program Title", 150}, {"Command", 300}, {"Key Location", 300}},
         true,
         3,
         CollectAutoRun},
        {InstalledPrograms,
         "Installed Programs",
         {{"Program", 220}, {"Version", 180}, {"Uninstall", 180}, {"RegKey", 120}},
         true,
         2,
         CollectInstalledPrograms},
        {Processes,
         "Processes",
         {{"Program", 120}, {"Full Path", 250}, {"Owner", 100}, {"Description", 80}},
         false,
         0,
         CollectProcesses},
        {Printers, "Printers", {{"Printer Description", 300}, {"Remarks", 100}}, false, 5, CollectPrinters},
        {Drives,
         "Drives",
         {{"Drive", 80}, {"Drive Information", 200}, {"Serial", 100}, {"Size (Free Space)", 150}},
         false,
         4,
         CollectDrives},
    };
    return table;
}

const Inventory& InventoryOf(InventoryId id)
{
    // at throws for an id past the table's end. The id check catches an entry moved out of order.
    const Inventory& inventory = Inventories().at(static_cast<size_t>(id));
    if (inventory.id != id) throw std::logic_error("The inventory table is out of order");
    return inventory;
}

std::vector<InventoryId> FillOrder()
{
    std::vector<const Inventory*> filled;
    // fillStep 0 is left out; with this table, only Processes. The remaining steps give General 1,
    // InstalledPrograms 2, AutoRun 3, Drives 4, Printers 5, StartUp 6, and that is the returned
    // order.
    for (const Inventory& inventory : Inventories())
        if (inventory.fillStep > 0) filled.push_back(&inventory);
    // Stable, so entries with equal steps keep the table's order.
    std::stable_sort(filled.begin(), filled.end(),
                     [](const Inventory* a, const Inventory* b) { return a->fillStep < b->fillStep; });
    std::vector<InventoryId> order;
    for (const Inventory* inventory : filled) order.push_back(inventory->id);
    return order;
}

// The result is negative, zero or positive, as lstrcmpA gives it. Callers test its sign only.
int CompareCaptions(const std::string& a, const std::string& b) { return lstrcmpA(a.c_str(), b.c_str()); }

InventoryRows SortedByCaption(InventoryRows rows)
{
    // Stable, so rows with equal captions keep the order the collector gave them.
    std::stable_sort(rows.begin(), rows.end(), [](const InventoryRow& a, const InventoryRow& b) {
        return CompareCaptions(a.texts.caption, b.texts.caption) < 0;
    });
    return rows;
}

InventoryCollectors InventoryCollectors::Default()
{
    InventoryCollectors collectors;
    // Every slot is filled, since the table holds one entry per id.
    for (const Inventory& inventory : Inventories()) collectors.of(inventory.id) = inventory.collect;
    return collectors;
}
