// The report's lists collected afresh, and writing a report file, for the
// window and for "/report".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/model/Inventories.h"
#include "app/model/ReportText.h"
#include "tools/Regional.h"

// The local date and time now.
CivilDateTime LocalDateTime();

// The section of Inventory with Rows, its columns from the table.
ReportSection SectionOf(const Inventory& inventory, InventoryRows rows);

// What a report collects: every inventory in report order, and the errors the
// collectors met (what the window would show in its error boxes), in fill order.
struct CollectedReport {
    std::vector<ReportSection> sections;
    Notices errors;
};

// The rows of every inventory collected afresh into Report, as a fill and "Show
// Programs" would, the sorted lists sorted as the window shows them. When a
// collector fails, its error passes on and Report keeps what came before it.
void CollectReportSections(const InventoryCollectors& collectors, CollectedReport& report);

// What a failed save says: the window's box names the file; a run from a
// script (a scheduled task writing to a share) also gives the system's reason,
// so that "access denied" and "path not found" can be told apart.
enum class SaveFailureText { FileName, WithReason };
// Writes Text to FileName, replacing an existing file only once all of it is
// written. Throws AppError("Cannot create file " + FileName, with ": " and the
// system's reason when asked) when it cannot.
void SaveReportFile(const std::string& fileName, std::string_view text,
                    SaveFailureText failure = SaveFailureText::WithReason);
