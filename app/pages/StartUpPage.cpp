// The StartUp page: the shortcuts in the user's Startup folder.
#include "app/pages/StartUpPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "inventory/Processes.h"
#include "inventory/StartupFolder.h"
#include "tools/Utils.h"

const PageEntry& StartUpPage::Entry()
{
    static const PageEntry entry{
        .caption = "StartUp",
        .icon = IDI_TAB_STARTUP,
        .panelLines = {"Programs in Windows STARTUP Folder.", "Mouse Right Click for Options."},
        .listId = ctl::ListView_WindowsSTARTUP,
        .columns = {{"Program", 180}, {"Target", 150}, {"Arguments", 100}, {"Description", 150}},
        .sorted = true,
        .fillStep = 6,
        .collector = RowsCollector(CollectStartupFolder),
        .menu = {{"Uninstall Program", ctl::WindowsStartupUninstallProgram},
                 kMenuSeparator,
                 {"Properties", ctl::ShortCutProperties1}},
        .doubleClickCommand = ctl::ShortCutProperties1,
        .create = MakePage<StartUpPage>,
    };
    return entry;
}

bool StartUpPage::onCommand(int id)
{
    switch (id) {
    case ctl::WindowsStartupUninstallProgram: WindowsStartupUninstallProgramClick(); return true;
    case ctl::ShortCutProperties1: ShortCutProperties1Click(); return true;
    default: return false;
    }
}

void StartUpPage::WindowsStartupUninstallProgramClick()
{
    const ListRow* row = selectedOrAsk();
    if (!row) return;
    if (I_DeleteFile(StartupFilePath(row->caption), true, true)) host().FillAllPages();
}

void StartUpPage::ShortCutProperties1Click()
{
    const ListRow* row = selectedOrAsk();
    if (!row) return;
    // The sheet of the shortcut file itself, not of what it points to.
    I_ShowFileProperties(host().handle(), StartupFilePath(row->caption));
}
