/*
 * Test fixtures for runs under wine: finding the programs that sit beside the test executable,
 * starting processes hidden with a time-out, and registry, file, folder and network-share fixtures
 * that remove or restore what they made. Registry setup goes either through reg.exe, run by Run
 * with RegView so the view matches this build's bitness, or through the registry API directly.
 * Failures are reported through gtest; an ASSERT_* inside one of these void helpers returns from
 * that helper only, not from the test. DeleteTree is the shared cleanup, and the folder fixtures
 * call it both before they make a path and when they go.
 */
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/CodePage.h"
#include "platform/ComPtr.h"
#include "platform/FilePath.h"
#include "platform/FindFile.h"
#include "platform/RegKey.h"

namespace fixtures {

std::string ExeDir()
{
    // GetModuleFileNameA returns the full buffer size when it had to truncate the name. The buffer
    // therefore doubles (260, 520, 1040, ...) until the name and its terminator fit.
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) break;
        path.resize(path.size() * 2);
    }
    std::string text = path.data();
    // Cuts at the last backslash to drop the file name: "C:\t\a.exe" gives "C:\t".
    return text.substr(0, text.find_last_of('\\'));
}

std::string HelperExe() { return ExeDir() + "\\wininfo_test_helper.exe"; }

std::string ProgramExe() { return ExeDir() + "\\WinInfo.exe"; }

std::string TestProgram(const std::string& fileName) { return ExeDir() + "\\" + fileName; }

void MakeShortcut(const std::string& linkPath, const std::string& target, const std::string& arguments,
                  const std::string& description, const std::string& workingFolder)
{
    const ComApartment com;
    ComPtr<IShellLinkA> link;
    // If this fails, the ASSERT leaves the function and no shortcut file is written.
    ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.put()), S_OK);
    link->SetPath(target.c_str());
    if (!arguments.empty()) link->SetArguments(arguments.c_str());
    if (!description.empty()) link->SetDescription(description.c_str());
    if (!workingFolder.empty()) link->SetWorkingDirectory(workingFolder.c_str());
    ComPtr<IPersistFile> file;
    ASSERT_EQ(link->QueryInterface(IID_IPersistFile, file.put()), S_OK);
    // IPersistFile::Save takes a wide name, so the narrow link path is widened first; TRUE makes
    // the saved file the object's current file.
    ASSERT_EQ(file->Save(WideFilePath(linkPath).c_str(), TRUE), S_OK) << linkPath;
}

int Run(const std::string& commandLine, DWORD timeoutMs)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info{};
    // CreateProcessA may write into its command-line argument, so it gets a writable copy with a
    // terminator.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &info))
        return -1;
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    // On a time-out, or if the wait fails, the child is ended with exit code 1 so it does not
    // outlive the test, and -1 is returned, the same as for a process that never started.
    if (WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

// The helper path is quoted so that a space in the test folder does not split the command line.
int RunHelper(const std::string& arguments) { return Run("\"" + HelperExe() + "\" " + arguments); }

void CupsPrintersTest::SetUp()
{
    const char* names = std::getenv("WININFO_TEST_PRINTERS");
    // GTEST_SKIP in SetUp skips the test body.
    if (!names) GTEST_SKIP() << "the CUPS printers come from scripts/wine-suites.sh";
    std::istringstream in(names);
    // Splits the comma list and drops empty fields: "a,,b," gives {"a", "b"}.
    for (std::string name; std::getline(in, name, ',');)
        if (!name.empty()) cups_.push_back(name);
    // Sorted so that a test can compare against the list without depending on the order in the
    // variable.
    std::sort(cups_.begin(), cups_.end());
    const char* defaultPrinter = std::getenv("WININFO_TEST_DEFAULT_PRINTER");
    cupsDefault_ = defaultPrinter ? defaultPrinter : "";
}

// The exit code is not checked, so this runs the same whether or not the test added the printer.
void CupsPrintersTest::TearDown() { RunHelper("--delete-printer WinInfo_Added"); }

// An 8-byte pointer means a 64-bit build, so reg.exe writes the same registry view that this
// process reads.
std::string RegView() { return sizeof(void*) == 8 ? "/reg:64" : "/reg:32"; }

std::string UninstallKey() { return "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"; }

// Each backslash and quote gets a backslash before it: C:\a"b becomes "C:\\a\"b".
std::string RegString(const std::string& text)
{
    std::string escaped = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') escaped += '\\';
        escaped += c;
    }
    return escaped + "\"";
}

void RegImport(const std::string& body)
{
    TempFolder folder("regimport");
    const std::string file = folder / "fixture.reg";
    // The header and a blank line come first, as reg.exe expects; the temporary folder and the
    // file go when the function returns.
    WriteTextFile(file, "Windows Registry Editor Version 5.00\r\n\r\n" + body + "\r\n");
    ASSERT_EQ(Run("reg.exe import \"" + file + "\" " + RegView()), 0) << body;
}

