// Program entry: settings, title, the one modal window, exit code 0.
#include <windows.h>
#include <commctrl.h>

#include "platform/Application.h"
#include "platform/ComPtr.h"
#include "app/MsWinInfo.h"
#include "sysinfo/WSocket.h"
#include "tools/MessageDlg.h"
#include "tools/Utils.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    // The one apartment of the user-interface thread, for the shell's link object and the WMI and automation calls.
    const ComApartment com;
    try {
        I_WINResetRegional();
        SetApplicationTitle(kApplicationTitle);
        I_ShowWinInfo();
    } catch (const std::exception& error) {
        ShowApplicationError(error.what());
    } catch (...) {
        ShowApplicationError("Unexpected error");
    }
    UnloadSocketLibrary();
    return 0;
}
