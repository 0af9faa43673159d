// The running processes with the path and version texts of their executables,
// ending a process by its executable name, and the shell's properties sheet.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ListRow.h"
#include "inventory/ProcessMatch.h"

// The processes of one snapshot, in its order.
std::vector<ProcessEntry> RunningProcesses();

// A running process with its executable's path and version texts.
struct RunningProcess {
    uint32_t id = 0;
    std::string exeName{};
    std::string path{};        // from FindProcessModulePath: "-" when none
    std::string companyName{}; // from the "040904E4" table of the executable's version resource
    std::string description{}; // FileDescription, from the same table
};

// One record per process, in snapshot order; each executable's version
// resource read once.
[[nodiscard]] std::vector<RunningProcess> ReadRunningProcesses();

// The page's row: executable name; full path; CompanyName; FileDescription.
[[nodiscard]] InventoryRow ProcessRow(const RunningProcess& process);

// The page's collector: a row per process.
void CollectProcesses(const RowSink& add);

// The full path of the first module of the process whose path contains
// ExeName (compared in upper case), or "-" when its modules cannot be listed.
std::string FindProcessModulePath(const std::string& exeName, DWORD processId);

// Ends every running instance of the executable Name (exit code 0). True when
// at least one was found and all of them could be ended.
[[nodiscard]] bool I_TerminateProcessByName(const std::string& name);

// Asks the shell for the properties sheet of FileName; true when it accepted.
// Shows nothing itself, also when the shell refuses.
bool I_ShowFileProperties(HWND ownerWindow, const std::string& fileName);
