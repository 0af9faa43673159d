#include "inventory/Processes.h"

#include <shellapi.h>

#include <map>

#include "inventory/FileVersion.h"
#include "platform/ComPtr.h"
#include "platform/ToolhelpSnapshot.h"
#include "tools/TextUtils.h"

namespace {

constexpr char kNoPath[] = "-";

} // namespace

std::vector<ProcessEntry> RunningProcesses()
{
    std::vector<ProcessEntry> processes;
    ToolhelpSnapshot snapshot = ToolhelpSnapshot::Processes();
    PROCESSENTRY32 entry;
    while (snapshot.nextProcess(entry)) processes.push_back(ProcessEntry{entry.th32ProcessID, entry.szExeFile});
    return processes;
}

ListRows CollectProcesses()
{
    ListRows rows;
    // Many processes share an executable (services, browsers): each file is read once per snapshot.
    std::map<std::string, TFileVersionInfo> versions;
    for (const ProcessEntry& process : RunningProcesses()) {
        std::string path = FindProcessModulePath(process.exeFile, process.id);
        TFileVersionInfo none;
        const TFileVersionInfo* version = &none;
        if (path != kNoPath) {
            auto [known, added] = versions.try_emplace(UpperText(path));
            if (added) ReadFileVersionResource(path, known->second);
            version = &known->second;
        }
        rows.push_back(ListRow{process.exeFile, std::move(path), version->CompanyName, version->FileDescription});
    }
    return rows;
}

std::string FindProcessModulePath(const std::string& exeName, DWORD processId)
{
    ToolhelpSnapshot snapshot = ToolhelpSnapshot::ModulesOf(processId);
    MODULEENTRY32 module;
    while (snapshot.nextModule(module))
        if (ContainsIgnoringCase(module.szExePath, exeName)) return module.szExePath;
    return kNoPath;
}

bool I_TerminateProcessByName(const std::string& name)
{
    return EndEveryInstance(RunningProcesses(), name, [](uint32_t processId) {
        const UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
        return process.valid() && TerminateProcess(process.get(), 0) != FALSE;
    });
}

bool I_ShowFileProperties(HWND ownerWindow, const std::string& fileName)
{
    const ComApartment com;
    SHELLEXECUTEINFOA request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    request.hwnd = ownerWindow;
    request.lpVerb = "properties";
    request.lpFile = fileName.c_str();
    request.nShow = 0;
    const bool accepted = ShellExecuteExA(&request) != FALSE;
    const UniqueHandle process(request.hProcess);
    return accepted;
}
