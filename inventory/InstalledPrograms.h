// The programs the machine-wide uninstall key lists, and the two actions on them.
#pragma once

#include <string>

#include "tools/ListRow.h"

extern const char* const kUninstallKeyPath;

// One row per uninstall subkey with both "DisplayName" and "UninstallString":
// DisplayName; Publisher + " " + DisplayVersion; UninstallString; subkey name.
// Rows come in the registry's enumeration order; a subkey whose name the ANSI
// code page cannot write is read too (its name shows "?" for what it lacks). A key that cannot be opened
// (no administrator rights) gives no rows.
[[nodiscard]] ListRows CollectInstalledPrograms();

enum class KeyDeletion { Deleted, UninstallKeyNotOpened, Failed };

// Deletes the uninstall subkey RegKey with everything below it.
[[nodiscard]] KeyDeletion ForceDeleteUninstallKey(const std::string& regKey);
