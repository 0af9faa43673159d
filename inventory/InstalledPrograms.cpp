#include "inventory/InstalledPrograms.h"

#include "platform/CodePage.h"

const char* const kUninstallKeyPath = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

namespace {

void readUninstallKey(HKEY root, RegistryView view, std::vector<InstalledProgram>& programs)
{
    const RegKey uninstall = RegKey::open(root, kUninstallKeyPath, KEY_ALL_ACCESS | ViewAccess(view));
    if (!uninstall.isOpen()) return;
    // Each key opened by the name the registry holds: one the ANSI code page
    // cannot write would not open by its ANSI form.
    for (const std::wstring& keyName : uninstall.wideSubkeyNames()) {
        const RegKey key = RegKey::open(uninstall.get(), keyName, KEY_ALL_ACCESS | ViewAccess(view));
        if (!key.isOpen()) continue;
        std::optional<std::string> displayName = key.tryReadText("DisplayName");
        if (!displayName) continue;
        std::optional<std::string> uninstallString = key.tryReadText("UninstallString");
        if (!uninstallString) continue;
        programs.push_back(InstalledProgram{
            .displayName = std::move(*displayName),
            .publisher = key.readText("Publisher"),
            .displayVersion = key.readText("DisplayVersion"),
            .uninstallString = std::move(*uninstallString),
            .root = root,
            .view = view,
            .keyName = keyName,
        });
    }
}

} // namespace

std::vector<InstalledProgram> ReadInstalledPrograms()
{
    std::vector<InstalledProgram> programs;
    // 64-bit Windows keeps the 32-bit programs' keys in a view of their own;
    // per-user installs register under the user's own key.
    for (RegistryView view : MachineSoftwareViews()) readUninstallKey(HKEY_LOCAL_MACHINE, view, programs);
    readUninstallKey(HKEY_CURRENT_USER, RegistryView::Default, programs);
    return programs;
}

InventoryRow InstalledProgramRow(const InstalledProgram& program)
{
    return InventoryRow(ListRow{program.displayName, program.publisher + " " + program.displayVersion,
                                program.uninstallString, FromWide(program.keyName)},
                        {{"Publisher", program.publisher}, {"DisplayVersion", program.displayVersion}}, program);
}

void CollectInstalledPrograms(const RowSink& add)
{
    for (const InstalledProgram& program : ReadInstalledPrograms()) add(InstalledProgramRow(program));
}

KeyDeletion ForceDeleteUninstallKey(const InstalledProgram& program)
{
    const RegKey uninstall = RegKey::open(program.root, kUninstallKeyPath, KEY_ALL_ACCESS | ViewAccess(program.view));
    if (!uninstall.isOpen()) return KeyDeletion::UninstallKeyNotOpened;
    // An empty or nested name would address the uninstall key itself or another
    // program's key; subkey names never look like that, so refuse them.
    if (program.keyName.empty() || program.keyName.find(L'\\') != std::wstring::npos) return KeyDeletion::Failed;
    return DeleteRegistryTree(uninstall.get(), program.keyName, program.view) == ERROR_SUCCESS ? KeyDeletion::Deleted
                                                                                               : KeyDeletion::Failed;
}
