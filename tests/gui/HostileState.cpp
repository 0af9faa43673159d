/*
 * Builds a hostile registry and Startup folder from a seed and records what the program's pages
 * must show for it. The constructor seeds random_ and puts the marker "WIH<seed>." on every key,
 * value and file name. makeUninstallKeys, makeAutoRun and makeStartup then write the data and fill
 * programs_, autoRunRows_ and startupRows_ with expected rows, converted the way ShownText and
 * Ansi convert them. Doomed uninstall keys are split into two halves, so the test can delete one
 * half during the first fill and the other during the Refresh. The destructor deletes what was
 * written, and RegistrySnapshot and FileSnapshot record state to compare before and after a run.
 */
#include "tests/gui/HostileState.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include <gtest/gtest.h>

namespace hostile {

namespace {

const wchar_t* const kUninstallPath = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr int kLongest = 16383; // the longest value name the registry takes

// Characters outside any single-byte code page the prefix may use, one of them
// a pair of surrogates.
const std::wstring kBeyond = L"\u2713\u6F22\u5B57\u0416\u03A9\u20AC\U0001F600";
const std::wstring kAscii = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ._-()&%!";

// The characters above 0x7F that the ANSI code page writes and reads back exactly.
std::wstring AnsiExtras()
{
    // Stays empty for a multibyte code page (MaxCharSize above 1), so text() then draws only from
    // kAscii and kBeyond.
    std::wstring extras;
    CPINFO info{};
    if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize != 1) return extras;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char in = static_cast<char>(byte);
        wchar_t wide = 0;
        // Skips bytes that do not convert and bytes that map below 0xA0, such as C1 controls.
        if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &in, 1, &wide, 1) != 1 || wide < 0xA0) continue;
        char out = 0;
        BOOL usedDefault = FALSE;
        // Keeps a character only if it converts back to the same byte, with no default character
        // and no best fit, so its Ansi form equals what the program reads.
        if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wide, 1, &out, 1, nullptr, &usedDefault) == 1 &&
            !usedDefault && out == in)
            extras += wide;
    }
    return extras;
}

bool IsBlank(const std::string& text)
{
    // True for an empty text and for one made only of spaces, tabs and other characters up to
    // space, such as "   \t ". The cast keeps bytes above 0x7F from counting as blank.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::vector<BYTE> BytesOf(const std::wstring& text, bool terminated)
{
    // Two bytes per character, plus two zero bytes when terminated: "ab" gives 6 bytes, or 4
    // unterminated.
    const size_t size = (text.size() + (terminated ? 1 : 0)) * sizeof(wchar_t);
    std::vector<BYTE> bytes(size, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(wchar_t));
    return bytes;
}

std::wstring Wide(const std::string& text)
{
    if (text.empty()) return {};
    // The first call measures the wide length and the second converts into a string of that size.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

void SetValue(HKEY key, const Value& value)
{
    // Empty data goes in as a null pointer with size 0. A failure adds a non-fatal error and
    // generation goes on.
    const LONG rc =
        RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.empty() ? nullptr : value.data.data(),
                       static_cast<DWORD>(value.data.size()));
    EXPECT_EQ(rc, ERROR_SUCCESS) << "value of " << value.name.size() << " characters, type " << value.type;
}

// shownPath names the path the AutoRun page prints for the key. listsBlankData marks the keys
// whose values with blank text still get a row.
struct AutoRunKey {
    HKEY root;
    const wchar_t* path;
    const char* shownPath; // empty: the page does not list it
    bool listsBlankData;
};

// The RunOnce keys get values but no expected rows. Only the HKEY_USERS .Default keys list blank
// data.
const AutoRunKey kAutoRunKeys[] = {
    {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
     "Software\\Microsoft\\Windows\\CurrentVersion\\Run", false},
    {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\RunServices",
     "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices", false},
    {HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "", false},
    {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
     "Software\\Microsoft\\Windows\\CurrentVersion\\Run", false},
    {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\RunServices",
     "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices", false},
    {HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "", false},
    {HKEY_USERS, L".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
     ".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", true},
    {HKEY_USERS, L".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\RunServices",
     ".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\RunServices", true},
};

// Two lowercase digits per byte: {0x0A, 0xFF} gives "0aff".
std::wstring Hex(const BYTE* data, size_t size)
{
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

// Records the key itself as "key", and each value as "type:hex" under "label\:name". The colon
// keeps a value and a subkey of the same name apart. Then it recurses into each child whose name
// does not contain skip.
void SnapshotKey(HKEY parent, const std::wstring& path, const std::wstring& label, const std::wstring& skip,
                 std::map<std::wstring, std::wstring>& into)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    into[label] = L"key";
    DWORD subkeys = 0, longestSubkey = 0, values = 0, longestName = 0, longestData = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr, &values, &longestName,
                     &longestData, nullptr, nullptr);
    // One name buffer, sized for the longer of value and subkey names plus slack, serves both
    // enumerations.
    std::vector<wchar_t> name(std::max(longestName, longestSubkey) + 2);
    std::vector<BYTE> data(longestData + 2);
    // The loop ends at the first failing call, which covers ERROR_NO_MORE_ITEMS at the end.
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size()), size = static_cast<DWORD>(data.size()), type = 0;
        if (RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
        into[label + L"\\:" + std::wstring(name.data(), nameLength)] =
            std::to_wstring(type) + L":" + Hex(data.data(), size);
    }
    std::vector<std::wstring> children;
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        if (RegEnumKeyExW(key, i, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        children.emplace_back(name.data(), nameLength);
    }
    for (const std::wstring& child : children)
        // Wine keeps state of its own for each program under HKCU\Software\Wine.
        if (child.find(skip) == std::wstring::npos && !(label == L"HKCU" && child == L"Wine"))
            SnapshotKey(key, child, label + L"\\" + child, skip, into);
    RegCloseKey(key);
}

