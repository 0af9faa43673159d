// The Installed Programs page: what the uninstall key lists, with uninstalling
// a program and deleting its uninstall key.
#include "app/pages/InstalledProgramsPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "inventory/InstalledPrograms.h"
#include "tools/MessageDlg.h"
#include "tools/Utils.h"

const PageEntry& InstalledProgramsPage::Entry()
{
    static const PageEntry entry{
        .caption = "Installed Programs",
        .icon = IDI_TAB_INSTALLED,
        .panelLines = {"The following displays all Installed programs (which are removable by design).",
                       "Mouse Right Click for Options."},
        .listId = ctl::ListView_InstalledPrograms,
        .columns = {{"Program", 220}, {"Version", 180}, {"Uninstall", 180}, {"RegKey", 120}},
        .sorted = true,
        .fillStep = 2,
        .collector = RowsCollector(CollectInstalledPrograms),
        .menu = {{"Uninstall Program", ctl::InstalledProgramsUninstallProgram},
                 kMenuSeparator,
                 {"Force Delete Registry Key", ctl::ForceDeleteRegistryKey1}},
        .doubleClickCommand = ctl::InstalledProgramsUninstallProgram,
        .create = MakePage<InstalledProgramsPage>,
    };
    return entry;
}

bool InstalledProgramsPage::onCommand(int id)
{
    switch (id) {
    case ctl::InstalledProgramsUninstallProgram: InstalledProgramsUninstallProgramClick(); return true;
    case ctl::ForceDeleteRegistryKey1: ForceDeleteRegistryKey1Click(); return true;
    default: return false;
    }
}

void InstalledProgramsPage::InstalledProgramsUninstallProgramClick()
{
    const ListRow* row = selectedOrAsk();
    if (!row) return;
    // Copies: the refill below replaces the rows.
    const std::string program = row->caption;
    const std::string command = row->sub2;
    if (MessageDlg("UNINSTALL " + program + " ?", MsgType::Confirmation, MsgButtons::YesNo) != IDYES) return;
    I_WinExecAndWait32(command, SW_SHOWNORMAL);
    host().FillAllPages();
}

void InstalledProgramsPage::ForceDeleteRegistryKey1Click()
{
    const ListRow* row = selectedOrAsk();
    if (!row) return;
    const std::string regKey = row->sub3;
    if (MessageDlg("Force Delete ?\r\nRegistry KEY: " + regKey, MsgType::Confirmation, MsgButtons::YesNo) != IDYES)
        return;
    if (ForceDeleteUninstallKey(regKey) == KeyDeletion::Failed)
        MessageDlg("ERROR Remove Registry !", MsgType::Error, MsgButtons::Ok);
    host().FillAllPages();
}
