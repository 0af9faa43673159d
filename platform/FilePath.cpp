#include "platform/FilePath.h"

#include <windows.h>

#include "platform/CodePage.h"
#include "platform/ExtendedPath.h"
#include "platform/FullPath.h"

std::wstring WideFilePath(const std::string& path) { return WideFilePath(ToWide(path)); }

std::wstring WideFilePath(const std::wstring& wide)
{
    // Short paths go to the system as they are, and so do those already in the long form.
    if (wide.size() < MAX_PATH - 12 || wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\")) return wide;
    // The prefix switches off the system's own resolution of ".", ".." and "/",
    // so the path is made full first.
    return ExtendedLengthPath(FullFilePath(wide));
}