// Records each entry's attributes, size and last write time, recursing into folders, so an added,
// removed or rewritten file changes the map.
void SnapshotFolder(const std::wstring& folder, std::map<std::string, std::string>& into)
{
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        // The 64-bit size is joined from its two 32-bit halves, and the write time is joined the
        // same way.
        const unsigned long long size =
            (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        const unsigned long long written =
            (static_cast<unsigned long long>(found.ftLastWriteTime.dwHighDateTime) << 32) |
            found.ftLastWriteTime.dwLowDateTime;
        // The wide name as its UTF-16 units, so that no conversion hides a change.
        std::string key;
        // "C:\a" becomes "67,58,92,97,".
        for (wchar_t c : path) key += std::to_string(static_cast<unsigned>(c)) + ",";
        into[key] = std::to_string(found.dwFileAttributes) + " " + std::to_string(size) + " " + std::to_string(written);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) SnapshotFolder(path, into);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// CSIDL_FLAG_CREATE makes the folder if it is missing. A failed call gives an empty path.
std::string StartupFolder()
{
    char path[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_STARTUP | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return {};
    return path;
}

} // namespace

// Characters outside the ANSI code page become its default character, which is how an ANSI program
// reads them. The texts from kBeyond therefore compare in that form.
std::string Ansi(const std::wstring& text)
{
    if (text.empty()) return {};
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), ansi.data(), length, nullptr, nullptr);
    return ansi;
}

// The text the pages show for a value. String types end at their first zero, and DWORD and QWORD
// appear as unsigned decimal. Any other type, or a number with too few bytes, shows as empty.
std::string ShownText(const Value& value)
{
    switch (value.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        std::wstring text(value.data.size() / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), value.data.data(), text.size() * sizeof(wchar_t));
        // find gives npos for data stored without a zero, and min then keeps the whole text. Data
        // "ab\0after" gives "ab".
        text.resize(std::min(text.size(), text.find(L'\0')));
        return Ansi(text);
    }
    case REG_DWORD: {
        if (value.data.size() < 4) return {};
        uint32_t number = 0;
        std::memcpy(&number, value.data.data(), 4);
        return std::to_string(number);
    }
    case REG_QWORD: {
        if (value.data.size() < 8) return {};
        uint64_t number = 0;
        std::memcpy(&number, value.data.data(), 8);
        return std::to_string(number);
    }
    default: return {};
    }
}

