// Text between a code page (the ANSI one unless named) and UTF-16. Header-only:
// the ZIP libraries use it too.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The system's own legacy code page, whatever the process's is (UTF-8 where the
// manifest asks for it): Which is LOCALE_IDEFAULTANSICODEPAGE or
// LOCALE_IDEFAULTCODEPAGE (OEM); Fallback when the system names none but UTF-8.
inline UINT SystemLegacyCodePage(LCTYPE which, UINT fallback)
{
    DWORD codePage = 0;
    if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, which | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&codePage),
                       sizeof codePage / sizeof(WCHAR)) == 0 ||
        codePage == 0 || codePage == CP_UTF8)
        return fallback;
    return codePage;
}

inline std::wstring ToWide(std::string_view text, UINT codePage = CP_ACP)
{
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// Characters the code page lacks become its default character.
inline std::string FromWide(std::wstring_view text, UINT codePage = CP_ACP)
{
    if (text.empty()) return {};
    const int length =
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

// Like FromWide, but never a look-alike for a character the code page lacks
// ("ä" does not become "a"): Lossless tells whether every character had bytes
// of its own. UTF-8 has them for every character.
inline std::string FromWideExactly(std::wstring_view text, UINT codePage, bool& lossless)
{
    lossless = true;
    if (text.empty()) return {};
    // UTF-8 takes neither the flag nor the default-character argument.
    const bool utf8 = codePage == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* used = utf8 ? nullptr : &usedDefault;
    const int length =
        WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, used);
    std::string out(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), out.data(), length, nullptr,
                            used);
    lossless = length > 0 && !usedDefault;
    return out;
}
