// The AutoRun page: the programs the registry starts with Windows.
#include "app/pages/AutoRunPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "inventory/AutoRun.h"
#include "tools/ui/MessageDlg.h"

const PageEntry& AutoRunPage::Entry()
{
    // The entry is built once, on the first call. Its address is what the page table holds and
    // what PageIndexOf compares. A double-click gives the same command as the menu's "Uninstall
    // Program".
    static const PageEntry entry{
        .inventory = InventoryId::AutoRun,
        .icon = IDI_TAB_AUTORUN,
        .panelLines = {"AUTO-RUN are programs automatically executed everytime Windows starts up.",
                       "Mouse Right Click for Options"},
        .listId = ctl::ListView_AutoRun,
        .menu = {{"Uninstall Program", ctl::AutoRunUninstallProgram}},
        .doubleClickCommand = ctl::AutoRunUninstallProgram,
        .create = MakePage<AutoRunPage>,
    };
    return entry;
}

bool AutoRunPage::onCommand(int id)
{
    // Any other id returns false, so the window can offer it to other handlers.
    if (id != ctl::AutoRunUninstallProgram) return false;
    AutoRunUninstallProgramClick();
    return true;
}

void AutoRunPage::AutoRunUninstallProgramClick()
{
    const AutoRunEntry* selected = selectedOrAsk<AutoRunEntry>();
    if (!selected) return;
    const AutoRunEntry entry = *selected; // the refill below replaces the rows
    if (MessageDlg("REMOVE " + entry.name + " ?", MsgType::Confirmation, MsgButtons::YesNo) != IDYES) return;
    // Only a Failed result shows the error box; the lists are refilled after every confirmed
    // removal.
    if (RemoveAutoRunValue(entry) == AutoRunRemoval::Failed)
        MessageDlg("ERROR Remove Registry !", MsgType::Error, MsgButtons::Ok);
    host().FillAllPages();
}
