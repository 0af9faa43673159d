// Real fixtures for the tests that run under wine: registry keys made with
// reg.exe in the test prefix, files and folders, and child processes.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/UniqueHandle.h"

namespace fixtures {

// The folder of the running test program (the programs under test sit beside it).
std::string ExeDir();
std::string HelperExe();  // wininfo_test_helper.exe
std::string ProgramExe(); // WinInfo.exe
// A program built beside the tests (the versioned test programs).
std::string TestProgram(const std::string& fileName);

// Runs a command line hidden and waits; the exit code, or -1 when it did not start.
int Run(const std::string& commandLine, DWORD timeoutMs = 120000);
// Runs the helper program with these arguments and waits; its exit code.
int RunHelper(const std::string& arguments);

// Tests of the printers of the CUPS server scripts/wine-suites.sh runs, which
// names its queues in WININFO_TEST_PRINTERS and the default one in
// WININFO_TEST_DEFAULT_PRINTER; skipped without it. The printer such a test
// adds from inside wine, "WinInfo_Added", is removed afterwards.
class CupsPrintersTest : public ::testing::Test {
protected:
    // Where wine keeps the default printer ("name,driver,port").
    static constexpr const char* kDefaultPrinterKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> cups_; // sorted
    std::string cupsDefault_;       // empty: CUPS names none
};

// The registry view of this program's bitness, as reg.exe's switch.
std::string RegView();

// Imports registry text (the body after the header line) through "reg import".
void RegImport(const std::string& body);
// Deletes a key tree through "reg delete"; a missing key is fine.
void RegDelete(const std::string& key);
bool RegKeyExists(HKEY root, const std::string& path);

// A registry key tree of the test's own (as reg.exe names it): gone when the
// object is made, so no leftover of an earlier run counts, and gone again when
// it goes, whatever assertion failed in between.
class [[nodiscard]] ScopedRegKey {
public:
    explicit ScopedRegKey(std::string key) : key_(std::move(key)) { RegDelete(key_); }
    ScopedRegKey(const ScopedRegKey&) = delete;
    ScopedRegKey& operator=(const ScopedRegKey&) = delete;
    ~ScopedRegKey() { RegDelete(key_); }
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// Keeps the named values of a key as they were: on destruction each comes back
// with its type and data, or goes when it did not exist; a key that did not
// exist is removed again. clear() deletes the values for a test to start from none.
class SavedRegValues {
public:
    SavedRegValues(HKEY root, std::string path, std::vector<std::string> names);
    SavedRegValues(const SavedRegValues&) = delete;
    SavedRegValues& operator=(const SavedRegValues&) = delete;
    ~SavedRegValues();
    void clear() const;

private:
    struct Saved {
        std::string name;
        bool existed = false;
        DWORD type = 0;
        std::vector<BYTE> data;
    };
    HKEY root_;
    std::string path_;
    bool keyExisted_ = false;
    std::vector<Saved> values_;
};

// A key the test makes (with its string values) and removes with everything
// under it at the end; a key that already existed is refused.
class [[nodiscard]] CreatedRegKey {
public:
    CreatedRegKey(HKEY root, std::string path, const std::vector<std::pair<std::string, std::string>>& values = {});
    CreatedRegKey(const CreatedRegKey&) = delete;
    CreatedRegKey& operator=(const CreatedRegKey&) = delete;
    ~CreatedRegKey();

private:
    HKEY root_;
    std::string path_;
    bool created_ = false;
};

// The uninstall key as reg.exe names it.
std::string UninstallKey();

// Escapes a text for a .reg file string value.
std::string RegString(const std::string& text);

void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);
// One file under Root (with folders of 100 characters made as needed) whose full
// path has exactly Length characters; its path.
std::string MakeFileWithPathLength(const std::string& root, size_t length);
bool FileIsThere(const std::string& path);
// A file of Size bytes that starts with Text; the rest is a hole (sparse where
// the disk allows), so even gigabytes cost nothing.
void MakeSparseFile(const std::string& path, const std::string& text, long long size);
// What a test compares to tell that a file was left alone: size, first bytes, last write.
struct FileState {
    long long size = -1;
    std::string head;
    unsigned long long lastWrite = 0;
    bool operator==(const FileState&) const = default;
};
FileState StateOfFile(const std::string& path);
void DeleteTree(const std::string& path);

// Files and folders a test makes outside its temporary folder: gone when the
// object is made and again when it goes, whatever assertion failed in between.
class [[nodiscard]] ScopedPaths {
public:
    explicit ScopedPaths(std::vector<std::string> paths) : paths_(std::move(paths)) { removeAll(); }
    ScopedPaths(const ScopedPaths&) = delete;
    ScopedPaths& operator=(const ScopedPaths&) = delete;
    ~ScopedPaths() { removeAll(); }

private:
    void removeAll() const
    {
        for (const std::string& path : paths_) DeleteTree(path);
    }
    std::vector<std::string> paths_;
};
// Waits until the file exists (and is not empty), up to the timeout.
bool WaitForFile(const std::string& path, DWORD timeoutMs = 20000);

// Saves a shortcut file (any path length) through the shell's link object.
void MakeShortcut(const std::string& linkPath, const std::string& target, const std::string& arguments = "",
                  const std::string& description = "", const std::string& workingFolder = "");

// A fresh folder under the temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    explicit TempFolder(const std::string& name);
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// The Linux path of a file (empty outside wine).
std::string UnixPathOf(const std::string& windowsPath);

// A network share of the test's own, \\wininfo-test\NAME-<process id>: wine
// serves network paths from its prefix's dosdevices\unc folder, so a folder
// made there is a share. Removed with everything in it at the end.
class TestShare {
public:
    static constexpr const char* kServer = "wininfo-test";
    explicit TestShare(const std::string& name);
    TestShare(const TestShare&) = delete;
    TestShare& operator=(const TestShare&) = delete;
    ~TestShare();
    const std::string& path() const { return unc_; }    // \\server\share
    const std::string& local() const { return local_; } // the same folder by its drive path

private:
    std::string unc_;
    std::string local_;
};

// A process started by the test and ended when the object goes.
class ChildProcess {
public:
    explicit ChildProcess(const std::string& commandLine);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();
    DWORD id() const { return id_; }
    HANDLE handle() const { return process_.get(); }
    bool running() const;
    void kill();

private:
    UniqueHandle process_;
    DWORD id_ = 0;
};

// Holds a file open with no sharing (through the helper program) while it lives.
class FileHolder {
public:
    explicit FileHolder(const std::string& path);
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

private:
    ChildProcess process_;
};

} // namespace fixtures
