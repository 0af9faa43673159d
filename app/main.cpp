// Program entry: settings, title, the one modal window, exit code 0.
#include <windows.h>
#include <commctrl.h>

#include "app/Application.h"
#include "app/MsWinInfo.h"
#include "tools/MessageDlg.h"
#include "tools/Utils.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        I_WINResetRegional();
        SetApplicationTitle(kApplicationTitle);
        I_ShowWinInfo();
    } catch (const std::exception& error) {
        ShowApplicationError(error.what());
    } catch (...) {
        ShowApplicationError("Unexpected error");
    }
    return 0;
}
