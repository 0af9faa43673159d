// The General page: one row per fact about the machine.
#include "app/pages/GeneralPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "sysinfo/GeneralInfo.h"
#include "tools/ui/MessageDlg.h"

std::string GetMsOfficePath()
{
    Notices notices;
    std::string text = FindMsOfficePath(notices);
    for (const std::string& notice : notices) MessageDlg(notice, MsgType::Error, MsgButtons::Ok);
    return text;
}

const PageEntry& GeneralPage::Entry()
{
    static const PageEntry entry{
        .inventory = InventoryId::General,
        .icon = IDI_TAB_GENERAL,
        .listId = ctl::ListView_WinInfo,
        .listTop = 0,
        // Its order is its meaning.
        .headerSort = false,
        .create = MakePage<GeneralPage>,
    };
    return entry;
}
