/*
 * Checks and acts on files, folders, drives and processes, reporting through the MessageDlg boxes
 * when asked to. Both folder scans share walkFolders, which hands each matching file to a visitor
 * and watches a stop flag that the visitor may set. I_FileInUse builds on I_FileExists, and
 * I_DeleteFile and I_ExecuteFile ask through I_Confirm. I_WinExecAndWait32 first rewrites an
 * ambiguous unquoted command line, then starts the process and blocks until it ends.
 */
#include "tools/ui/Utils.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <vector>

#include "platform/Application.h"
#include "platform/FilePath.h"
#include "platform/FindFile.h"
#include "platform/QuietErrorMode.h"
#include "platform/SystemError.h"
#include "platform/UniqueHandle.h"
#include "tools/CommandLine.h"
#include "tools/ui/MessageDlg.h"

namespace {

// Uses the user's long time format; a failed or empty lookup falls back to "HH:mm:ss", so the
// settings always get a pattern.
std::string systemLongTimeFormat()
{
    char buffer[128] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, buffer, sizeof buffer) > 0 && buffer[0] != '\0')
        return buffer;
    return "HH:mm:ss";
}

// The folder part of a search mask (without its trailing backslash) and its pattern.
void splitMask(const std::string& mask, std::string& folder, std::string& pattern)
{
    // Only a backslash separates the parts: "C:\data\*.txt" gives folder "C:\data" and pattern
    // "*.txt", while "*.txt" gives an empty folder and the whole mask as the pattern.
    const size_t slash = mask.find_last_of('\\');
    if (slash == std::string::npos) {
        folder.clear();
        pattern = mask;
    } else {
        folder = mask.substr(0, slash);
        pattern = mask.substr(slash + 1);
    }
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    // An empty folder means the current one, so the name is used bare instead of getting a leading
    // backslash.
    return folder.empty() ? name : folder + "\\" + name;
}

// The walk shared by both folder scans: files matching the mask at each level,
// then (when asked) the subfolders, depth first in the order the listing gives.
template <typename FileVisitor>
void walkFolders(const std::string& mask, bool recurse, const bool& stop, FileVisitor&& visitFile)
{
    // Checked on entry so that a recursive call made after the visitor asked to stop does nothing.
    if (stop) return;
    std::string folder, pattern;
    splitMask(mask, folder, pattern);
    // Folders that match the mask are skipped here. Subfolders are searched separately with "*.*",
    // so they are found even when their names do not match the pattern.
    for (FindFile find(mask); find.next();) {
        if (find.isDirectory()) continue;
        visitFile(joinPath(folder, find.name()));
        if (stop) return;
    }
    if (!recurse) return;
    for (FindFile find(joinPath(folder, "*.*")); find.next();) {
        if (!find.isDirectory()) continue;
        // The subfolder keeps the original pattern: "C:\data\*.txt" goes on as
        // "C:\data\sub\*.txt".
        walkFolders(joinPath(joinPath(folder, find.name()), pattern), recurse, stop, visitFile);
        if (stop) return;
    }
}

} // namespace

bool ApplyRegionalSettings(FormatSettings settings)
{
    SetProgramFormatSettings(std::move(settings));
    CivilDate date;
    // A round-trip check: this date parses only when the applied settings read day/month/year, so
    // a failure means the short date pattern is not dd/MM/yyyy.
    if (ParseShortDate("31/12/2000", ProgramFormatSettings(), date)) return true;
    MessageDlg("ERROR I_WINResetRegional()\r\nPlease set RegionalDate format to dd/MM/yyyy !", MsgType::Error,
               MsgButtons::Ok);
    return false;
}

bool I_WINResetRegional() { return ApplyRegionalSettings(MakeFixedFormatSettings(systemLongTimeFormat())); }

bool I_Confirm(std::string_view message)
{
    return MessageDlg(message, MsgType::Confirmation, MsgButtons::YesNo) == IDYES;
}

bool I_FileExists(const std::string& fileName, bool showMessage)
{
    if (FileExists(fileName)) return true;
    if (showMessage) MessageDlg(FileMissingText(fileName), MsgType::Error, MsgButtons::Ok);
    return false;
}

