// The programs the registry starts with Windows (the Run and RunServices keys
// of the machine, the current user and the default profile), and removing one.
#pragma once

#include <string>

#include "tools/ListRow.h"

// One row per listed value, source by source in the fixed order, values in
// enumeration order: value name; data as stored; key path without root; root
// number ("1" machine, "2" current user, "3" users). Values with blank data are
// left out, except under the default profile. Keys that cannot be opened with
// full access give no rows; a value that is not text reads by the registry
// contract (numbers as decimal text, anything else empty). A value whose name
// the ANSI code page cannot write is read all the same (its name shows "?" for
// the characters it lacks).
[[nodiscard]] ListRows CollectAutoRun();

enum class AutoRunRemoval { Removed, KeyNotOpened, Failed };

// Deletes the value Name of KeyLocation under the root that RootNumber names.
// Only the six listed keys are reached; any other location counts as not opened.
[[nodiscard]] AutoRunRemoval RemoveAutoRunValue(const std::string& rootNumber, const std::string& keyLocation,
                                                const std::string& name);
