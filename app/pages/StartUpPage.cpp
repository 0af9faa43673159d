// The StartUp page: the shortcuts in the user's Startup folder.
#include "app/pages/StartUpPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "inventory/Processes.h"
#include "inventory/StartupFolder.h"
#include "tools/ui/Utils.h"

const PageEntry& StartUpPage::Entry()
{
    // A double-click opens the properties of the shortcut, not the delete command in the menu.
    static const PageEntry entry{
        .inventory = InventoryId::StartUp,
        .icon = IDI_TAB_STARTUP,
        .panelLines = {"Programs in Windows STARTUP Folder.", "Mouse Right Click for Options."},
        .listId = ctl::ListView_WindowsSTARTUP,
        .menu = {{"Uninstall Program", ctl::WindowsStartupUninstallProgram},
                 kMenuSeparator,
                 {"Properties", ctl::ShortCutProperties1}},
        .doubleClickCommand = ctl::ShortCutProperties1,
        .create = MakePage<StartUpPage>,
    };
    return entry;
}

// Maps the two menu ids to their handlers; other ids go back to the window.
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
    const StartupEntry* entry = selectedOrAsk<StartupEntry>();
    if (!entry) return;
    // The lists are refilled only when the deletion reports success; otherwise the list is left as
    // it is.
    if (I_DeleteFile(std::string(entry->path), true, true)) host().FillAllPages();
}

void StartUpPage::ShortCutProperties1Click()
{
    const StartupEntry* entry = selectedOrAsk<StartupEntry>();
    if (!entry) return;
    // The sheet of the shortcut file itself, not of what it points to.
    I_ShowFileProperties(host().handle(), entry->path);
}
