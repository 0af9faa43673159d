// The report: "Save Result to File...", WriteReport and the sections it writes.
// The report of the lists as they stand: "Save Result to File...", WriteReport.
#include <windows.h>

#include <optional>

#include "app/MsWinInfo.h"
#include "app/model/ReportSections.h"
#include "notepad/Qnotepad.h"
#include "platform/FileDialog.h"
#include "platform/Gui.h"
#include "tools/ui/MessageDlg.h"

std::vector<ReportSection> TfMsWinInfo::reportSections() const
{
    std::vector<ReportSection> sections;
    for (const Inventory& inventory : Inventories())
        sections.push_back(SectionOf(inventory, pages_.at(PageIndexOf(PageOf(inventory.id)))->list().inventoryRows()));
    return sections;
}

void TfMsWinInfo::WriteReport(const std::string& fileName)
{
    {
        BusyCursor busy;
        SaveReportFile(fileName, BuildReportText(WindowText(handle()), fileName, LocalDateTime(), reportSections()),
                       SaveFailureText::FileName);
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
