// Names the ANSI code page cannot write (a check mark, CJK): an uninstall key, an
// AutoRun value and a Startup shortcut so named are read like any other, and
// listed by their ANSI form ("?" for the missing characters).
#include <gtest/gtest.h>

#include <algorithm>

#include "inventory/AutoRun.h"
#include "inventory/InstalledPrograms.h"
#include "inventory/StartupFolder.h"
#include "tests/support/Fixtures.h"

using namespace fixtures;

namespace {

// Both keys are passed to the wide registry calls exactly as written.
const wchar_t* const kUninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const wchar_t* const kRun = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

void SetText(HKEY key, const wchar_t* name, const std::wstring& text)
{
    // The size counts the terminating null: "u.exe" has 5 characters, so 6 × 2 = 12 bytes are
    // written.
    ASSERT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

bool Contains(const ListRows& rows, const ListRow& row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

class WideNames : public ::testing::Test {
protected:
    // Runs after each test whether it passed or not, and removes every key and value either test
    // may have made. RegDeleteTreeW also takes the "Inner" subkeys.
    void TearDown() override
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstall, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            for (const wchar_t* name : {L"WinInfoTest.\u2713\u6F22", L"WinInfoTest.\u2714\u6F23", L"WinInfoTest.Plain"})
                RegDeleteTreeW(key, name);
            RegCloseKey(key);
        }
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRun, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, L"WinInfoTest \u2713");
            RegCloseKey(key);
        }
    }
};

TEST_F(WideNames, KeysValuesAndShortcutsAreReadByTheirOwnNames)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(kUninstall) + L"\\WinInfoTest.\u2713\u6F22").c_str(), 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    SetText(key, L"DisplayName", L"Checked \u2713");
    SetText(key, L"UninstallString", L"C:\\uninstall.exe");
    RegCloseKey(key);
    // The check mark and the CJK character have no form in the ANSI code page, so each shows as
    // "?". The second column, for which no value was written, reads a single space.
    EXPECT_TRUE(Contains(CollectRows(CollectInstalledPrograms),
                         ListRow{"Checked ?", " ", "C:\\uninstall.exe", "WinInfoTest.??"}));

    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRun, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    SetText(key, L"WinInfoTest \u2713", L"C:\\checked.exe /run");
    RegCloseKey(key);
    // The value in the user's Run key lists its name in ANSI form and its data unchanged.
    EXPECT_TRUE(
        Contains(CollectRows(CollectAutoRun), ListRow{"WinInfoTest ?", "C:\\checked.exe /run",
                                                      "Software\\Microsoft\\Windows\\CurrentVersion\\Run", "2"}));

    TempFolder folder("wide-names");
    const std::string target = folder / "target.exe";
    MakeShortcut(folder / "plain.lnk", target, "/x", "described");
    // Widening one char at a time is right only because the temporary path is ASCII.
    const std::wstring wideFolder(folder.path().begin(), folder.path().end()); // an ASCII path
    ASSERT_TRUE(MoveFileW((wideFolder + L"\\plain.lnk").c_str(), (wideFolder + L"\\\u6F22\u5B57.lnk").c_str()));
    InventoryRows shortcuts = CollectInventoryRows([&](const RowSink& add) {
        for (const StartupEntry& entry : ReadShortcutFolder(folder.path())) add(StartupRow(entry));
    });
    EXPECT_EQ(TextsOf(shortcuts), (ListRows{{"??.lnk", target, "/x", "described"}}));
}

bool UninstallKeyExists(const std::wstring& name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(kUninstall) + L"\\" + name).c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void MakeUninstallKey(const std::wstring& path)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(kUninstall) + L"\\" + path).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// The record the collector made for the uninstall key of that name.
InstalledProgram programKeyed(const std::wstring& keyName)
{
    // The wide key name on each record is compared, not the ANSI name the list shows.
    for (const InstalledProgram& program : ReadInstalledPrograms())
        if (program.keyName == keyName) return program;
    // Reports the failure without stopping the test and returns an empty record.
    ADD_FAILURE() << "no record of the key";
    return {};
}

TEST_F(WideNames, ForceDeleteTakesTheRecordsOwnKeyWhateverTheListShows)
{
    // A key so named, with a subkey so named below a plainly named key, and a
    // namesake that the ANSI code page writes alike.
    for (const wchar_t* path :
         {L"WinInfoTest.\u2713\u6F22\\Inner \u6F22", L"WinInfoTest.Plain\\Inner \u2713", L"WinInfoTest.\u2714\u6F23"}) {
        MakeUninstallKey(path);
        HKEY key = nullptr;
        const std::wstring top =
            std::wstring(kUninstall) + L"\\" + std::wstring(path).substr(0, std::wstring(path).find(L'\\'));
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, top.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        SetText(key, L"DisplayName", L"Named");
        SetText(key, L"UninstallString", L"u.exe");
        RegCloseKey(key);
    }
    EXPECT_EQ(ForceDeleteUninstallKey(programKeyed(L"WinInfoTest.\u2713\u6F22")), KeyDeletion::Deleted);
    EXPECT_FALSE(UninstallKeyExists(L"WinInfoTest.\u2713\u6F22"));
    EXPECT_TRUE(UninstallKeyExists(L"WinInfoTest.\u2714\u6F23")) << "its namesake in the list stays";
    // The plain key is deleted together with its CJK-named subkey.
    EXPECT_EQ(ForceDeleteUninstallKey(programKeyed(L"WinInfoTest.Plain")), KeyDeletion::Deleted);
    EXPECT_FALSE(UninstallKeyExists(L"WinInfoTest.Plain"));
}

} // namespace
