// The inventories the window shows and both reports write: one table of their
// captions, columns, order and collectors, read by the page table, the fill,
// the text report and the JSON report alike.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/ListRow.h"

// In the order the reports write them (not the tab order).
enum class InventoryId { General, StartUp, AutoRun, InstalledPrograms, Processes, Printers, Drives };

struct Inventory {
    InventoryId id;
    const char* caption;             // the tab's and the report section's caption
    std::vector<ListColumn> columns; // the list's columns, the JSON rows' keys
    bool sorted = false;             // rows by caption, or in the order the collector gives them
    int fillStep = 0;                // place in a fill (1 runs first); 0: filled on its own ("Show Programs")
    Collector collect;
};

// Every inventory, in report order.
const std::vector<Inventory>& Inventories();
const Inventory& InventoryOf(InventoryId id);

// The inventories a fill collects, in the order it collects them.
std::vector<InventoryId> FillOrder();

// Sorted lists order their rows by caption like lstrcmp: linguistic and
// case-sensitive. Sorting by a column compares its texts the same way.
int CompareCaptions(const std::string& a, const std::string& b);
// The rows in the order a sorted list shows them (equal captions keep their order).
InventoryRows SortedByCaption(InventoryRows rows);

// A collector per inventory: the table's own, or ones a test gives.
class InventoryCollectors {
public:
    // None at all: every list stays as it is.
    InventoryCollectors() : byInventory_(Inventories().size()) {}
    // Each inventory's own, from the table.
    static InventoryCollectors Default();

    Collector& of(InventoryId id) { return byInventory_.at(static_cast<size_t>(id)); }
    const Collector& of(InventoryId id) const { return byInventory_.at(static_cast<size_t>(id)); }

private:
    std::vector<Collector> byInventory_;
};
