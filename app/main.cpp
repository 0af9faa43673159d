// Program entry: settings, title, then either the one modal window (exit code
// 0) or, when started with arguments, the report or usage without a window.
#include <windows.h>
#include <commctrl.h>

#include "platform/Application.h"
#include "platform/ComPtr.h"
#include "platform/DllSearch.h"
#include "app/MsWinInfo.h"
#include "app/model/ReportCommand.h"
#include "sysinfo/WSocket.h"
#include "tools/CommandLine.h"
#include "tools/ui/MessageDlg.h"
#include "tools/ui/Utils.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    RestrictDllSearchToSystem32();
    const ProgramOptions options = ParseProgramOptions(ProgramArguments(GetCommandLineA()));
    // The one apartment of the user-interface thread, for the shell's link object and the WMI and automation
    // calls; a run without a window needs no apartment window either.
    const ComApartment com(options.mode == ProgramOptions::Mode::Window ? ComThreading::SingleThreaded
                                                                        : ComThreading::Multithreaded);
    if (options.mode != ProgramOptions::Mode::Window) {
        try {
            // Quiet: a settings check that fails has nobody to tell.
            ScopedMessageResponder quiet([](const MessageRequest&) { return IDOK; });
            (void)I_WINResetRegional();
        } catch (...) {
        }
        SetApplicationTitle(kApplicationTitle);
        const int exitCode = RunCommandLine(options);
        UnloadSocketLibrary();
        return exitCode;
    }

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    RunShowingErrors([] {
        I_WINResetRegional();
        SetApplicationTitle(kApplicationTitle);
        I_ShowWinInfo();
    });
    UnloadSocketLibrary();
    return 0;
}
