// The TCP Port page: host and port fields, the two test buttons, the status
// text and the list of results.
#include "app/pages/TcpPortPage.h"

#include "app/ControlIds.h"
#include "app/res/resource.h"

const PageEntry& TcpPortPage::Entry()
{
    // There is no inventory, so the caption and columns come from this entry. The list keeps the
    // default top, leaving the strip above it for the fields.
    static const PageEntry entry{
        .caption = "TCP Port",
        .icon = IDI_TAB_TCP,
        .listId = ctl::ListView_TCPInfo,
        .columns = {{"Description", 300}, {"Remarks", 100}},
        // Its order is its meaning.
        .headerSort = false,
        .create = MakePage<TcpPortPage>,
    };
    return entry;
}

void TcpPortPage::createControls()
{
    const HFONT bold = host().boldFont();
    // The positions are in the 96-DPI layout, which the host scales to the window's DPI.
    addControl("STATIC", "IP", SS_LEFT, 8, 13, 16, 16, ctl::LabelIP, bold);
    addControl("EDIT", "192.168.0.1", WS_TABSTOP | ES_AUTOHSCROLL, 28, 10, 121, 21, ctl::eTCP_IP, nullptr,
               WS_EX_CLIENTEDGE);
    addControl("STATIC", "Port", SS_LEFT, 160, 13, 28, 16, ctl::LabelPort, bold);
    addControl("EDIT", "80", WS_TABSTOP | ES_AUTOHSCROLL, 192, 10, 57, 21, ctl::eTCP_Port, nullptr, WS_EX_CLIENTEDGE);
    addControl("BUTTON", "Go", WS_TABSTOP | BS_PUSHBUTTON, 258, 8, 75, 25, ctl::Button4);
    addControl("BUTTON", "Test Common Ports", WS_TABSTOP | BS_PUSHBUTTON, 340, 8, 121, 25, ctl::Button5);
    // The status text starts as "..."; SS_NOPREFIX shows any '&' in later text as it is.
    addControl("STATIC", "...", SS_LEFT | SS_NOPREFIX, 472, 13, 320, 16, ctl::eInfo);
    // The tester is made last, once the list exists. Until then tester_ is null, so clicks and
    // queued messages need createControls to have run first.
    tester_ = std::make_unique<TcpPortTester>(host().handle(), handle(), list());
}

bool TcpPortPage::onCommand(int id)
{
    switch (id) {
    case ctl::Button4: Button4Click(); return true;
    case ctl::Button5: Button5Click(); return true;
    default: return false;
    }
}

std::optional<LRESULT> TcpPortPage::onMessage(UINT message, WPARAM, LPARAM)
{
    // Any other message returns nothing, so the window offers it to the next page.
    if (message != TcpPortTester::kQueuedMessage) return std::nullopt;
    tester_->OnQueued();
    // A handled queued message returns 0 as its result.
    return 0;
}

// Both buttons are passed straight on to the tester, which does the testing.
void TcpPortPage::Button4Click() { tester_->Button4Click(); }
void TcpPortPage::Button5Click() { tester_->Button5Click(); }
