// The General page: one row per fact about the machine.
#include "app/pages/GeneralPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "sysinfo/GeneralInfo.h"
#include "tools/MessageDlg.h"
#include "tools/Utils.h"

namespace {

void showMissingFile(const std::string& file) { MessageDlg(FileMissingText(file), MsgType::Error, MsgButtons::Ok); }

} // namespace

std::string GetMsOfficePath()
{
    MissingFiles missing;
    std::string text = FindMsOfficePath(missing);
    for (const std::string& file : missing) showMissingFile(file);
    return text;
}

const PageEntry& GeneralPage::Entry()
{
    static const PageEntry entry{
        .caption = "General",
        .icon = IDI_TAB_GENERAL,
        .listId = ctl::ListView_WinInfo,
        .listTop = 0,
        .columns = {{"Description", 130}, {"Information", 600}},
        // Its order is its meaning.
        .headerSort = false,
        .fillStep = 1,
        .collector = [](const RowSink& add) { CollectGeneralInfo(add, showMissingFile); },
        .create = MakePage<GeneralPage>,
    };
    return entry;
}