bool I_FileInUse(const std::string& fileName)
{
    if (!I_FileExists(fileName, false)) return false;
    // Share mode 0 asks for exclusive access, so an existing file that cannot be opened this way
    // counts as in use, whatever the reason the open failed.
    UniqueHandle file(CreateFileW(WideFilePath(fileName).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !file.valid();
}

bool I_DirHasLongFileNames(const std::string& mask, int maxLength, bool recurse, bool showMessage)
{
    if (TrimText(mask).empty()) return false;
    bool found = false;
    bool stop = false;
    walkFolders(mask, recurse, stop, [&](const std::string& path) {
        // The whole joined path is measured, in bytes, not the file name alone; with maxLength 10,
        // "ab\cdefghij.txt" (15) counts as too long.
        if (static_cast<long long>(path.size()) <= maxLength) return;
        found = true;
        // Answering No sets stop and ends the walk. Without messages, every file is visited, and
        // found stays true from the first hit on.
        if (showMessage &&
            !I_Confirm("Filename too long " + std::to_string(path.size()) + "\r\nFile: " + path + "\r\nContinue ?"))
            stop = true;
    });
    return found;
}

bool I_DirHasFileInUse(const std::string& mask, bool recurse, bool showMessage)
{
    if (TrimText(mask).empty()) return false;
    bool found = false;
    // This scan is never cut short, so it hands walkFolders a flag that stays false.
    const bool neverStop = false;
    walkFolders(mask, recurse, neverStop, [&](const std::string& path) {
        if (!I_FileInUse(path)) return;
        found = true;
        if (showMessage)
            MessageDlg("File is in use by other application !\r\nFile: " + path, MsgType::Error, MsgButtons::Ok);
    });
    return found;
}

bool I_DriveReady(char drive, bool showMessage)
{
    // Lower-case letters are folded, so 'c' and 'C' both check "C:\".
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
    if (drive < 'A' || drive > 'Z') throw AppError("Not a valid Drive ID");
    const std::string root = std::string(1, drive) + ":\\";
    // Repeats until a try succeeds, messages are off, or the user picks something other than
    // Retry.
    for (;;) {
        // Up to five silent tries per round; QuietErrorMode is scoped to the single call.
        for (int attempt = 0; attempt < 5; ++attempt) {
            ULARGE_INTEGER total{};
            BOOL ok;
            {
                QuietErrorMode quiet;
                ok = GetDiskFreeSpaceExA(root.c_str(), nullptr, &total, nullptr);
            }
            if (ok) return true;
        }
        if (!showMessage) return false;
        // Retry starts another round of five tries; Cancel, or closing the box, returns false.
        if (MessageDlg("Drive " + std::string(1, drive) + ": is NOT ready or accessible !", MsgType::Confirmation,
                       MsgButtons::RetryCancel) != IDRETRY)
            return false;
    }
}

bool I_DeleteFile(const std::string& fileName, bool confirm, bool showError)
{
    // A file that is already gone counts as deleted, without any question.
    if (!I_FileExists(fileName, false)) return true;
    const std::string name = UpperText(fileName);
    // Two confirmations in a row; a No to either one leaves the file in place and returns false.
    if (confirm && (!I_Confirm("DELETE File " + name + " ?") || !I_Confirm("Are you sure to DELETE " + name + " ?")))
        return false;
    const bool deleted = DeleteFileW(WideFilePath(fileName).c_str()) != FALSE;
    if (!deleted && showError) MessageDlg("ERROR Delete File !\r\n" + name, MsgType::Error, MsgButtons::Ok);
    return deleted;
}

std::string SysErrorMessage(unsigned long code) { return SystemMessageText(code); }

bool I_ExecuteFile(const std::string& fileName, const std::string& parameters, const std::string& folder,
                   int showCommand, bool confirm)
{
    if (confirm && !I_Confirm("OPEN File " + fileName + " ?")) return false;
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(ApplicationWindow(), nullptr, fileName.c_str(), parameters.empty() ? nullptr : parameters.c_str(),
                      folder.empty() ? nullptr : folder.c_str(), showCommand));
    // ShellExecuteA signals success with a value above 32; smaller values are error codes, which
    // are shown with the system text of the last error.
    if (result > 32) return true;
    // Read at once, before the string building and the box below can change it.
    const DWORD lastError = GetLastError();
    char code[64];
    std::snprintf(code, sizeof code, "Error %d: ", static_cast<int>(result));
    MessageDlg("ERROR Execute Program !\r\nProgram: " + fileName + "\r\n" + code + SysErrorMessage(lastError),
               MsgType::Error, MsgButtons::Ok);
    return false;
}

bool I_ShellOpen(const std::string& target)
{
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(ApplicationWindow(), "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Unlike I_ExecuteFile, this shows no box when the open fails.
    return result > 32;
}

namespace {

bool isProgramFile(const std::string& candidate)
{
    // Starts with MAX_PATH bytes. When the buffer is too small, SearchPathA returns the size it
    // needs, so the loop grows the buffer and searches again.
    std::vector<char> found(MAX_PATH);
    for (;;) {
        const DWORD length =
            SearchPathA(nullptr, candidate.c_str(), ".exe", static_cast<DWORD>(found.size()), found.data(), nullptr);
        if (length == 0) return false;
        if (length < found.size()) break;
        found.resize(length + 1);
    }
    // A folder found under the same name is not a program.
    const DWORD attributes = GetFileAttributesA(found.data());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// An unquoted program path with blanks would otherwise be read shortest-first by
// the system, which starts C:\Program.exe for "C:\Program Files\...". Take the
// longest reading that names a program file instead.
std::string unambiguousCommandLine(const std::string& commandLine)
{
    // The first candidate that names an existing file (not a folder) is quoted; when none does,
    // the line is run unchanged.
    for (const ProgramCandidate& candidate : ProgramCandidates(commandLine))
        if (isProgramFile(candidate.program)) return QuotedCommandLine(candidate);
    return commandLine;
}

} // namespace

int I_WinExecAndWait32(const std::string& commandLine, int showWindow)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showWindow);
    PROCESS_INFORMATION process{};

    // CreateProcessA may write into the command line, so it gets its own buffer of any length.
    const std::string line = unambiguousCommandLine(commandLine);
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    // With no application name, the system reads the program from the command line; the child gets
    // a console of its own.
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS,
                        nullptr, nullptr, &startup, &process)) {
        MessageDlg("ERROR I_WinExecAndWait32()\r\nUnable to execute " + commandLine, MsgType::Error, MsgButtons::Ok);
        return 0;
    }
    UniqueHandle processHandle(process.hProcess);
    UniqueHandle threadHandle(process.hThread);
    WaitForSingleObject(processHandle.get(), INFINITE);
    DWORD exitCode = 0;
    // If GetExitCodeProcess fails, exitCode stays 0, the same value returned when the process
    // cannot be started.
    GetExitCodeProcess(processHandle.get(), &exitCode);
    return static_cast<int>(exitCode);
}
