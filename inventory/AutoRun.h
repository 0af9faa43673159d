// The programs the registry starts with Windows (the Run and RunServices keys
// of the machine, the current user and the default profile), and removing one.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/RegKey.h"
#include "tools/ListRow.h"

// One value of a Run or RunServices key, with the key it is in.
struct AutoRunEntry {
    std::string name{};      // the value's name (ANSI code page)
    std::wstring wideName{}; // the value's name as the registry holds it
    std::string command{};   // its data as stored, by the registry contract
    HKEY root = HKEY_LOCAL_MACHINE;
    std::string rootNumber{}; // "1" machine, "2" current user, "3" users
    std::string keyPath{};    // the key without its root, as the registry editor shows it
    RegistryView view = RegistryView::Default;
};

// One record per listed value, source by source in the fixed order (the
// machine's keys in each view it has, 64-bit first), values in enumeration order. Values with blank data are left out, except under the
// default profile. Keys that cannot be opened with full access give none; a
// value that is not text reads by the registry contract (numbers as decimal
// text, anything else empty). A value whose name the ANSI code page cannot
// write is read all the same (its name shows "?" for what it lacks).
[[nodiscard]] std::vector<AutoRunEntry> ReadAutoRunEntries();

// The page's row: value name; data; key path without root; root number.
[[nodiscard]] InventoryRow AutoRunRow(const AutoRunEntry& entry);

// The page's collector: a row per entry.
void CollectAutoRun(const RowSink& add);

enum class AutoRunRemoval { Removed, KeyNotOpened, Failed };

// Deletes the entry's value from its own key, in its own view. Only the listed
// keys are reached; any other location counts as not opened.
[[nodiscard]] AutoRunRemoval RemoveAutoRunValue(const AutoRunEntry& entry);
