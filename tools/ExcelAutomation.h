// The spreadsheet program's version, read through automation for "Excel Info".
#pragma once

#include <string>

// What the spreadsheet program said about a workbook.
struct ExcelVersionResult {
    bool ok = false;
    std::string version;
    std::string errorClass; // on failure: the kind of error and its message
    std::string errorMessage;
};

// Opens File in the spreadsheet program through automation ("Excel.Application")
// and reads the program's version. A program it started is always asked to quit,
// also when opening the workbook failed, so no invisible instance stays behind.
[[nodiscard]] ExcelVersionResult ReadExcelVersion(const std::string& file);
