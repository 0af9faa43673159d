// The General page: seventeen rows about the machine, in a fixed order, each
// asked afresh from its probes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/ListRow.h"

// One row of the page: its caption and how its text is found.
struct GeneralRowSource {
    const char* caption;
    std::function<std::string()> text;
    // It may show a message box, which only the calling (window's) thread may do.
    bool mayShowBox = false;
};

// The seventeen rows in page order.
const std::vector<GeneralRowSource>& GeneralRowSources();

// The page's rows (the text in the first sub-item), each handed to Add as soon
// as it is known, so the rows before an error stay. An error from the socket
// layer (ESocketException) passes to the caller, as the fill's errors do.
void CollectGeneralInfo(const RowSink& add);
[[nodiscard]] ListRows CollectGeneralInfo();

// "PATH\WINWORD.EXE [PRODUCT Ver VERSION]" of the Office program that App Paths
// names, or the empty text; shows the missing-file box when its folder has no
// WINWORD.EXE.
std::string GetMsOfficePath();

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
