/*
 * Collects every inventory's rows again for a report, and writes report text to disk.
 * CollectReportSections first builds one empty section per inventory, in table order. It then runs
 * the collectors side by side in the order of their fill step. A second callback moves each result
 * and its errors into the section at that inventory's table position. SaveReportFile writes
 * through a ReplacingFile and turns any failure into an AppError.
 */
#include "app/model/ReportSections.h"

#include <windows.h>

#include <algorithm>
#include <limits>

#include "platform/ComPtr.h"
#include "platform/ParallelFor.h"
#include "platform/ReplacingFile.h"
#include "platform/SystemError.h"
#include "tools/AppError.h"

CivilDateTime LocalDateTime()
{
    // Zero-initialised so that every field has a value before GetLocalTime fills it in.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Only whole seconds are kept; the milliseconds and the weekday of SYSTEMTIME are dropped.
    return CivilDateTime{{now.wYear, now.wMonth, now.wDay}, now.wHour, now.wMinute, now.wSecond};
}

ReportSection SectionOf(const Inventory& inventory, InventoryRows rows)
{
    // The caption comes from the inventory and the rows are moved in. The column list starts empty
    // and is filled below.
    ReportSection section{inventory.caption, {}, std::move(rows)};
    // Only the caption of each column is copied; its width and other settings stay in the table.
    for (const ListColumn& column : inventory.columns) section.columns.emplace_back(column.caption);
    return section;
}

void CollectReportSections(const InventoryCollectors& collectors, CollectedReport& report)
{
    const std::vector<Inventory>& table = Inventories();
    // Collected in the order of a fill, then those filled on their own ("Show
    // Programs"); written in report order.
    std::vector<size_t> order(table.size());
    // An identity permutation of table indices, which is then reordered by fill step.
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A fill step of 0 or less maps to the largest int, so those inventories come after every one
    // with a step. For example, steps {2, 0, 1} give the order {2, 0, 1}.
    const auto step = [&table](size_t i) {
        return table[i].fillStep > 0 ? table[i].fillStep : std::numeric_limits<int>::max();
    };
    // A stable sort keeps table order among equal steps, which includes all the inventories
    // without a step.
    std::stable_sort(order.begin(), order.end(), [&step](size_t a, size_t b) { return step(a) < step(b); });

    // Clears the sections and errors of any earlier call, so the report holds only this run.
    report = CollectedReport{};
    // Adds one section per inventory so that the merge step below can address a section by its
    // table index.
    for (const Inventory& inventory : table) report.sections.push_back(SectionOf(inventory, {}));
    // No window waits for these rows, and the collectors share nothing: they run
    // side by side on threads in the multithreaded COM apartment (shell links, WMI).
    std::vector<InventoryRows> collected(order.size());
    // There is one slot per run index k, so each thread writes to its own element of collected and
    // errors without locking.
    std::vector<Notices> errors(order.size());
    ParallelInOrder<WorkerComApartment>(
        order.size(), WorkThreads(),
        [&](size_t k) {
            const Collector& collect = collectors.of(table[order[k]].id);
            // An inventory with no collector leaves its slot empty, and its section keeps no rows.
            if (collect) collected[k] = CollectInventoryRows(collect, &errors[k]);
        },
        [&](size_t k) {
            const Inventory& inventory = table[order[k]];
            // order[k] maps the run index back to the table position, so the sections stay in
            // report order whatever the fill order is.
            report.sections[order[k]].rows =
                inventory.sorted ? SortedByCaption(std::move(collected[k])) : std::move(collected[k]);
            for (std::string& error : errors[k]) report.errors.push_back(std::move(error));
        });
}

void SaveReportFile(const std::string& fileName, std::string_view text, SaveFailureText failure)
{
    ReplacingFile file(fileName);
    // Short-circuits: write runs only on an opened file, and commit, which replaces the target,
    // runs only after a full write.
    if (file.opened() && file.write(text) && file.commit()) return;
    // The system's message is looked up only for WithReason, using the error the file recorded.
    const std::string reason = failure == SaveFailureText::WithReason ? SystemMessageText(file.error()) : std::string();
    // For example, "Cannot create file r.txt" with FileName; with WithReason, ": " and the reason
    // are added. The colon is left out when the reason text is empty.
    throw AppError("Cannot create file " + fileName + (reason.empty() ? std::string() : ": " + reason));
}
