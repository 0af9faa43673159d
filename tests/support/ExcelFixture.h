// The test automation server registered as "Excel.Application" in the test
// prefix while the object lives; it logs every call to a file the test reads.
// Its registration and any instance left running go with the object.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "tests/support/Fixtures.h"

namespace fixtures {

class FakeExcel {
public:
    static constexpr const char* kExe = "wininfo_fake_excel.exe";
    static constexpr const char* kClassId = "{6B1C8E52-3D4A-4F0E-9A57-1D2E3F405162}";

    FakeExcel() : folder_("fake-excel"), log_(folder_ / "calls.log")
    {
        const std::string server = "\"" + TestProgram(kExe) + "\" \"" + log_ + "\"";
        RegImport("[HKEY_LOCAL_MACHINE\\Software\\Classes\\Excel.Application]\r\n@=\"Test spreadsheet\"\r\n\r\n"
                  "[HKEY_LOCAL_MACHINE\\Software\\Classes\\Excel.Application\\CLSID]\r\n@=\"" +
                  std::string(kClassId) + "\"\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\" + kClassId +
                  "]\r\n@=\"Test spreadsheet\"\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\" + kClassId +
                  "\\LocalServer32]\r\n@=" + RegString(server) + "\r\n");
    }
    FakeExcel(const FakeExcel&) = delete;
    FakeExcel& operator=(const FakeExcel&) = delete;
    ~FakeExcel()
    {
        endInstances();
        RegDelete("HKLM\\Software\\Classes\\Excel.Application");
        RegDelete(std::string("HKLM\\Software\\Classes\\CLSID\\") + kClassId);
    }

    const std::string& logPath() const { return log_; }
    std::string log() const { return FileIsThere(log_) ? ReadTextFile(log_) : std::string(); }
    std::string path(const std::string& name) const { return folder_ / name; }

    // Instances of the server running now.
    static int instances()
    {
        int count = 0;
        forEachInstance([&](DWORD) { ++count; });
        return count;
    }
    // Waits until no instance runs; false when one is still there after the timeout.
    static bool waitForNoInstance(DWORD timeoutMs = 20000)
    {
        const DWORD start = GetTickCount();
        while (instances() > 0) {
            if (GetTickCount() - start > timeoutMs) return false;
            Sleep(50);
        }
        return true;
    }

private:
    template <typename Visit>
    static void forEachInstance(Visit visit)
    {
        UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        PROCESSENTRY32 entry{};
        entry.dwSize = sizeof entry;
        for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry))
            if (lstrcmpiA(entry.szExeFile, kExe) == 0) visit(entry.th32ProcessID);
    }
    static void endInstances()
    {
        forEachInstance([](DWORD id) {
            UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
            if (process.valid()) {
                TerminateProcess(process.get(), 1);
                WaitForSingleObject(process.get(), 5000);
            }
        });
    }

    TempFolder folder_;
    std::string log_;
};

} // namespace fixtures
