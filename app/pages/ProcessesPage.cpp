// The Processes page: the running processes, listed by "Show Programs" only.
#include "app/pages/ProcessesPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "inventory/Processes.h"
#include "platform/Application.h"
#include "tools/ui/MessageDlg.h"

const PageEntry& ProcessesPage::Entry()
{
    // The menu is terminate, a separator, then properties. A double-click opens the properties.
    static const PageEntry entry{
        .inventory = InventoryId::Processes,
        .icon = IDI_TAB_PROCESSES,
        .panelLines = {"The following displays all running processes in memory.", "Mouse Right Click for Options."},
        .listId = ctl::ListView_RunningProcess,
        .menu = {{"Uninstall from Memory", ctl::RemovefromMemory1}, kMenuSeparator, {"Properties", ctl::Properties1}},
        .doubleClickCommand = ctl::Properties1,
        .create = MakePage<ProcessesPage>,
    };
    return entry;
}

void ProcessesPage::createControls()
{
    // "Show Programs" stands on the panel.
    HWND showPrograms = addControl("BUTTON", "Show Programs", WS_TABSTOP | BS_PUSHBUTTON, 8, 8, 105, 25, ctl::Button1);
    // Raises the button to the top of the z-order without moving or sizing it, so the panel it
    // overlaps does not hide it.
    SetWindowPos(showPrograms, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool ProcessesPage::onCommand(int id)
{
    switch (id) {
    case ctl::Button1: Button1Click(); return true;
    case ctl::RemovefromMemory1: RemovefromMemory1Click(); return true;
    case ctl::Properties1: Properties1Click(); return true;
    default: return false;
    }
}

void ProcessesPage::Button1Click()
{
    // The busy cursor is held for as long as the fill of this page runs.
    const BusyCursor busy;
    // Refills only this page, which is how its process list gets filled.
    host().FillPage(*this);
}

void ProcessesPage::RemovefromMemory1Click()
{
    const RunningProcess* process = selectedOrAsk<RunningProcess>();
    if (!process) return;
    // The name is copied because the refill after a removal replaces the row the pointer refers
    // to.
    const std::string program = process->exeName;
    if (MessageDlg("Remove " + program + " ?", MsgType::Confirmation, MsgButtons::YesNo) != IDYES) return;
    // On success every page is refilled. On failure the lists stay as they were and an error box
    // names the program.
    if (I_TerminateProcessByName(program))
        host().FillAllPages();
    else
        MessageDlg("Error Remove " + program, MsgType::Error, MsgButtons::Ok);
}

void ProcessesPage::Properties1Click()
{
    const RunningProcess* process = selectedOrAsk<RunningProcess>();
    if (!process) return;
    // Opens the properties of the process's file, owned by the main window.
    I_ShowFileProperties(host().handle(), process->path);
}
