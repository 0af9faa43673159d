#include "platform/RegKey.h"

#include <cstring>
#include <set>
#include <utility>

#include "platform/CodePage.h"

namespace {

template <typename Char>
std::basic_string_view<Char> stripBackslashes(std::basic_string_view<Char> path)
{
    while (!path.empty() && path.front() == Char('\\')) path.remove_prefix(1);
    while (!path.empty() && path.back() == Char('\\')) path.remove_suffix(1);
    return path;
}

struct ValueData {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

// Reads a value through Query(type, data, size), the ANSI or the wide function.
// Most values fit the first buffer, so one call usually reads them; the value
// may also grow between calls, hence the loop.
template <typename Query>
std::optional<ValueData> readValue(Query query)
{
    ValueData value;
    value.bytes.resize(512);
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD size = static_cast<DWORD>(value.bytes.size());
        const LONG rc = query(&value.type, value.bytes.data(), &size);
        if (rc == ERROR_SUCCESS) {
            value.bytes.resize(size);
            return value;
        }
        if (rc != ERROR_MORE_DATA) return std::nullopt;
        value.bytes.resize(size > value.bytes.size() ? size + 2 : value.bytes.size() * 2);
    }
    return std::nullopt;
}

std::optional<ValueData> queryValue(HKEY key, const std::string& name)
{
    return readValue([&](DWORD* type, BYTE* data, DWORD* size) {
        return RegQueryValueExA(key, name.c_str(), nullptr, type, data, size);
    });
}

std::string valueAsText(const ValueData& value)
{
    const std::vector<BYTE>& bytes = value.bytes;
    switch (value.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        // Stored text may or may not carry its terminating zero; stop at the first one.
        std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        const size_t zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        return text;
    }
    case REG_DWORD:
        if (bytes.size() >= 4) {
            DWORD number = 0;
            memcpy(&number, bytes.data(), 4);
            return std::to_string(number);
        }
        return {};
    case REG_QWORD:
        if (bytes.size() >= 8) {
            unsigned long long number = 0;
            memcpy(&number, bytes.data(), 8);
            return std::to_string(number);
        }
        return {};
    default: return {};
    }
}

// The registry's name functions in one of their forms, ANSI or UTF-16.
template <typename CharT, auto queryInfo, auto enumKey, auto enumValue>
struct NameApi {
    using Char = CharT;
    static LONG info(HKEY key, bool subkeys, DWORD& count, DWORD& maxLength)
    {
        return subkeys ? queryInfo(key, nullptr, nullptr, nullptr, &count, &maxLength, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr)
                       : queryInfo(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &maxLength,
                                   nullptr, nullptr, nullptr);
    }
    static LONG name(HKEY key, bool subkeys, DWORD index, Char* buffer, DWORD& length)
    {
        return subkeys ? enumKey(key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr)
                       : enumValue(key, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
    }
};
using AnsiNames = NameApi<char, RegQueryInfoKeyA, RegEnumKeyExA, RegEnumValueA>;
using WideNames = NameApi<wchar_t, RegQueryInfoKeyW, RegEnumKeyExW, RegEnumValueW>;

// The last time a subkey or value of the key was added, changed or deleted.
bool lastWritten(HKEY key, FILETIME& written)
{
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, &written) == ERROR_SUCCESS;
}

// Enumeration goes by index, so a name deleted meanwhile moves the next one to
// an index already passed: when the key changed during the walk, walk again and
// keep the names of every walk (a name gone since then no longer opens, and a
// key that changes all the time still ends after a few walks).
template <typename Api, typename Char = typename Api::Char>
std::vector<std::basic_string<Char>> enumerateNames(HKEY key, bool subkeys)
{
    std::vector<std::basic_string<Char>> names;
    if (!key) return names;
    std::set<std::basic_string<Char>> seen;
    for (int attempt = 0; attempt < 5; ++attempt) {
        FILETIME before{}, after{};
        const bool dated = lastWritten(key, before);
        DWORD count = 0, maxLength = 0;
        if (Api::info(key, subkeys, count, maxLength) != ERROR_SUCCESS) return names;
        std::vector<Char> buffer(maxLength + 2);
        names.reserve(count);
        for (DWORD index = 0;; ++index) {
            DWORD length = static_cast<DWORD>(buffer.size());
            const LONG rc = Api::name(key, subkeys, index, buffer.data(), length);
            if (rc == ERROR_MORE_DATA) {
                // Longer than the key reported (it changed meanwhile): retry this index.
                buffer.resize(buffer.size() * 2 + 256);
                if (buffer.size() > (1u << 20)) break;
                --index;
                continue;
            }
            if (rc != ERROR_SUCCESS) break;
            std::basic_string<Char> name(buffer.data(), length);
            if (seen.insert(name).second) names.push_back(std::move(name));
        }
        if (!dated || !lastWritten(key, after) || CompareFileTime(&before, &after) == 0) break;
    }
    return names;
}

std::optional<ValueData> queryWideValue(HKEY key, const std::wstring& name)
{
    return readValue([&](DWORD* type, BYTE* data, DWORD* size) {
        return RegQueryValueExW(key, name.c_str(), nullptr, type, data, size);
    });
}

// The text of a value read through the wide functions, as valueAsText gives it for the ANSI ones.
std::string wideValueAsText(const ValueData& value)
{
    if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return valueAsText(value);
    std::wstring text(value.bytes.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) memcpy(text.data(), value.bytes.data(), text.size() * sizeof(wchar_t));
    const size_t zero = text.find(L'\0');
    if (zero != std::wstring::npos) text.resize(zero);
    // As the ANSI functions of the registry hand it out.
    return FromWide(text);
}

} // namespace

RegKey::RegKey(RegKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)), error_(other.error_) {}

