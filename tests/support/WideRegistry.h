// Registry fixtures written with the registry's own (UTF-16) functions, in a
// view the test names (KEY_WOW64_64KEY, KEY_WOW64_32KEY or 0), so that names
// beyond any code page and keys of either view can be made.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fixtures {

const std::wstring kWideUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring kWideRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// A name in Cyrillic, CJK, Greek and an emoji (a surrogate pair), and a check
// mark: as the registry holds it, and as UTF-8.
const std::wstring kWideTestName =
    L"WinInfoTest \u041F\u0440\u0438\u0432\u0435\u0442 \u6F22\u5B57 \u0395\u03BB\u03BB\u03AC\u03B4\u03B1 "
    L"\U0001F600 \u2713";
const std::string kWideTestNameUtf8 =
    "WinInfoTest \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE6\xBC\xA2\xE5\xAD\x97 "
    "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xF0\x9F\x98\x80 \xE2\x9C\x93";

// A key the test writes with the registry's own (UTF-16) functions in one view,
// deleted again at the end.
class WideKey {
public:
    WideKey(HKEY root, std::wstring path, REGSAM view, const std::vector<std::pair<std::wstring, std::wstring>>& values)
        : root_(root), path_(std::move(path)), view_(view)
    {
        deleteTree();
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view_, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        for (const auto& [name, text] : values)
            RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    WideKey(const WideKey&) = delete;
    WideKey& operator=(const WideKey&) = delete;
    ~WideKey() { deleteTree(); }
    bool exists() const
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root_, path_.c_str(), 0, KEY_READ | view_, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }

private:
    void deleteTree()
    {
        const size_t slash = path_.rfind(L'\\');
        HKEY parent = nullptr;
        if (RegOpenKeyExW(root_, path_.substr(0, slash).c_str(), 0, KEY_ALL_ACCESS | view_, &parent) != ERROR_SUCCESS)
            return;
        RegDeleteTreeW(parent, path_.substr(slash + 1).c_str());
        RegCloseKey(parent);
    }
    HKEY root_;
    std::wstring path_;
    REGSAM view_;
};

// A value of the test's own in a key of one view, deleted again at the end.
class WideValue {
public:
    WideValue(HKEY root, const std::wstring& path, REGSAM view, std::wstring name, const std::wstring& text)
        : name_(std::move(name))
    {
        EXPECT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key_, name_.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    WideValue(const WideValue&) = delete;
    WideValue& operator=(const WideValue&) = delete;
    ~WideValue()
    {
        RegDeleteValueW(key_, name_.c_str());
        RegCloseKey(key_);
    }
    bool exists() const { return RegQueryValueExW(key_, name_.c_str(), nullptr, nullptr, nullptr, nullptr) == 0; }

private:
    HKEY key_ = nullptr;
    std::wstring name_;
};

} // namespace fixtures
