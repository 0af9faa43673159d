// The AutoRun page: the programs the registry starts with Windows.
#include "app/pages/AutoRunPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "inventory/AutoRun.h"
#include "tools/MessageDlg.h"

const PageEntry& AutoRunPage::Entry()
{
    static const PageEntry entry{
        .caption = "AutoRun",
        .icon = IDI_TAB_AUTORUN,
        .panelLines = {"AUTO-RUN are programs automatically executed everytime Windows starts up.",
                       "Mouse Right Click for Options"},
        .listId = ctl::ListView_AutoRun,
        .columns = {{"Program Title", 150}, {"Command", 300}, {"Key Location", 300}},
        .sorted = true,
        .fillStep = 3,
        .collector = RowsCollector(CollectAutoRun),
        .menu = {{"Uninstall Program", ctl::AutoRunUninstallProgram}},
        .doubleClickCommand = ctl::AutoRunUninstallProgram,
        .create = MakePage<AutoRunPage>,
    };
    return entry;
}

bool AutoRunPage::onCommand(int id)
{
    if (id != ctl::AutoRunUninstallProgram) return false;
    AutoRunUninstallProgramClick();
    return true;
}

void AutoRunPage::AutoRunUninstallProgramClick()
{
    const ListRow* row = selectedOrAsk();
    if (!row) return;
    const ListRow entry = *row; // the refill below replaces the rows
    if (MessageDlg("REMOVE " + entry.caption + " ?", MsgType::Confirmation, MsgButtons::YesNo) != IDYES) return;
    if (RemoveAutoRunValue(entry.sub3, entry.sub2, entry.caption) == AutoRunRemoval::Failed)
        MessageDlg("ERROR Remove Registry !", MsgType::Error, MsgButtons::Ok);
    host().FillAllPages();
}
