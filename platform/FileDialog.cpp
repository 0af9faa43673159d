#include "platform/FileDialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace {

std::optional<std::string> runDialog(const FileDialogRequest& request, bool save)
{
    // Room for the longest path the system takes (and, with several chosen, for
    // the first of them). Not more: under wine a larger buffer leaves memory
    // behind at every dialog (measured by the soak test).
    std::vector<char> files(32768, '\0');
    request.name.copy(files.data(), std::min(request.name.size(), files.size() - 2));
    const std::string filter = DialogFilter(request.filter);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = request.owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = files.data();
    dialog.nMaxFile = static_cast<DWORD>(files.size() - 1);
    dialog.lpstrInitialDir = request.folder.empty() ? nullptr : request.folder.c_str();
    dialog.lpstrDefExt = request.defaultExtension.empty() ? nullptr : request.defaultExtension.c_str();
    dialog.Flags = request.flags;
    if (!(save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog))) return std::nullopt;
    // Only an answer of several names is sure to end in two zeros.
    if (request.flags & OFN_ALLOWMULTISELECT) return FirstChosenFile(files.data());
    return std::string(files.data());
}

} // namespace

std::optional<std::string> ChooseFileToOpen(const FileDialogRequest& request) { return runDialog(request, false); }

std::optional<std::string> ChooseFileToSave(const FileDialogRequest& request) { return runDialog(request, true); }

std::string DialogFilter(const std::string& filter)
{
    std::string result = filter;
    for (char& ch : result)
        if (ch == '|') ch = '\0';
    result.push_back('\0');
    result.push_back('\0');
    return result;
}

std::string FirstChosenFile(const char* answer)
{
    const std::string first = answer;
    const char* next = answer + first.size() + 1;
    if (first.empty() || *next == '\0') return first;
    // Several files: the folder comes first, then the names.
    return (first.back() == '\\' ? first : first + "\\") + next;
}
