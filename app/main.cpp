// Program entry: settings, title, the one modal window, exit code 0.
#include <windows.h>
#include <commctrl.h>

#include "app/Application.h"
#include "app/MsWinInfo.h"
#include "platform/ComPtr.h"
#include "sysinfo/WSocket.h"
#include "tools/MessageDlg.h"
#include "tools/Utils.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    // The WMI probes of the General page need COM on this, the one thread.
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
