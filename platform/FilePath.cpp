#include "platform/FilePath.h"

#include <windows.h>

#include "platform/CodePage.h"
#include "platform/ExtendedPath.h"
#include "platform/FindFile.h"

std::wstring FullFilePath(const std::wstring& path)
{
    std::wstring full(path.size() + MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return path;
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length + 1);
    }
}

std::wstring WideFilePath(const std::string& path) { return WideFilePath(ToWide(path)); }

std::wstring WideFilePath(const std::wstring& wide)
{
    // Short paths go to the system as they are, and so do those already in the long form.
    if (wide.size() < MAX_PATH - 12 || wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\")) return wide;
    // The prefix switches off the system's own resolution of ".", ".." and "/",
    // so the path is made full first.
    return ExtendedLengthPath(FullFilePath(wide));
}

std::string AnsiText(const std::wstring& text) { return FromWide(text); }

bool FileExists(const std::string& fileName)
{
    const DWORD attributes = GetFileAttributesW(WideFilePath(fileName).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return true;
    // Some files (in use by the system, for one) deny the attribute query but still list.
    if (fileName.empty()) return false;
    FindFile find(fileName);
    return find.next() && !find.isDirectory() && !find.isVolumeLabel();
}
