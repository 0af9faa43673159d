// Opens the notepad the way the program does, for the window tests: a stand-in
// main window (class "WinInfoNotepadHost") that the notepad disables while it
// is open, then I_ViewTextFile on the file named first on the command line.
//   wininfo_notepad_host.exe FILE [--read-only] [--normal] [--landscape] [--check]
// Ends with exit code 0 when the notepad has closed.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>

#include "platform/Application.h"
#include "notepad/Qnotepad.h"
#include "platform/Gui.h"
#include "tools/ui/MessageDlg.h"
#include "tools/ui/Utils.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    std::string fileName = __argc > 1 ? __argv[1] : "";
    unsigned flags = 0;
    for (int i = 2; i < __argc; ++i) {
        if (std::strcmp(__argv[i], "--read-only") == 0) flags |= voReadOnly;
        if (std::strcmp(__argv[i], "--normal") == 0) flags |= voNormalWindow;
        if (std::strcmp(__argv[i], "--landscape") == 0) flags |= voLandscape;
        if (std::strcmp(__argv[i], "--check") == 0) flags |= voCheckFile;
    }
    try {
        I_WINResetRegional();
        RegisterWindowClass("WinInfoNotepadHost", DefWindowProcA);
        HWND host = CreateWindowExA(0, "WinInfoNotepadHost", "Notepad host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                    300, 200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetApplicationWindow(host);
        ViewOptions options;
        for (ViewOption option : {voReadOnly, voNormalWindow, voLandscape, voCheckFile})
            if (flags & option) options = options.with(option);
        I_ViewTextFile(fileName, options);
        SetApplicationWindow(nullptr);
        DestroyWindow(host);
    } catch (const std::exception& error) {
        ShowApplicationError(error.what());
    }
    return 0;
}
