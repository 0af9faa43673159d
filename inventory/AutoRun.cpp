#include "inventory/AutoRun.h"

#include <windows.h>

#include "platform/RegKey.h"
#include "tools/TextUtils.h"

namespace {

struct AutoRunSource {
    const char* rootNumber;
    HKEY root;
    const char* keyPath;
    bool listsBlankData;
};

const AutoRunSource kSources[] = {
    {"1", HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", false},
    {"1", HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices", false},
    {"2", HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", false},
    {"2", HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices", false},
    {"3", HKEY_USERS, ".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", true},
    {"3", HKEY_USERS, ".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\RunServices", true},
};

// Only the keys the page lists can lose a value through it.
const AutoRunSource* sourceOf(const std::string& rootNumber, const std::string& keyLocation)
{
    for (const AutoRunSource& source : kSources)
        if (rootNumber == source.rootNumber && SameTextIgnoringCase(keyLocation, source.keyPath)) return &source;
    return nullptr;
}

} // namespace

ListRows CollectAutoRun()
{
    ListRows rows;
    for (const AutoRunSource& source : kSources) {
        const RegKey key = RegKey::open(source.root, source.keyPath, KEY_ALL_ACCESS);
        if (!key.isOpen()) continue;
        for (RegKey::NamedText& value : key.valueTexts()) {
            if (!source.listsBlankData && TrimText(value.text).empty()) continue;
            rows.push_back(ListRow{std::move(value.name), std::move(value.text), source.keyPath, source.rootNumber});
        }
    }
    return rows;
}

AutoRunRemoval RemoveAutoRunValue(const std::string& rootNumber, const std::string& keyLocation,
                                  const std::string& name)
{
    const AutoRunSource* source = sourceOf(rootNumber, keyLocation);
    if (!source) return AutoRunRemoval::KeyNotOpened;
    const RegKey key = RegKey::open(source->root, source->keyPath, KEY_ALL_ACCESS);
    if (!key.isOpen()) return AutoRunRemoval::KeyNotOpened;
    return key.deleteValue(name) == ERROR_SUCCESS ? AutoRunRemoval::Removed : AutoRunRemoval::Failed;
}
