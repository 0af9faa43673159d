/*
 * Lists the programs that registry Run and RunServices keys start, as rows of name, command, shown
 * key path and root number, and can delete such a value again. ReadAutoRunEntries walks kSources
 * in order, reading each key in every view it belongs to, and records each value's root, view and
 * shown path. RemoveAutoRunValue maps an entry back to its source through that root and shown
 * path, then reopens the key in the same view. An entry must therefore come from
 * ReadAutoRunEntries for its removal to find the key.
 */
#include "inventory/AutoRun.h"

#include "tools/TextUtils.h"

namespace {

struct AutoRunSource {
    const char* rootNumber;
    HKEY root;
    const char* keyPath;
    // True only for the HKEY_USERS default-profile keys: their values are listed even when the
    // data is blank.
    bool listsBlankData;
    bool machineWide; // in both views of 64-bit Windows
};

const AutoRunSource kSources[] = {
    {"1", HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", false, true},
    {"1", HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices", false, true},
    {"2", HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", false, false},
    {"2", HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\RunServices", false, false},
    {"3", HKEY_USERS, ".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", true, false},
    {"3", HKEY_USERS, ".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\RunServices", true, false},
};

// Only the keys the page lists can lose a value through it.
const AutoRunSource* sourceOf(const AutoRunEntry& entry)
{
    for (const AutoRunSource& source : kSources)
        if (entry.root == source.root && SameTextIgnoringCase(entry.keyPath, ShownKeyPath(source.keyPath, entry.view)))
            return &source;
    return nullptr;
}

// Machine-wide keys are read in each view MachineSoftwareViews gives; the others are read once, in
// the default view.
std::vector<RegistryView> viewsOf(const AutoRunSource& source)
{
    if (source.machineWide) return MachineSoftwareViews();
    return {RegistryView::Default};
}

} // namespace

std::vector<AutoRunEntry> ReadAutoRunEntries()
{
    std::vector<AutoRunEntry> entries;
    for (const AutoRunSource& source : kSources) {
        for (RegistryView view : viewsOf(source)) {
            // Opened with all access, the same rights removal asks for; a key that cannot be
            // opened this way is skipped silently.
            const RegKey key = RegKey::open(source.root, source.keyPath, KEY_ALL_ACCESS | ViewAccess(view));
            if (!key.isOpen()) continue;
            for (RegKey::NamedText& value : key.valueTexts()) {
                if (!source.listsBlankData && TrimText(value.text).empty()) continue;
                entries.push_back(AutoRunEntry{
                    .name = std::move(value.name),
                    .wideName = std::move(value.wideName),
                    .command = std::move(value.text),
                    .root = source.root,
                    .rootNumber = source.rootNumber,
                    .keyPath = ShownKeyPath(source.keyPath, view),
                    .view = view,
                });
            }
        }
    }
    return entries;
}

InventoryRow AutoRunRow(const AutoRunEntry& entry)
{
    return InventoryRow(ListRow{entry.name, entry.command, entry.keyPath, entry.rootNumber}, {}, entry);
}

void CollectAutoRun(const RowSink& add)
{
    for (const AutoRunEntry& entry : ReadAutoRunEntries()) add(AutoRunRow(entry));
}

AutoRunRemoval RemoveAutoRunValue(const AutoRunEntry& entry)
{
    const AutoRunSource* source = sourceOf(entry);
    // An entry whose root and shown path match no listed key reports KeyNotOpened.
    if (!source) return AutoRunRemoval::KeyNotOpened;
    const RegKey key = RegKey::open(source->root, source->keyPath, KEY_ALL_ACCESS | ViewAccess(entry.view));
    if (!key.isOpen()) return AutoRunRemoval::KeyNotOpened;
    // The value is deleted by its wideName; any result other than ERROR_SUCCESS counts as Failed.
    return key.deleteValue(entry.wideName) == ERROR_SUCCESS ? AutoRunRemoval::Removed : AutoRunRemoval::Failed;
}
