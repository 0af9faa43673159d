// The Processes page: the running processes, listed by "Show Programs" only.
#include "app/pages/ProcessesPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"
#include "inventory/Processes.h"
#include "platform/Application.h"
#include "tools/MessageDlg.h"

const PageEntry& ProcessesPage::Entry()
{
    static const PageEntry entry{
        .caption = "Processes",
        .icon = IDI_TAB_PROCESSES,
        .panelLines = {"The following displays all running processes in memory.", "Mouse Right Click for Options."},
        .listId = ctl::ListView_RunningProcess,
        .columns = {{"Program", 120}, {"Full Path", 250}, {"Owner", 100}, {"Description", 80}},
        .collector = RowsCollector(CollectProcesses),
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
    const BusyCursor busy;
    host().FillPage(*this);
}

void ProcessesPage::RemovefromMemory1Click()
{
    const ListRow* row = selectedOrAsk();
    if (!row) return;
    const std::string program = row->caption;
    if (MessageDlg("Remove " + program + " ?", MsgType::Confirmation, MsgButtons::YesNo) != IDYES) return;
    if (I_TerminateProcessByName(program))
        host().FillAllPages();
    else
        MessageDlg("Error Remove " + program, MsgType::Error, MsgButtons::Ok);
}

void ProcessesPage::Properties1Click()
{
    const ListRow* row = selectedOrAsk();
    if (!row) return;
    I_ShowFileProperties(host().handle(), row->sub1);
}
