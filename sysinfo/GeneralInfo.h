// The General page: seventeen rows about the machine, in a fixed order, each
// asked afresh from its probes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/ListRow.h"

// The rows of the page, in page order.
enum class GeneralRow {
    Cpu,
    MotherBoard,
    Memory,
    HardDiskBrand,
    HardDiskId,
    OsNameVersion,
    ComputerName,
    UserName,
    MacAddress,
    Ip,
    NtfsShortFileName,
    MsOfficePath,
    RdpPort,
    LocalAppData,
    CommonAppData,
    TempPath,
    UpTime,
};

// One row of the page: its caption and how its text is found. A probe that
// meets an error the user is to see adds the box's text to Notices.
struct GeneralRowSource {
    GeneralRow row;
    const char* caption;
    std::function<std::string(Notices& notices)> text;
};

// The seventeen rows in page order.
const std::vector<GeneralRowSource>& GeneralRowSources();

// One fact of the page as it was found.
struct GeneralFact {
    GeneralRow row;
    std::string caption;
    std::string text;
};

// The page's row: the caption and the text (in the first sub-item).
[[nodiscard]] InventoryRow GeneralFactRow(const GeneralFact& fact);

// The page's collector: each row handed to Add as soon as it and those before
// it are known, so the rows before an error stay; the notices of a row's probes
// just before the row. An error from the socket layer (ESocketException)
// passes to the caller, as the fill's errors do.
void CollectGeneralInfo(const RowSink& add);

// "PATH\WINWORD.EXE [PRODUCT Ver VERSION]" of the Office program that App Paths
// names, or the empty text; a folder there without WINWORD.EXE adds the text
// of the missing-file box (FileMissingText) to Notices.
std::string FindMsOfficePath(Notices& notices);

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
