/*
 * Matches process entries to an executable by file name alone, ignoring case. It then applies an
 * end action to every match and reports success only when every match ended.
 */
#include "inventory/ProcessMatch.h"

#include "tools/TextUtils.h"

std::string_view ExecutableFileName(std::string_view entry)
{
    const size_t slash = entry.find_last_of('\\');
    // A name without a backslash comes back unchanged; "C:\a\b.exe" gives "b.exe".
    return slash == std::string_view::npos ? entry : entry.substr(slash + 1);
}

bool SameExecutable(std::string_view entry, std::string_view name)
{
    const std::string_view file = ExecutableFileName(name);
    // A name ending in a backslash has an empty file part and therefore matches no entry.
    return !file.empty() && SameTextIgnoringCase(ExecutableFileName(entry), file);
}

bool EndEveryInstance(const std::vector<ProcessEntry>& processes, std::string_view name,
                      const std::function<bool(uint32_t processId)>& end)
{
    bool matched = false;
    bool allEnded = true;
    for (const ProcessEntry& process : processes) {
        if (!SameExecutable(process.exeFile, name)) continue;
        matched = true;
        // Every instance is tried, also after a failure.
        if (!end(process.id)) allEnded = false;
    }
    // With no match nothing was ended, so the result is false.
    return matched && allEnded;
}
