// An open registry key that closes itself.
//
// Contracts shared by every collector that reads the registry:
// - a missing value reads as the empty text;
// - REG_SZ and REG_EXPAND_SZ read as stored (references are not expanded);
// - REG_DWORD and REG_QWORD read as their unsigned decimal text (installers do
//   write version numbers that way), any other type as the empty text;
// - readString and readInteger are the strict reads: they tell a value of
//   another type apart, for callers to whom that is an error or a default.
// Nothing here throws: a value of an unexpected type never ends a collector.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RegKey {
public:
    RegKey() = default;
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    RegKey(RegKey&& other) noexcept;
    RegKey& operator=(RegKey&& other) noexcept;
    ~RegKey();

    // Opens Path under Root without creating it; a leading or trailing backslash
    // is ignored. The key is empty when the open fails (see lastError()).
    [[nodiscard]] static RegKey open(HKEY root, std::string_view path, REGSAM access);

    bool isOpen() const { return key_ != nullptr; }
    HKEY get() const { return key_; }
    LONG lastError() const { return error_; }

    // Each name once, also when names are added or deleted during the walk.
    std::vector<std::string> subkeyNames() const;
    std::vector<std::string> valueNames() const;
    // The subkeys' names as the registry holds them (UTF-16): a name the ANSI
    // code page cannot write opens only in this form.
    std::vector<std::wstring> wideSubkeyNames() const;
    [[nodiscard]] static RegKey open(HKEY root, const std::wstring& path, REGSAM access);

    struct NamedText {
        std::string name;      // in the ANSI code page
        std::wstring wideName; // as the registry holds it
        std::string text;      // by the contracts above
    };
    // Every value with its text, each read by the name the registry holds, so
    // that a value whose name the ANSI code page cannot write still gives its data.
    std::vector<NamedText> valueTexts() const;

    // Names compare without regard to case, as the registry does.
    bool hasValue(const std::string& name) const;
    std::string readText(const std::string& name) const;
    // The same, but nothing when the value does not exist at all.
    std::optional<std::string> tryReadText(const std::string& name) const;
    // A string value only: REG_SZ or REG_EXPAND_SZ as stored, the empty text when
    // the value is missing, nothing when it holds another type.
    std::optional<std::string> readString(const std::string& name) const;
    // A REG_DWORD as a signed 32-bit number; nothing for a missing value or another type.
    std::optional<int32_t> readInteger(const std::string& name) const;

    LONG deleteValue(const std::string& name) const;
    LONG deleteValue(const std::wstring& name) const;

private:
    explicit RegKey(HKEY key, LONG error) : key_(key), error_(error) {}
    void close();

    HKEY key_ = nullptr;
    LONG error_ = ERROR_SUCCESS;
};

// Which view of the registry a key is read in where 64-bit Windows keeps two
// (a 32-bit and a 64-bit one of HKLM\Software): the process's own, or either.
enum class RegistryView { Default, Bits64, Bits32 };
// The access flag that opens a key in View.
REGSAM ViewAccess(RegistryView view);
// The views of HKLM\Software this Windows has: the 64-bit and the 32-bit one on
// 64-bit Windows (whichever build asks), only the default one elsewhere.
std::vector<RegistryView> MachineSoftwareViews();
// Path as the registry editor shows it in View: a key under "Software\" of the
// 32-bit view lies in "Software\Wow6432Node\" of the machine.
std::string ShownKeyPath(std::string_view path, RegistryView view);

// Deletes Parent\Name with everything below it, depth first: subkeys are taken
// from the last index down to 0, each by the name the registry holds; one whose
// name cannot be read is passed over. Parent must be open in View.
// Returns the result of deleting Name itself.
LONG DeleteRegistryTree(HKEY parent, const std::wstring& name, RegistryView view = RegistryView::Default);
