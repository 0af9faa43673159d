// A small program the tests start: it records how it was started and can wait,
// exit with a code, hold a file open, or act like an uninstaller.
//   --log FILE        write the command line to FILE
//   --sleep MS        wait before anything else
//   --exit N          exit code
//   --hold FILE       open FILE with no sharing, write FILE.held, wait to be ended
//   --delete-uninstall-key NAME   delete that key below the uninstall key, as an uninstaller does
//   --wait-window CLASS   wait until a visible window of that class exists (exit 1 if none came)
//   --close-window CLASS  ask every window of that class to close
//   --timeout MS          how long --wait-window waits (default 60000); read before the others
//   --add-printer NAME    add a printer on the port FILE: with wine's PostScript driver
//   --set-default-printer NAME   make it the default printer
//   --delete-printer NAME remove that printer
// A printer option that fails exits with code 4.
// Every start also appends its command line to "<this program>.ran".
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/CodePage.h"
#include "platform/RegKey.h"

namespace {

void appendLine(const std::string& path, const std::string& line, const char* mode)
{
    if (FILE* file = std::fopen(path.c_str(), mode)) {
        std::fputs(line.c_str(), file);
        std::fputs("\n", file);
        std::fclose(file);
    }
}

bool addPrinter(const std::string& name)
{
    // The driver may be there already (from a CUPS printer); adding it again is harmless.
    DRIVER_INFO_3A driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<char*>("Wine PostScript Driver");
    driver.pDriverPath = const_cast<char*>("wineps.drv");
    driver.pDataFile = const_cast<char*>("generic.ppd");
    driver.pConfigFile = const_cast<char*>("wineps.drv");
    AddPrinterDriverA(nullptr, 3, reinterpret_cast<BYTE*>(&driver));
    PRINTER_INFO_2A info{};
    info.pPrinterName = const_cast<char*>(name.c_str());
    info.pPortName = const_cast<char*>("FILE:");
    info.pDriverName = driver.pName;
    info.pPrintProcessor = const_cast<char*>("WinPrint");
    info.pDatatype = const_cast<char*>("RAW");
    HANDLE printer = AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (!printer) return false;
    ClosePrinter(printer);
    return true;
}

bool deletePrinter(const std::string& name)
{
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSA access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterA(const_cast<char*>(name.c_str()), &printer, &access)) return false;
    const bool deleted = DeletePrinter(printer) != FALSE;
    ClosePrinter(printer);
    return deleted;
}

} // namespace

int main(int argc, char** argv)
{
    char self[MAX_PATH * 4] = {};
    GetModuleFileNameA(nullptr, self, sizeof self - 1);
    const std::string commandLine = GetCommandLineA();
    appendLine(std::string(self) + ".ran", commandLine, "a");

    int exitCode = 0;
    DWORD timeoutMs = 60000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--timeout") == 0) timeoutMs = static_cast<DWORD>(std::atoi(argv[i + 1]));
    // Unknown words (an uninstaller's own switches, notes) are passed over.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option.rfind("--", 0) != 0 || i + 1 >= argc) continue;
        const std::string value = argv[++i];
        if (option == "--sleep")
            Sleep(static_cast<DWORD>(std::atoi(value.c_str())));
        else if (option == "--exit")
            exitCode = std::atoi(value.c_str());
        else if (option == "--log")
            appendLine(value, commandLine, "w");
        else if (option == "--delete-uninstall-key") {
            DeleteRegistryTree(HKEY_LOCAL_MACHINE,
                               ToWide("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + value));
        } else if (option == "--wait-window") {
            const DWORD start = GetTickCount();
            HWND window = nullptr;
            while (!(window = FindWindowA(value.c_str(), nullptr)) || !IsWindowVisible(window)) {
                if (GetTickCount() - start > timeoutMs) return 1;
                Sleep(100);
            }
            Sleep(500); // let it paint
        } else if (option == "--close-window") {
            if (HWND window = FindWindowA(value.c_str(), nullptr)) PostMessageA(window, WM_CLOSE, 0, 0);
            const DWORD start = GetTickCount();
            while (FindWindowA(value.c_str(), nullptr) && GetTickCount() - start < timeoutMs) Sleep(100);
        } else if (option == "--add-printer" || option == "--set-default-printer" || option == "--delete-printer") {
            const bool done = option == "--add-printer"      ? addPrinter(value)
                              : option == "--delete-printer" ? deletePrinter(value)
                                                             : SetDefaultPrinterA(value.c_str()) != FALSE;
            if (!done) {
                std::fprintf(stderr, "%s %s: error %lu\n", option.c_str(), value.c_str(), GetLastError());
                return 4;
            }
        } else if (option == "--hold") {
            HANDLE file = CreateFileA(value.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE) return 3;
            appendLine(value + ".held", "held", "w");
            Sleep(INFINITE);
        }
    }
    return exitCode;
}