CreatedRegKey::CreatedRegKey(HKEY root, std::string path,
                             const std::vector<std::pair<std::string, std::string>>& values)
    : root_(root), path_(std::move(path))
{
    // EXPECT rather than ASSERT, so the constructor still goes on to create the key.
    EXPECT_FALSE(RegKeyExists(root_, path_)) << path_ << " exists before the test";
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExA(root_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition) !=
        ERROR_SUCCESS) {
        // created_ stays false, so the destructor deletes nothing.
        ADD_FAILURE() << "cannot create " << path_;
        return;
    }
    // Only a key this object newly made is deleted later. A key that already existed still gets
    // the values written but is left in place.
    created_ = disposition == REG_CREATED_NEW_KEY;
    for (const auto& [name, text] : values) {
        RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
    }
    RegCloseKey(key);
}

CreatedRegKey::~CreatedRegKey()
{
    if (!created_) return;
    // Everything under the key goes first, then the key itself; neither result is checked.
    RegDeleteTreeA(root_, path_.c_str());
    RegDeleteKeyA(root_, path_.c_str());
}

// /f skips reg.exe's prompt; the result is ignored, so a missing key is no error.
void RegDelete(const std::string& key) { Run("reg.exe delete \"" + key + "\" /f " + RegView()); }

bool RegKeyExists(HKEY root, const std::string& path) { return RegKey::open(root, path, KEY_READ).isOpen(); }

SavedRegValues::SavedRegValues(HKEY root, std::string path, std::vector<std::string> names)
    : root_(root), path_(std::move(path))
{
    const RegKey key = RegKey::open(root_, path_, KEY_READ);
    keyExisted_ = key.isOpen();
    for (std::string& name : names) {
        Saved saved;
        saved.name = std::move(name);
        DWORD size = 0;
        // The first query passes no buffer and only asks for the type and size. A value that fails
        // this query keeps existed false, so the destructor leaves it deleted.
        if (keyExisted_ &&
            RegQueryValueExA(key.get(), saved.name.c_str(), nullptr, &saved.type, nullptr, &size) == ERROR_SUCCESS) {
            saved.data.resize(size);
            saved.existed = RegQueryValueExA(key.get(), saved.name.c_str(), nullptr, &saved.type, saved.data.data(),
                                             &size) == ERROR_SUCCESS;
            // Trimmed again to the size the second read reports.
            saved.data.resize(size);
        }
        values_.push_back(std::move(saved));
    }
}

SavedRegValues::~SavedRegValues()
{
    if (!keyExisted_) {
        // The key did not exist before, so the whole tree the test left there goes.
        DeleteRegistryTree(root_, ToWide(path_));
        return;
    }
    // All saved names are deleted first, so values that did not exist end up absent; those that
    // existed are then rewritten with their original type and bytes.
    clear();
    const RegKey key = RegKey::open(root_, path_, KEY_SET_VALUE);
    // If the key cannot be opened for writing, nothing is restored.
    if (!key.isOpen()) return;
    for (const Saved& saved : values_)
        if (saved.existed)
            RegSetValueExA(key.get(), saved.name.c_str(), 0, saved.type, saved.data.data(),
                           static_cast<DWORD>(saved.data.size()));
}

void SavedRegValues::clear() const
{
    const RegKey key = RegKey::open(root_, path_, KEY_SET_VALUE);
    for (const Saved& saved : values_) key.deleteValue(saved.name);
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    // Binary mode writes the text byte for byte, with no newline translation; trunc replaces any
    // earlier content.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

std::string MakeFileWithPathLength(const std::string& root, size_t length)
{
    std::string folder = root;
    // Each round adds a 101-character folder level while more than 120 characters remain. With a
    // 20-character root and length 300, the folders reach 121 and then 222 characters, and the
    // file name is 300-222-1 = 77 characters. Results of CreateDirectoryA are ignored, so folders
    // left by an earlier call are reused.
    while (length - folder.size() > 120) {
        folder += "\\" + std::string(100, 'd');
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    const std::string file = folder + "\\" + std::string(length - folder.size() - 1, 'f');
    WriteTextFile(file, "x");
    return file;
}

void MakeSparseFile(const std::string& path, const std::string& text, long long size)
{
    UniqueHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.valid()) << path;
    DWORD wrote = 0;
    ASSERT_TRUE(WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr)) << path;
    LARGE_INTEGER end{};
    end.QuadPart = size;
    // Moving the pointer to Size and setting the end there extends the file without writing the
    // gap; a Size below the text length cuts the file short.
    ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.get())) << path;
}

