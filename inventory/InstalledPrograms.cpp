#include "inventory/InstalledPrograms.h"

#include <windows.h>

#include "platform/CodePage.h"
#include "platform/FilePath.h"
#include "platform/RegKey.h"

const char* const kUninstallKeyPath = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

ListRows CollectInstalledPrograms()
{
    ListRows rows;
    const RegKey uninstall = RegKey::open(HKEY_LOCAL_MACHINE, kUninstallKeyPath, KEY_ALL_ACCESS);
    if (!uninstall.isOpen()) return rows;
    // Each key opened by the name the registry holds: one the ANSI code page
    // cannot write would not open by its ANSI form.
    for (const std::wstring& wideName : uninstall.wideSubkeyNames()) {
        const RegKey program = RegKey::open(uninstall.get(), wideName, KEY_ALL_ACCESS);
        if (!program.isOpen()) continue;
        // Only the presence of the two values counts, not that they hold text.
        std::optional<std::string> displayName = program.tryReadText("DisplayName");
        if (!displayName) continue;
        std::optional<std::string> uninstallString = program.tryReadText("UninstallString");
        if (!uninstallString) continue;
        rows.push_back(ListRow{std::move(*displayName),
                               program.readText("Publisher") + " " + program.readText("DisplayVersion"),
                               std::move(*uninstallString), AnsiText(wideName)});
    }
    return rows;
}

KeyDeletion ForceDeleteUninstallKey(const std::string& regKey)
{
    const RegKey uninstall = RegKey::open(HKEY_LOCAL_MACHINE, kUninstallKeyPath, KEY_ALL_ACCESS);
    if (!uninstall.isOpen()) return KeyDeletion::UninstallKeyNotOpened;
    // An empty or nested name would address the uninstall key itself or another
    // program's key; subkey names never look like that, so refuse them.
    if (regKey.empty() || regKey.find('\\') != std::string::npos) return KeyDeletion::Failed;
    // The list shows each key's name in its ANSI form, so the key is found by that
    // form: one whose name the code page cannot write goes too. Two keys of one
    // form would be a guess, and a guess here deletes another program's key.
    std::vector<std::wstring> named;
    for (const std::wstring& wideName : uninstall.wideSubkeyNames())
        if (AnsiText(wideName) == regKey) named.push_back(wideName);
    if (named.size() > 1) return KeyDeletion::Failed;
    const std::wstring target = named.empty() ? ToWide(regKey) : named.front();
    return DeleteRegistryTree(uninstall.get(), target) == ERROR_SUCCESS ? KeyDeletion::Deleted : KeyDeletion::Failed;
}
