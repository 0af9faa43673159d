// The entries of the current user's Startup folder with what their shortcuts
// point to, read through the shell's link object.
#pragma once

#include <string>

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

// One row per file of Folder, in the order the search gives: file name,
// target, arguments, description. Each file is read by its own (UTF-16) name, so
// one whose name the ANSI code page cannot write is listed with what it points to. Folders and names beginning with "." are
// left out; every other file is listed, hidden and system files too.
[[nodiscard]] ListRows CollectShortcutFolder(const std::string& folder);

// The same for the Startup folder.
[[nodiscard]] ListRows CollectStartupFolder();

// The path of the Startup folder entry Name, the folder looked up afresh.
std::string StartupFilePath(const std::string& name);