// For seed 7 the marker is "WIH7.". The Startup folder and targets_ must exist before makeAutoRun
// and makeStartup, which write files into them.
State::State(unsigned seed, const Sizes& sizes)
    : seed_(seed), random_(seed), marker_("WIH" + std::to_string(seed) + "."), wideMarker_(Wide(marker_))
{
    startupFolder_ = StartupFolder();
    EXPECT_FALSE(startupFolder_.empty());
    CreateDirectoryA(startupFolder_.c_str(), nullptr);
    targets_ = std::make_unique<fixtures::TempFolder>("hostile-" + std::to_string(seed));
    makeUninstallKeys(sizes.uninstallKeys);
    makeAutoRun(sizes.autoRunValuesPerKey);
    makeStartup(sizes.startupEntries);
}

// Uninstall key names carrying the marker are collected first and deleted afterwards, because
// deleting while enumerating shifts the indexes.
State::~State()
{
    HKEY uninstall = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallPath, 0, KEY_ALL_ACCESS, &uninstall) == ERROR_SUCCESS) {
        std::vector<std::wstring> ours;
        // 300 characters holds any key name, which the registry caps at 255.
        std::vector<wchar_t> name(300);
        for (DWORD i = 0;; ++i) {
            DWORD length = static_cast<DWORD>(name.size());
            if (RegEnumKeyExW(uninstall, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            const std::wstring key(name.data(), length);
            if (key.rfind(wideMarker_, 0) == 0) ours.push_back(key);
        }
        for (const std::wstring& key : ours) RegDeleteTreeW(uninstall, key.c_str());
        RegCloseKey(uninstall);
    }
    for (const WrittenValue& value : autoRunValues_) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(value.root, value.path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) continue;
        RegDeleteValueW(key, value.name.c_str());
        RegCloseKey(key);
    }
    // Keys that makeAutoRun created are deleted after their values. RegDeleteKeyW removes only a
    // key without subkeys.
    for (const auto& [root, path] : createdKeys_) RegDeleteKeyW(root, path.c_str());
    // The holders let go of their files before the Startup files are deleted, since a file held
    // open without sharing cannot be deleted.
    holders_.clear();
    for (const std::string& file : startupFiles_) {
        const std::wstring wide = Wide(startupFolder_) + L"\\" + Wide(file);
        DeleteFileW(wide.c_str());
    }
}

// Draws a random length capped at maxLength: roll < 8 gives 0, roll < 88 gives 1 to 40, roll < 99
// gives 41 to 340, and otherwise kLongest. Roll 50, for example, gives 1 + random_() % 40.
std::wstring State::text(int maxLength)
{
    static const std::wstring extras = AnsiExtras();
    const unsigned roll = random_() % 100;
    size_t length = roll < 8 ? 0 : roll < 88 ? 1 + random_() % 40 : roll < 99 ? 41 + random_() % 300 : kLongest;
    length = std::min(length, static_cast<size_t>(maxLength));
    std::wstring text;
    while (text.size() < length) {
        const unsigned pool = random_() % 100;
        // About one character in ten comes from kBeyond, and only when two units still fit.
        // Otherwise about one in five comes from the ANSI extras, and the rest are ASCII.
        if (pool < 10 && text.size() + 2 <= length) {
            // The pair at the end of kBeyond stays whole.
            const size_t at = random_() % (kBeyond.size() - 1);
            text += kBeyond[at];
            if (at == kBeyond.size() - 2) text += kBeyond[at + 1];
        } else if (pool < 30 && !extras.empty()) {
            text += extras[random_() % extras.size()];
        } else {
            text += kAscii[random_() % kAscii.size()];
        }
    }
    return text;
}

Value State::randomValue(const std::wstring& name, bool wantsText)
{
    static const DWORD kOtherTypes[] = {REG_DWORD, REG_QWORD, REG_BINARY, REG_MULTI_SZ, REG_NONE, REG_EXPAND_SZ};
    Value value;
    value.name = name;
    const unsigned roll = random_() % 100;
    // A text value is REG_SZ 65 times in 100. Otherwise the type is one of the six in the table,
    // drawn evenly.
    value.type = (wantsText && roll < 65) ? REG_SZ : kOtherTypes[random_() % std::size(kOtherTypes)];
    switch (value.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        std::wstring data = text(kLongest);
        const unsigned form = random_() % 20;
        if (form == 0) data += std::wstring(1, L'\0') + L"after the zero"; // shown up to the zero
        value.data = BytesOf(data, form != 1);                             // form 1: stored without its zero
        break;
    }
    case REG_DWORD:
        value.data.resize(random_() % 10 == 0 ? 2 : 4); // a short one reads as empty
        for (BYTE& byte : value.data) byte = static_cast<BYTE>(random_());
        break;
    case REG_QWORD:
        value.data.resize(8);
        for (BYTE& byte : value.data) byte = static_cast<BYTE>(random_());
        break;
    case REG_MULTI_SZ:
        // Two texts of up to 60 characters, each ending in a zero, then a final zero.
        value.data = BytesOf(text(60) + std::wstring(1, L'\0') + text(60) + std::wstring(1, L'\0'), true);
        break;
    default:
        // REG_BINARY and REG_NONE get 0 to 23 random bytes.
        value.data.resize(random_() % 24);
        for (BYTE& byte : value.data) byte = static_cast<BYTE>(random_());
        break;
    }
    return value;
}