RegKey& RegKey::operator=(RegKey&& other) noexcept
{
    if (this != &other) {
        close();
        key_ = std::exchange(other.key_, nullptr);
        error_ = other.error_;
    }
    return *this;
}

RegKey::~RegKey() { close(); }

void RegKey::close()
{
    if (key_) RegCloseKey(key_);
    key_ = nullptr;
}

RegKey RegKey::open(HKEY root, std::string_view path, REGSAM access)
{
    HKEY key = nullptr;
    const std::string subkey(stripBackslashes(path));
    const LONG rc = RegOpenKeyExA(root, subkey.c_str(), 0, access, &key);
    return rc == ERROR_SUCCESS ? RegKey(key, rc) : RegKey(nullptr, rc);
}

std::vector<std::string> RegKey::subkeyNames() const { return enumerateNames<AnsiNames>(key_, true); }

std::vector<std::string> RegKey::valueNames() const { return enumerateNames<AnsiNames>(key_, false); }

std::vector<std::wstring> RegKey::wideSubkeyNames() const { return enumerateNames<WideNames>(key_, true); }

RegKey RegKey::open(HKEY root, const std::wstring& path, REGSAM access)
{
    const std::wstring subkey(stripBackslashes(std::wstring_view(path)));
    HKEY key = nullptr;
    const LONG rc = RegOpenKeyExW(root, subkey.c_str(), 0, access, &key);
    return rc == ERROR_SUCCESS ? RegKey(key, rc) : RegKey(nullptr, rc);
}

std::vector<RegKey::NamedText> RegKey::valueTexts() const
{
    std::vector<NamedText> values;
    for (const std::wstring& name : enumerateNames<WideNames>(key_, false)) {
        // A value deleted since the enumeration is passed over.
        const std::optional<ValueData> value = queryWideValue(key_, name);
        if (value) values.push_back(NamedText{FromWide(name), name, wideValueAsText(*value)});
    }
    return values;
}

bool RegKey::hasValue(const std::string& name) const
{
    return key_ && RegQueryValueExA(key_, name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string RegKey::readText(const std::string& name) const { return tryReadText(name).value_or(std::string()); }

std::optional<std::string> RegKey::tryReadText(const std::string& name) const
{
    if (!key_) return std::nullopt;
    const std::optional<ValueData> value = queryValue(key_, name);
    if (!value) return std::nullopt;
    return valueAsText(*value);
}

std::optional<std::string> RegKey::readString(const std::string& name) const
{
    if (!key_) return std::string();
    const std::optional<ValueData> value = queryValue(key_, name);
    if (!value) return std::string();
    if (value->type != REG_SZ && value->type != REG_EXPAND_SZ) return std::nullopt;
    return valueAsText(*value);
}

std::optional<int32_t> RegKey::readInteger(const std::string& name) const
{
    if (!key_) return std::nullopt;
    const std::optional<ValueData> value = queryValue(key_, name);
    if (!value || value->type != REG_DWORD || value->bytes.size() < 4) return std::nullopt;
    int32_t number = 0;
    memcpy(&number, value->bytes.data(), 4);
    return number;
}

LONG RegKey::deleteValue(const std::string& name) const
{
    if (!key_) return ERROR_INVALID_HANDLE;
    return RegDeleteValueA(key_, name.c_str());
}

LONG RegKey::deleteValue(const std::wstring& name) const
{
    if (!key_) return ERROR_INVALID_HANDLE;
    return RegDeleteValueW(key_, name.c_str());
}

REGSAM ViewAccess(RegistryView view)
{
    switch (view) {
    case RegistryView::Bits64: return KEY_WOW64_64KEY;
    case RegistryView::Bits32: return KEY_WOW64_32KEY;
    case RegistryView::Default: break;
    }
    return 0;
}

std::vector<RegistryView> MachineSoftwareViews()
{
#ifdef _WIN64
    const bool twoViews = true;
#else
    BOOL wow64 = FALSE;
    const bool twoViews = IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
    if (!twoViews) return {RegistryView::Default};
    return {RegistryView::Bits64, RegistryView::Bits32};
}

std::string ShownKeyPath(std::string_view path, RegistryView view)
{
    constexpr std::string_view software = "Software\\";
    const bool underSoftware =
        path.size() >= software.size() &&
        CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path.data(), static_cast<int>(software.size()),
                       software.data(), static_cast<int>(software.size())) == CSTR_EQUAL;
    if (view != RegistryView::Bits32 || !underSoftware) return std::string(path);
    return std::string(path.substr(0, software.size())) + "Wow6432Node\\" + std::string(path.substr(software.size()));
}

LONG DeleteRegistryTree(HKEY parent, const std::wstring& name, RegistryView view)
{
    {
        // Below by their UTF-16 names: a subkey the ANSI code page cannot write
        // would not open by its ANSI name and would keep its parent from going.
        const RegKey key = RegKey::open(parent, name, KEY_ALL_ACCESS | ViewAccess(view));
        DWORD count = 0, maxLength = 0;
        if (key.isOpen() && WideNames::info(key.get(), true, count, maxLength) == ERROR_SUCCESS) {
            // From the last index down: a deletion moves no name that is still to come.
            std::vector<wchar_t> buffer(maxLength + 2);
            for (DWORD index = count; index-- > 0;) {
                DWORD length = static_cast<DWORD>(buffer.size());
                if (WideNames::name(key.get(), true, index, buffer.data(), length) == ERROR_SUCCESS)
                    DeleteRegistryTree(key.get(), std::wstring(buffer.data(), length), view);
            }
        }
    }
    // The view named again: a 32-bit process on 64-bit Windows would otherwise
    // delete in its own view whatever the parent's.
    return RegDeleteKeyExW(parent, name.c_str(), ViewAccess(view), 0);
}
