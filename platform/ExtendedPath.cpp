#include "platform/ExtendedPath.h"

std::wstring ExtendedLengthPath(std::wstring_view fullPath)
{
    const auto isLetter = [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); };
    if (fullPath.size() >= 3 && isLetter(fullPath[0]) && fullPath[1] == L':' && fullPath[2] == L'\\')
        return L"\\\\?\\" + std::wstring(fullPath);
    if (fullPath.starts_with(L"\\\\?\\") || fullPath.starts_with(L"\\\\.\\")) return std::wstring(fullPath);
    // A network path names a server and a share: "\\" and "\\server" alone are not one.
    if (fullPath.size() > 2 && fullPath.starts_with(L"\\\\") && fullPath[2] != L'\\')
        return L"\\\\?\\UNC\\" + std::wstring(fullPath.substr(2));
    return std::wstring(fullPath);
}
