// One fill of the Installed Programs list, as a whole process:
//   bench_installed fill    collect the uninstall keys and add the rows to a (hidden) sorted list
//   bench_installed floor   only open each uninstall subkey and read its four values
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "bench/HiddenList.h"
#include "inventory/InstalledPrograms.h"
#include "platform/RegKey.h"

namespace {

int floorLoop()
{
    RegKey uninstall =
        RegKey::open(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", KEY_READ);
    if (!uninstall.isOpen()) return 1;
    int values = 0;
    char name[256];
    BYTE data[1024];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(uninstall.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        RegKey program = RegKey::open(uninstall.get(), name, KEY_READ);
        if (!program.isOpen()) continue;
        for (const char* value : {"DisplayName", "UninstallString", "Publisher", "DisplayVersion"}) {
            DWORD size = sizeof data;
            if (RegQueryValueExA(program.get(), value, nullptr, nullptr, data, &size) == ERROR_SUCCESS) ++values;
        }
    }
    std::printf("%d values\n", values);
    return 0;
}

int fill()
{
    HiddenList hidden({{"Program", 220}, {"Version", 180}, {"Uninstall", 180}, {"RegKey", 120}}, true);
    FillList(hidden.list(), CollectInventoryRows(CollectInstalledPrograms));
    std::printf("%zu rows\n", hidden.list().rows().size());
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
