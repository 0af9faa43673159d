// The General page: seventeen rows about the machine, in a fixed order, each
// asked afresh from its probes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/ListRow.h"

// Files the registry points a probe at that do not exist: the window tells the
// user of each (the probes show no box of their own).
using MissingFiles = std::vector<std::string>;

// One row of the page: its caption and how its text is found.
struct GeneralRowSource {
    const char* caption;
    std::function<std::string(MissingFiles& missing)> text;
    // It may show a message box, which only the calling (window's) thread may do.
    bool mayShowBox = false;
};

// The seventeen rows in page order.
const std::vector<GeneralRowSource>& GeneralRowSources();

// The page's rows (the text in the first sub-item), each handed to Add as soon
// as it is known, so the rows before an error stay; just before a row, Missing
// gets each missing file its probe found. An error from the socket layer
// (ESocketException) passes to the caller, as the fill's errors do.
void CollectGeneralInfo(const RowSink& add, const std::function<void(const std::string& file)>& missing = {});
[[nodiscard]] ListRows CollectGeneralInfo();

// "PATH\WINWORD.EXE [PRODUCT Ver VERSION]" of the Office program that App Paths
// names, or the empty text; a folder there without WINWORD.EXE adds that file to Missing.
std::string FindMsOfficePath(MissingFiles& missing);

// True when Windows is 64-bit: always for a 64-bit process, else as IsWow64 says.
bool WindowsIs64Bit();

// Total and available physical memory in bytes; both 0 when the system does not say.
struct PhysicalMemory {
    double total = 0;
    double available = 0;
};
PhysicalMemory ReadPhysicalMemory();

// The full path of the running program.
std::string ProgramFilePath();
