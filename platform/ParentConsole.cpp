#include "platform/ParentConsole.h"

#include <windows.h>

#include <string>

#include "platform/CodePage.h"
#include "platform/UniqueHandle.h"

namespace {

bool usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// A window program gets no console of its own; it borrows its parent's once.
HANDLE parentConsole()
{
    static UniqueHandle console = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return UniqueHandle();
        return UniqueHandle(CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    }();
    return console.get();
}

} // namespace

void WriteConsoleLine(ConsoleStream stream, std::string_view line)
{
    HANDLE target = GetStdHandle(stream == ConsoleStream::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if (!usable(target)) target = parentConsole();
    if (!usable(target)) return;
    const std::string text = std::string(line) + "\r\n";
    DWORD written = 0, mode = 0;
    // A console shows UTF-16 whatever its code page; a pipe or file gets the
    // program's own bytes.
    if (GetConsoleMode(target, &mode)) {
        const std::wstring wide = ToWide(text);
        if (WriteConsoleW(target, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) return;
    }
    WriteFile(target, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}
