// The programs the uninstall keys list (the machine's in both views, the user's), and the two actions on them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/RegKey.h"
#include "tools/ListRow.h"

extern const char* const kUninstallKeyPath;

// A program as its uninstall key describes it, with where that key is.
struct InstalledProgram {
    std::string displayName{};
    std::string publisher{};      // empty when missing
    std::string displayVersion{}; // empty when missing
    std::string uninstallString{};
    HKEY root = HKEY_LOCAL_MACHINE;
    RegistryView view = RegistryView::Default;
    std::wstring keyName{}; // the subkey of the uninstall key, by the name the registry holds
};

// One record per uninstall subkey with both "DisplayName" and "UninstallString"
// (only their presence counts): the machine's uninstall key in each view it has
// (64-bit, then 32-bit), then the current user's; subkeys in the registry's
// enumeration order, each read by its own (UTF-16) name. A key that cannot be
// opened (no administrator rights) gives no records. Values read by the registry contract.
[[nodiscard]] std::vector<InstalledProgram> ReadInstalledPrograms();

// The page's row: DisplayName; Publisher + " " + DisplayVersion; UninstallString;
// the subkey's name. The JSON report gets Publisher and DisplayVersion apart.
[[nodiscard]] InventoryRow InstalledProgramRow(const InstalledProgram& program);

// The page's collector: a row per program.
void CollectInstalledPrograms(const RowSink& add);

enum class KeyDeletion { Deleted, UninstallKeyNotOpened, Failed };

// Deletes the program's own uninstall key with everything below it, in the
// root and view it was read from.
[[nodiscard]] KeyDeletion ForceDeleteUninstallKey(const InstalledProgram& program);
