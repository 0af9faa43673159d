// The Installed Programs page: what the uninstall key lists, with uninstalling
// a program and deleting its uninstall key.
#include "app/pages/InstalledProgramsPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "inventory/InstalledPrograms.h"
#include "platform/CodePage.h"
#include "tools/ui/MessageDlg.h"
#include "tools/ui/Utils.h"

const PageEntry& InstalledProgramsPage::Entry()
{
    // The menu is uninstall, a separator, then force delete. A double-click runs the uninstall, as
    // the first menu item does.
    static const PageEntry entry{
        .inventory = InventoryId::InstalledPrograms,
        .icon = IDI_TAB_INSTALLED,
        .panelLines = {"The following displays all Installed programs (which are removable by design).",
                       "Mouse Right Click for Options."},
        .listId = ctl::ListView_InstalledPrograms,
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
    // Maps the two menu command ids to their handlers; any other id is not this page's.
    switch (id) {
    case ctl::InstalledProgramsUninstallProgram: InstalledProgramsUninstallProgramClick(); return true;
    case ctl::ForceDeleteRegistryKey1: ForceDeleteRegistryKey1Click(); return true;
    default: return false;
    }
}

void InstalledProgramsPage::InstalledProgramsUninstallProgramClick()
{
    const InstalledProgram* selected = selectedOrAsk<InstalledProgram>();
    if (!selected) return;
    const InstalledProgram program = *selected; // the refill below replaces the rows
    if (MessageDlg("UNINSTALL " + program.displayName + " ?", MsgType::Confirmation, MsgButtons::YesNo) != IDYES)
        return;
    // Runs the program's uninstall string in a normal window. The refill follows whatever this
    // returns.
    I_WinExecAndWait32(program.uninstallString, SW_SHOWNORMAL);
    host().FillAllPages();
}

void InstalledProgramsPage::ForceDeleteRegistryKey1Click()
{
    const InstalledProgram* selected = selectedOrAsk<InstalledProgram>();
    if (!selected) return;
    // A copy is taken here too, because the refill at the end replaces the rows the pointer refers
    // to.
    const InstalledProgram program = *selected;
    // The key name is wide, so it is converted for the narrow box text. It stands on a second line
    // after CR LF.
    if (MessageDlg("Force Delete ?\r\nRegistry KEY: " + FromWide(program.keyName), MsgType::Confirmation,
                   MsgButtons::YesNo) != IDYES)
        return;
    // Only a Failed deletion shows the error box; every confirmed attempt ends in a refill.
    if (ForceDeleteUninstallKey(program) == KeyDeletion::Failed)
        MessageDlg("ERROR Remove Registry !", MsgType::Error, MsgButtons::Ok);
    host().FillAllPages();
}