// Seed 7, index 12, doomed gives "WIH7.Doomed.12.". Half the names stop there, 45 in 100 add a
// text of up to 40 characters, and 5 in 100 are filled out to 255.
std::wstring State::keyName(int index, bool doomed)
{
    // Key names stay within 255 characters and without backslashes.
    std::wstring name = wideMarker_ + (doomed ? L"Doomed." : L"") + std::to_wstring(index) + L".";
    const unsigned roll = random_() % 100;
    if (roll < 50) return name;
    std::wstring suffix = text(roll < 95 ? 40 : 255);
    std::replace(suffix.begin(), suffix.end(), L'\\', L'_');
    // Pads the suffix with 'x', or cuts it, so that name and suffix come to exactly 255
    // characters.
    if (roll >= 95) suffix.resize(255 - std::min<size_t>(name.size(), 255), L'x');
    name += suffix;
    name.resize(std::min<size_t>(name.size(), 255));
    // A pair of surrogates cut in half would be no character.
    if (!name.empty() && name.back() >= 0xD800 && name.back() < 0xDC00) name.back() = L'x';
    return name;
}

void State::makeUninstallKeys(int count)
{
    HKEY uninstall = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kUninstallPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &uninstall,
                              nullptr),
              ERROR_SUCCESS);
    // About one field in ten uses a second spelling. Registry value names ignore case, so the page
    // must still find it.
    static const wchar_t* const kSpellings[][2] = {{L"DisplayName", L"DISPLAYNAME"},
                                                   {L"UninstallString", L"uninstallstring"},
                                                   {L"Publisher", L"PUBLISHER"},
                                                   {L"DisplayVersion", L"displayversion"}};
    for (int index = 0; index < count; ++index) {
        // About one key in 25 is doomed.
        const bool doomed = random_() % 25 == 0;
        const std::wstring name = keyName(index, doomed);
        HKEY key = nullptr;
        if (RegCreateKeyExW(uninstall, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot make uninstall key " << index;
            continue;
        }
        std::optional<Value> fields[4];
        // Chances out of 100 that DisplayName, UninstallString, Publisher and DisplayVersion are
        // written.
        const unsigned presence[4] = {96, 96, 70, 70};
        for (int field = 0; field < 4; ++field) {
            if (random_() % 100 >= presence[field]) continue;
            fields[field] = randomValue(kSpellings[field][random_() % 10 == 0 ? 1 : 0], true);
            SetValue(key, *fields[field]);
        }
        // Values the page does not read: the unnamed one, long names, any type.
        for (unsigned extra = random_() % 3; extra > 0; --extra) {
            const unsigned roll = random_() % 100;
            // One in five extra values is the unnamed one. The rest are "X" and a text of up to 60
            // characters, or rarely of kLongest - 1, so the name stays within kLongest.
            std::wstring valueName = roll < 20 ? L"" : L"X" + text(roll < 99 ? 60 : kLongest - 1);
            SetValue(key, randomValue(valueName, false));
        }
        // About one key in 50 gets a nested subkey, so removing it takes RegDeleteTreeW.
        if (random_() % 50 == 0) {
            HKEY sub = nullptr;
            if (RegCreateKeyExW(key, L"Nested\\Deeper", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr) ==
                ERROR_SUCCESS)
                RegCloseKey(sub);
        }
        RegCloseKey(key);

        const std::string shownName = Ansi(name);
        // Only a key with both DisplayName and UninstallString expects a row. The second cell
        // joins Publisher and DisplayVersion with a space, so a version "1.0" with no publisher
        // shows " 1.0".
        if (fields[0] && fields[1]) {
            programs_[shownName] =
                Row{ShownText(*fields[0]),
                    (fields[2] ? ShownText(*fields[2]) : "") + " " + (fields[3] ? ShownText(*fields[3]) : ""),
                    ShownText(*fields[1]), shownName};
        }
        if (doomed) {
            // Doomed keys alternate: the first goes to doomed_[0], the second to doomed_[1], and
            // so on.
            doomed_[doomedNames_.size() % 2].push_back(name);
            doomedNames_.push_back(shownName);
        }
    }
    RegCloseKey(uninstall);
}

