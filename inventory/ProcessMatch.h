// Which processes an action on a process row reaches, and what the action
// then reports. Pure code: no Windows headers, so it is tested natively.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The file name of an executable entry: the text after its last backslash
// (some systems report whole paths in their process lists).
std::string_view ExecutableFileName(std::string_view entry);

// True when the entry names the same executable file as Name, without regard
// to case: "note.exe" matches "NOTE.EXE" and "C:\Apps\note.exe", never "keynote.exe".
bool SameExecutable(std::string_view entry, std::string_view name);

struct ProcessEntry {
    uint32_t id = 0;
    std::string exeFile;
};

// Ends every process whose executable is Name through End (which reports
// success). True only when at least one matched and every matching one ended:
// a failure is never hidden by a success before or after it.
bool EndEveryInstance(const std::vector<ProcessEntry>& processes, std::string_view name,
                      const std::function<bool(uint32_t processId)>& end);