FileState StateOfFile(const std::string& path)
{
    // A file that cannot be opened or queried keeps size -1, which sets it apart from an empty
    // file.
    FileState state;
    // Read and write sharing let this open a file that another handle still has open for writing.
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return state;
    LARGE_INTEGER size{};
    FILETIME written{};
    if (!GetFileSizeEx(file.get(), &size) || !GetFileTime(file.get(), nullptr, nullptr, &written)) return state;
    state.size = size.QuadPart;
    // The two FILETIME halves are joined into one 64-bit count, so states compare with ==.
    state.lastWrite = (static_cast<unsigned long long>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    char head[256] = {};
    DWORD got = 0;
    // Reads up to the first 256 bytes; a shorter file gives a shorter head.
    if (ReadFile(file.get(), head, sizeof head, &got, nullptr)) state.head.assign(head, got);
    return state;
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileIsThere(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // True only for something that exists and is not a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void DeleteTree(const std::string& path)
{
    // Wide calls: trees deeper than the system's path limit go too.
    const std::wstring wide = WideFilePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // A missing path is a no-op.
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // Children are removed first because a folder must be empty before it can be removed.
        for (FindFile find(path + "\\*"); find.next();) DeleteTree(path + "\\" + find.name());
        // The attributes are reset to normal first, because a read-only file or folder resists
        // deletion.
        SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveDirectoryW(wide.c_str());
    } else {
        SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(wide.c_str());
    }
}

bool WaitForFile(const std::string& path, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps around.
    while (GetTickCount() - start < timeoutMs) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        // Only a non-empty file counts, so a file that was created but not yet written does not
        // end the wait; polls every 20 ms.
        if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) && data.nFileSizeLow > 0) return true;
        Sleep(20);
    }
    return false;
}

std::string UnixPathOf(const std::string& windowsPath)
{
    using Convert = char*(CDECL*)(const wchar_t*);
    // The wine export is looked up at run time; outside wine it is absent and the result is an
    // empty string.
    auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return "";
    char* name = convert(WideFilePath(windowsPath).c_str());
    if (!name) return "";
    std::string result = name;
    // The returned name comes from the process heap and is freed there once it has been copied.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

TestShare::TestShare(const std::string& name)
{
    // C: is "<prefix>/dosdevices/c:/" or "<prefix>/drive_c/"; wine serves
    // \\SERVER\SHARE from "<prefix>/dosdevices/unc/SERVER/SHARE".
    std::string prefix = UnixPathOf("C:\\");
    std::size_t end = prefix.rfind("/dosdevices/c:");
    if (end == std::string::npos) end = prefix.rfind("/drive_c");
    EXPECT_NE(end, std::string::npos) << prefix;
    // With no prefix found, unc_ and local_ stay empty, and the destructor removes nothing.
    if (end == std::string::npos) return;
    prefix.resize(end);
    std::string folder = "Z:" + prefix + "/dosdevices/unc";
    for (char& c : folder)
        if (c == '/') c = '\\';
    CreateDirectoryA(folder.c_str(), nullptr);
    folder += std::string("\\") + kServer;
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string share = name + "-" + std::to_string(GetCurrentProcessId());
    local_ = folder + "\\" + share;
    DeleteTree(local_);
    EXPECT_TRUE(CreateDirectoryA(local_.c_str(), nullptr)) << local_;
    unc_ = std::string("\\\\") + kServer + "\\" + share;
}

TestShare::~TestShare()
{
    if (!local_.empty()) DeleteTree(local_);
}

TempFolder::TempFolder(const std::string& name)
{
    char temp[MAX_PATH + 1] = {};
    // The temporary path ends with a backslash, so the name is appended directly.
    GetTempPathA(MAX_PATH, temp);
    // The counter keeps folders of the same name within one process distinct: "wininfo_x_1234_1",
    // then "wininfo_x_1234_2".
    static int counter = 0;
    path_ = std::string(temp) + "wininfo_" + name + "_" + std::to_string(GetCurrentProcessId()) + "_" +
            std::to_string(++counter);
    DeleteTree(path_);
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() { DeleteTree(path_); }

ChildProcess::ChildProcess(const std::string& commandLine)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                       &info)) {
        // Set only when the process started; otherwise process_ stays invalid, id_ stays 0 and
        // running() is false.
        process_.reset(info.hProcess);
        // The thread handle is not needed and is closed at once.
        UniqueHandle(info.hThread).reset();
        id_ = info.dwProcessId;
    }
}

ChildProcess::~ChildProcess() { kill(); }

bool ChildProcess::running() const
{
    // A zero wait times out only while the process is still running.
    return process_.valid() && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

void ChildProcess::kill()
{
    if (running()) {
        TerminateProcess(process_.get(), 1);
        // Waits up to 10 s so that the process has ended before its handle is closed.
        WaitForSingleObject(process_.get(), 10000);
    }
}

// The helper is started with --hold, and the code waits for a non-empty "<path>.held" marker. The
// marker is then deleted, so a later holder on the same path waits for a fresh one.
FileHolder::FileHolder(const std::string& path) : process_("\"" + HelperExe() + "\" --hold \"" + path + "\"")
{
    EXPECT_TRUE(WaitForFile(path + ".held")) << "the helper did not take hold of " << path;
    DeleteFileA((path + ".held").c_str());
}

} // namespace fixtures
