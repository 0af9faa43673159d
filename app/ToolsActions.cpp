/*
 * The Tools page's buttons ask for a workbook through the common open dialog or for a folder
 * through FolderDialog1, then run the matching check under a busy cursor. An empty answer counts
 * as a cancel and ends the handler with nothing done. DialogFilter turns the "|"-separated filter
 * into the dialog's zero-separated form, and FirstChosenFile takes the first file from its
 * multi-select answer. Button6Click sets openFilter_ before OpenDialog1Execute reads it.
 */
#include "app/ToolsActions.h"

#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <vector>

#include "platform/Application.h"
#include "sysinfo/WinVersion.h"
#include "tools/ToolsPage.h"

std::string DialogFilter(const std::string& filter)
{
    // Each separator becomes a zero in place. For example, "A|B" turns into "A\0B", and the two
    // pushes make it "A\0B\0\0".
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
    // Next points just past the first string's zero. With a single file, the dialog's answer ends
    // there in a second zero, so *next is zero. When first is empty, the test stops before next is
    // read.
    const char* next = answer + first.size() + 1;
    if (first.empty() || *next == '\0') return first;
    // Several files: the folder comes first, then the names.
    return (first.back() == '\\' ? first : first + "\\") + next;
}

ToolsActions::ToolsActions() { FolderDialog1.SetTitle("Browse for Folder"); }

std::string ToolsActions::OpenDialog1Execute()
{
    const std::string filter = DialogFilter(openFilter_);
    // Room for many selected names; the dialog says when it is not enough.
    std::vector<char> files(64 * 1024, '\0');
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = ApplicationWindow();
    request.lpstrFilter = filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = files.data();
    // One less than the buffer, so a zero always stays after whatever the dialog writes.
    request.nMaxFile = static_cast<DWORD>(files.size() - 1);
    request.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
    // The call returns false on Cancel and also on failure, such as a buffer too small. Both give
    // empty, which callers treat as a cancel.
    if (!GetOpenFileNameA(&request)) return {};
    return FirstChosenFile(files.data());
}

std::string ToolsActions::chooseFolder()
{
    // The start folder is set before every Execute.
    FolderDialog1.SetDirectory(kScanStartFolder);
    if (!FolderDialog1.Execute()) return {};
    return FolderDialog1.Directory();
}

void ToolsActions::Button6Click()
{
    openFilter_ = "Excel Files (*.xls,*.xlsx)|*.xls;*.xlsx";
    const std::string file = OpenDialog1Execute();
    if (file.empty()) return;
    // The busy cursor lasts until the handler returns, so it covers the whole check.
    BusyCursor busy;
    ShowExcelInfo(file);
}

void ToolsActions::Button3Click()
{
    const std::string folder = chooseFolder();
    if (folder.empty()) return;
    BusyCursor busy;
    ScanFolderForFilesInUse(folder);
}

void ToolsActions::Button2Click()
{
    const std::string folder = chooseFolder();
    if (folder.empty()) return;
    BusyCursor busy;
    ScanFolderForLongFiles(folder);
}

void ToolsActions::StaticTextClick(int index)
{
    // Asked at each click: the 64-bit msconfig is reached differently from a 32-bit process.
    (void)RunLauncher(index, TOSInfo::IsWow64());
}
