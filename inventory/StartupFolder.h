// The entries of the current user's Startup folder with what their shortcuts
// point to, read through the shell's link object.
#pragma once

#include <string>
#include <vector>

#include "tools/ListRow.h"

struct ShortcutInfo {
    std::string target;
    std::string arguments;
    std::string iconLocation;
    std::string description;
    std::string workingFolder;
};

// Reads a shortcut file. The steps run in a fixed order (load, resolve, working
// folder, target, icon, description, arguments); the first that fails leaves
// the rest empty, so a file that is no shortcut gives nothing at all.
ShortcutInfo ReadShortcutInfo(const std::string& fileName);
// The same for a file named in UTF-16.
ShortcutInfo ReadShortcutInfo(const std::wstring& fileName);

// A file of the Startup folder with what its shortcut points to.
struct StartupEntry {
    std::string name{}; // the file's name (ANSI code page)
    std::string path{}; // the file's full path
    ShortcutInfo shortcut{};
};

// One record per file of Folder, in the order the search gives. Each file is
// read by its own (UTF-16) name, so one whose name the ANSI code page cannot
// write is listed with what it points to. Folders and names beginning with "."
// are left out; every other file is listed, hidden and system files too.
[[nodiscard]] std::vector<StartupEntry> ReadShortcutFolder(const std::string& folder);

// The page's row: file name, target, arguments, description.
[[nodiscard]] InventoryRow StartupRow(const StartupEntry& entry);

// The page's collector: the Startup folder's files.
void CollectStartupFolder(const RowSink& add);
