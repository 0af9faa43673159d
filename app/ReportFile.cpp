// The report: "Save Result to File...", WriteReport and the sections it writes.
#include "app/ReportFile.h"

#include <windows.h>
#include <commdlg.h>

#include "app/Application.h"
#include "app/MsWinInfo.h"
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

std::vector<ReportSection> CollectReportSections(const Collectors& collectors)
{
    const auto run = [](const std::function<ListRows()>& collect) { return collect ? collect() : ListRows{}; };
    // Collected in the order of a fill, then "Show Programs"; written in report order.
    ListRows general = run(collectors.general);
    ListRows installed = SortedByCaption(run(collectors.installedPrograms));
    ListRows autoRun = SortedByCaption(run(collectors.autoRun));
    ListRows drives = run(collectors.drives);
    ListRows printers = run(collectors.printers);
    ListRows startup = SortedByCaption(run(collectors.startup));
    ListRows processes = run(collectors.processes);
    ListRows* inReportOrder[] = {&general, &startup, &autoRun, &installed, &processes, &printers, &drives};
    std::vector<ReportSection> sections;
    for (size_t i = 0; i < kReportSectionCaptions.size(); ++i)
        sections.push_back(ReportSection{kReportSectionCaptions[i], std::move(*inReportOrder[i])});
    return sections;
}

std::vector<ReportSection> TfMsWinInfo::reportSections() const
{
    const ListPage* inReportOrder[] = {&ListView_WinInfo,           &ListView_WindowsSTARTUP, &ListView_AutoRun,
                                       &ListView_InstalledPrograms, &ListView_RunningProcess, &ListView_PrinterInfo,
                                       &ListView_DriveInfo};
    std::vector<ReportSection> sections;
    for (size_t i = 0; i < kReportSectionCaptions.size(); ++i)
        sections.push_back(ReportSection{kReportSectionCaptions[i], inReportOrder[i]->rows()});
    return sections;
}

void TfMsWinInfo::WriteReport(const std::string& fileName)
{
    {
        BusyCursor busy;
        const int length = GetWindowTextLengthA(window_);
        std::string caption(static_cast<size_t>(length) + 1, '\0');
        caption.resize(static_cast<size_t>(GetWindowTextA(window_, caption.data(), length + 1)));
        SaveReportFile(fileName, BuildReportText(caption, fileName, LocalDateTime(), reportSections()));
    }
    if (MessageDlg(fileName + " successfully saved !\r\nDo you wish to VIEW file ?", MsgType::Confirmation,
                   MsgButtons::YesNo) == IDYES &&
        viewTextFile_)
        viewTextFile_(fileName);
}

void TfMsWinInfo::SavetoFile1Click()
{
    // Room for any path the dialog may give back.
    std::string name(32768, '\0');
    const std::string initial = "C:\\WinInfo.TXT";
    name.replace(0, initial.size(), initial);
    static const char kFilter[] = "Text File (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window_;
    dialog.lpstrFilter = kFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameA(&dialog)) return;
    name.resize(name.find('\0'));
    WriteReport(name);
}