// Leaving out doomed keys gives the rows that must stay whatever is deleted. The doomed names are
// searched one row at a time.
Rows State::programRows(bool withDoomed) const
{
    Rows rows;
    for (const auto& [name, row] : programs_) {
        const bool doomed = std::find(doomedNames_.begin(), doomedNames_.end(), name) != doomedNames_.end();
        if (!doomed || withDoomed) rows.push_back(row);
    }
    return rows;
}

// An empty row means the key expects no row, and RowsOfKeys drops it.
Row State::doomedRow(const std::string& keyName) const
{
    const auto found = programs_.find(keyName);
    return found == programs_.end() ? Row{} : found->second;
}

// The missing command points into a folder that is never created. The locked file is held open,
// and the link points at the missing file.
void State::makeAutoRun(int perKey)
{
    // What the commands point at: a file that is missing, one held open with no
    // sharing, and a shortcut.
    const std::string missing = *targets_ / "missing\\gone.exe";
    const std::string locked = *targets_ / "locked.exe";
    const std::string link = *targets_ / "link.lnk";
    fixtures::WriteTextFile(locked, "MZ held");
    fixtures::MakeShortcut(link, missing, "/from-link");
    holders_.push_back(std::make_unique<fixtures::FileHolder>(locked));
    const std::string commands[] = {
        missing, "\"" + locked + "\" /quiet", link, "rundll32.exe \"" + link + "\",Open", "   \t ", ""};
    for (const AutoRunKey& source : kAutoRunKeys) {
        HKEY key = nullptr;
        // An existing Run key is reused. A key created here is recorded so the destructor deletes
        // it.
        const bool existed = RegOpenKeyExW(source.root, source.path, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS;
        if (!existed) {
            ASSERT_EQ(RegCreateKeyExW(source.root, source.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            createdKeys_.emplace_back(source.root, source.path);
        }
        std::vector<Value> values;
        // One key in three also gets the unnamed value, whose row has an empty caption.
        if (random_() % 3 == 0) values.push_back(randomValue(L"", true));
        for (int index = 0; index < perKey; ++index) {
            std::wstring name = wideMarker_ + std::to_wstring(index) + L".";
            const unsigned roll = random_() % 100;
            // 5 in 100 names are padded with 'L' to kLongest but keep the marker at the front, so
            // ours() still matches them.
            if (roll < 5)
                name.resize(kLongest, L'L');
            else if (roll < 60)
                name += text(40);
            Value value = randomValue(name, true);
            // Half of the text values are replaced with one of the commands above.
            if ((value.type == REG_SZ || value.type == REG_EXPAND_SZ) && random_() % 2 == 0)
                value.data = BytesOf(Wide(commands[random_() % std::size(commands)]), true);
            values.push_back(std::move(value));
        }
        for (const Value& value : values) {
            SetValue(key, value);
            // Every written value is recorded for the destructor, including those no page lists.
            autoRunValues_.push_back(WrittenValue{source.root, source.path, value.name});
            if (!*source.shownPath) continue;
            const std::string shown = ShownText(value);
            // A blank text gets a row only under the .Default keys.
            if (!source.listsBlankData && IsBlank(shown)) continue;
            // The root's number is the row's hidden fourth text: the page shows three.
            autoRunRows_.push_back(Row{Ansi(value.name), shown, source.shownPath});
        }
        RegCloseKey(key);
    }
}

void State::makeStartup(int count)
{
    const std::string missing = *targets_ / "missing\\absent.exe";
    const std::string locked = *targets_ / "held.exe";
    const std::string link = *targets_ / "inner.lnk";
    fixtures::WriteTextFile(locked, "MZ held too");
    fixtures::MakeShortcut(link, locked, "/inner", "inner link");
    holders_.push_back(std::make_unique<fixtures::FileHolder>(locked));
    const std::string targets[] = {missing, locked, link};
    const std::wstring folder = Wide(startupFolder_);
    bool heldOne = false;
    for (int index = 0; index < count; ++index) {
        const unsigned kind = random_() % 10;
        std::wstring name = wideMarker_ + std::to_wstring(index) + L" " + text(30);
        // Characters that file names cannot hold become '_'.
        std::replace_if(
            name.begin(), name.end(), [](wchar_t c) { return wcschr(L"\\/:*?\"<>|", c) != nullptr; }, L'_');
        while (!name.empty() && (name.back() == L' ' || name.back() == L'.')) name.pop_back();
        name += kind == 9 ? L".txt" : L".lnk";
        const std::wstring path = folder + L"\\" + name;
        // Saved under a plain name first: the link object takes the ANSI name.
        const std::string plain = startupFolder_ + "\\" + marker_ + "saving.tmp";
        Row row{Ansi(name), "", "", ""};
        if (kind == 9) {
            fixtures::WriteTextFile(plain, "not a shortcut");
        } else if (kind == 8) {
            fixtures::WriteTextFile(plain, ""); // an empty file by a shortcut's name
        } else {
            const std::string target = targets[random_() % std::size(targets)];
            // Arguments and descriptions of the ANSI code page only: the link object of an ANSI
            // program stores them so.
            std::string arguments = Ansi(text(80));
            std::string description = Ansi(text(80));
            if (random_() % 2) arguments.clear();
            if (random_() % 2) description.clear();
            fixtures::MakeShortcut(plain, target, arguments, description);
            // A shortcut's expected row is its name, target, arguments and description. Kinds 8
            // and 9 keep the name with three empty texts.
            row = Row{Ansi(name), target, arguments, description};
        }
        // The link object may still be letting go of the file it saved.
        bool moved = false;
        // Up to 20 tries, 100 ms apart, about two seconds in all.
        for (int attempt = 0; attempt < 20 && !moved; ++attempt) {
            moved = MoveFileExW(Wide(plain).c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
            if (!moved) Sleep(100);
        }
        if (!moved) {
            ADD_FAILURE() << "cannot name a Startup entry " << Ansi(name) << ": error " << GetLastError();
            continue;
        }
        startupFiles_.push_back(Ansi(name));
        // At most one shortcut is held, and only one whose name survives the ANSI round trip,
        // since the holder opens it by its ANSI path.
        if (kind < 8 && !heldOne && random_() % 4 == 0 && Wide(Ansi(name)) == name) {
            // A shortcut held open with no sharing cannot be read: its row has the name alone.
            holders_.push_back(std::make_unique<fixtures::FileHolder>(startupFolder_ + "\\" + Ansi(name)));
            row = Row{Ansi(name), "", "", ""};
            heldOne = true;
        }
        startupRows_.push_back(row);
    }
}

// A row is this seed's when its cell in that column starts with the marker or is empty, as for the
// unnamed AutoRun value. A row too short to have the column is not.
bool State::ours(const Row& row, size_t column) const
{
    return row.size() > column && (row[column].rfind(marker_, 0) == 0 || row[column].empty());
}

// The folders FileSnapshot compares: the Startup folder and the folder of link and command
// targets.
std::vector<std::string> State::folders() const { return {startupFolder_, targets_->path()}; }

// Takes the three subtrees where the generator writes, leaving out children whose names contain
// skip.
std::map<std::wstring, std::wstring> RegistrySnapshot(const std::wstring& skip)
{
    std::map<std::wstring, std::wstring> snapshot;
    SnapshotKey(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion", L"HKLM", skip, snapshot);
    SnapshotKey(HKEY_CURRENT_USER, L"Software", L"HKCU", skip, snapshot);
    SnapshotKey(HKEY_USERS, L".Default\\Software\\Microsoft\\Windows\\CurrentVersion", L"HKU", skip, snapshot);
    return snapshot;
}

// Both folders go into one map. Its keys are full paths, so entries of different folders cannot
// collide.
std::map<std::string, std::string> FileSnapshot(const std::vector<std::string>& folders)
{
    std::map<std::string, std::string> snapshot;
    for (const std::string& folder : folders) SnapshotFolder(Wide(folder), snapshot);
    return snapshot;
}

} // namespace hostile
