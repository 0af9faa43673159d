#include "inventory/StartupFolder.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <vector>

#include "platform/CodePage.h"
#include "platform/ComPtr.h"
#include "platform/FilePath.h"
#include "platform/FindFile.h"
#include "platform/ShellFolder.h"
#include "tools/TextUtils.h"

namespace {

// Room for the longest text a shortcut holds (its comment and arguments may
// exceed a path's length).
constexpr int kLinkTextSize = INFOTIPSIZE + MAX_PATH;

// Calls one of the link's text getters with a buffer of its own; false when it fails.
template <typename Getter>
bool readLinkText(std::string& text, Getter&& get)
{
    std::vector<char> buffer(kLinkTextSize, '\0');
    if (get(buffer.data(), kLinkTextSize) != S_OK) return false;
    buffer.back() = '\0';
    text = buffer.data();
    return true;
}

} // namespace

ShortcutInfo ReadShortcutInfo(const std::string& fileName) { return ReadShortcutInfo(WideFilePath(fileName)); }

ShortcutInfo ReadShortcutInfo(const std::wstring& fileName)
{
    ShortcutInfo info;
    const ComApartment com;
    ComPtr<IShellLinkA> link;
    // Each step counts only when it answers S_OK: S_FALSE, too, ends the reader.
    if (CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.put()) != S_OK)
        return info;
    ComPtr<IPersistFile> file;
    if (link->QueryInterface(IID_IPersistFile, file.put()) != S_OK) return info;
    // The whole name, however long: a shortened one could name another file.
    if (fileName.empty() || file->Load(fileName.c_str(), STGM_READ) != S_OK) return info;
    if (link->Resolve(nullptr, SLR_ANY_MATCH) != S_OK) return info;

    IShellLinkA* const shell = link.get();
    if (!readLinkText(info.workingFolder, [&](char* text, int size) { return shell->GetWorkingDirectory(text, size); }))
        return info;
    if (!readLinkText(info.target,
                      [&](char* text, int size) { return shell->GetPath(text, size, nullptr, SLGP_UNCPRIORITY); }))
        return info;
    int iconIndex = 0; // not kept
    if (!readLinkText(info.iconLocation,
                      [&](char* text, int size) { return shell->GetIconLocation(text, size, &iconIndex); }))
        return info;
    if (!readLinkText(info.description, [&](char* text, int size) { return shell->GetDescription(text, size); }))
        return info;
    readLinkText(info.arguments, [&](char* text, int size) { return shell->GetArguments(text, size); });
    return info;
}

std::vector<StartupEntry> ReadShortcutFolder(const std::string& folder)
{
    std::vector<StartupEntry> entries;
    if (TrimText(folder).empty()) return entries;
    // One apartment for the whole folder rather than one per file.
    const ComApartment com;
    const std::string prefix = I_AddBackslash(folder);
    const std::wstring widePrefix = ToWide(prefix);
    for (FindFile find(prefix + "*.*"); find.next();) {
        std::string name = find.name();
        if (find.isDirectory() || name.empty() || name.front() == '.') continue;
        const std::wstring path = widePrefix + find.wideName();
        entries.push_back(StartupEntry{name, prefix + name, ReadShortcutInfo(WideFilePath(path))});
    }
    return entries;
}

InventoryRow StartupRow(const StartupEntry& entry)
{
    return InventoryRow(
        ListRow{entry.name, entry.shortcut.target, entry.shortcut.arguments, entry.shortcut.description}, {}, entry);
}

void CollectStartupFolder(const RowSink& add)
{
    for (const StartupEntry& entry : ReadShortcutFolder(ShellFolderPath(CSIDL_STARTUP))) add(StartupRow(entry));
}
