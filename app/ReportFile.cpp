// The report: "Save Result to File...", WriteReport and the sections it writes.
#include "app/ReportFile.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/Application.h"
#include "app/MsWinInfo.h"
#include "notepad/Qnotepad.h"
#include "platform/ComPtr.h"
#include "platform/FileDialog.h"
#include "platform/Gui.h"
#include "platform/ParallelFor.h"
#include "platform/ReplacingFile.h"
#include "tools/MessageDlg.h"
#include "tools/Utils.h"

CivilDateTime LocalDateTime()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return CivilDateTime{{now.wYear, now.wMonth, now.wDay}, now.wHour, now.wMinute, now.wSecond};
}

void SaveReportFile(const std::string& fileName, std::string_view text)
{
    ReplacingFile file(fileName);
    if (!file.opened() || !file.write(text) || !file.commit()) throw AppError("Cannot create file " + fileName);
}

namespace {

// The page whose tab has this caption.
size_t pageIndexByCaption(const char* caption)
{
    for (size_t i = 0; i < PageTable().size(); ++i)
        if (std::string(PageTable()[i]->caption) == caption) return i;
    throw AppError(std::string("No page ") + caption);
}

} // namespace

std::vector<ReportSection> CollectReportSections(const Collectors& collectors)
{
    std::vector<ReportSection> sections;
    std::vector<size_t> pages;
    for (const char* caption : kReportSectionCaptions) {
        sections.push_back(ReportSection{caption, {}});
        pages.push_back(pageIndexByCaption(caption));
    }
    // Collected in the order of a fill, then the pages that fill themselves
    // ("Show Programs"); written in report order.
    std::vector<size_t> order(sections.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto step = [&pages](size_t section) {
        const int fillStep = PageTable()[pages[section]]->fillStep;
        return fillStep > 0 ? fillStep : std::numeric_limits<int>::max();
    };
    std::stable_sort(order.begin(), order.end(), [&step](size_t a, size_t b) { return step(a) < step(b); });
    // No window waits for these rows, and the collectors share nothing: they run
    // side by side, each thread in its own COM apartment (shell links, WMI).
    std::vector<ListRows> collected(order.size());
    ParallelInOrder<ComApartment>(
        order.size(), WorkThreads(),
        [&](size_t k) {
            const Collector& collect = collectors.at(pages[order[k]]);
            if (collect) collected[k] = CollectRows(collect);
        },
        [&](size_t k) {
            const size_t section = order[k];
            sections[section].rows = PageTable()[pages[section]]->sorted ? SortedByCaption(std::move(collected[k]))
                                                                         : std::move(collected[k]);
        });
    return sections;
}

std::vector<ReportSection> TfMsWinInfo::reportSections() const
{
    std::vector<ReportSection> sections;
    for (const char* caption : kReportSectionCaptions)
        sections.push_back(ReportSection{caption, pages_[pageIndexByCaption(caption)]->list().rows()});
    return sections;
}

void TfMsWinInfo::WriteReport(const std::string& fileName)
{
    {
        BusyCursor busy;
        SaveReportFile(fileName, BuildReportText(WindowText(handle()), fileName, LocalDateTime(), reportSections()));
    }
    if (MessageDlg(fileName + " successfully saved !\r\nDo you wish to VIEW file ?", MsgType::Confirmation,
                   MsgButtons::YesNo) != IDYES)
        return;
    if (viewTextFile_)
        viewTextFile_(fileName);
    else
        I_ViewTextFile(fileName, {});
}

void TfMsWinInfo::SavetoFile1Click()
{
    const std::optional<std::string> name = ChooseFileToSave({
        .owner = handle(),
        .filter = "Text File (*.txt)|*.txt|All Files (*.*)|*.*",
        .name = "C:\\WinInfo.TXT",
        .flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR,
    });
    if (name) WriteReport(*name);
}
