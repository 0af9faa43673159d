// One fill of the Installed Programs list, as a whole process:
//   bench_installed fill    collect the uninstall keys and add the rows to a (hidden) sorted list
//   bench_installed floor   only open each uninstall subkey and read its four values
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/ListPage.h"
#include "inventory/InstalledPrograms.h"

namespace {

int floorLoop()
{
    HKEY uninstall = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 0, KEY_READ,
                      &uninstall) != ERROR_SUCCESS)
        return 1;
    int values = 0;
    char name[256];
    BYTE data[1024];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(uninstall, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY program = nullptr;
        if (RegOpenKeyExA(uninstall, name, 0, KEY_READ, &program) != ERROR_SUCCESS) continue;
        for (const char* value : {"DisplayName", "UninstallString", "Publisher", "DisplayVersion"}) {
            DWORD size = sizeof data;
            if (RegQueryValueExA(program, value, nullptr, nullptr, data, &size) == ERROR_SUCCESS) ++values;
        }
        RegCloseKey(program);
    }
    RegCloseKey(uninstall);
    std::printf("%d values\n", values);
    return 0;
}

int fill()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 400, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ListPage list;
    list.create(window, 1, RECT{0, 0, 800, 400},
                {{"Program", 220}, {"Version", 180}, {"Uninstall", 180}, {"RegKey", 120}}, true,
                static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    FillList(list, CollectInstalledPrograms());
    std::printf("%zu rows\n", list.rows().size());
    DestroyWindow(window);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "floor") == 0) return floorLoop();
    if (argc > 1 && std::strcmp(argv[1], "fill") == 0) return fill();
    std::fprintf(stderr, "usage: bench_installed fill|floor\n");
    return 2;
}
