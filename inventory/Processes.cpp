#include "inventory/Processes.h"

#include <shellapi.h>

#include <map>

#include "inventory/FileVersion.h"
#include "platform/ComPtr.h"
#include "platform/ParallelFor.h"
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

std::vector<RunningProcess> ReadRunningProcesses()
{
    // The module lists and the version resources are independent of each other and
    // mostly waits on the system: they are read on a few threads, the rows kept in order.
    const std::vector<ProcessEntry> processes = RunningProcesses();
    std::vector<std::string> paths(processes.size());
    ParallelFor(processes.size(), WorkThreads(),
                [&](std::size_t i) { paths[i] = FindProcessModulePath(processes[i].exeFile, processes[i].id); });

    // Many processes share an executable (services, browsers): each file is read once per fill.
    std::map<std::string, TFileVersionInfo> versions;
    std::vector<std::pair<const std::string*, TFileVersionInfo*>> toRead;
    for (const std::string& path : paths) {
        if (path == kNoPath) continue;
        auto [known, added] = versions.try_emplace(UpperText(path));
        if (added) toRead.emplace_back(&path, &known->second);
    }
    ParallelFor(toRead.size(), WorkThreads(),
                [&](std::size_t i) { ReadFileVersionResource(*toRead[i].first, *toRead[i].second); });

    std::vector<RunningProcess> running;
    running.reserve(processes.size());
    const TFileVersionInfo none;
    for (std::size_t i = 0; i < processes.size(); ++i) {
        const TFileVersionInfo& version = paths[i] == kNoPath ? none : versions.find(UpperText(paths[i]))->second;
        running.push_back(RunningProcess{processes[i].id, processes[i].exeFile, std::move(paths[i]),
                                         version.CompanyName, version.FileDescription});
    }
    return running;
}

InventoryRow ProcessRow(const RunningProcess& process)
{
    return InventoryRow(ListRow{process.exeName, process.path, process.companyName, process.description}, {}, process);
}

void CollectProcesses(const RowSink& add)
{
    for (const RunningProcess& process : ReadRunningProcesses()) add(ProcessRow(process));
}

namespace {

// The executable's own path when it contains the name: that is the answer the
// module walk gives (the executable is its first module) at a small part of the
// cost, since the walk reads the other process's loader tables. Empty when the
// walk has to decide: another bitness (the walk sees none of its modules), rights
// the walk would not have, an ended process, an executable path without the name.
std::string executablePathContaining(const std::string& exeName, DWORD processId)
{
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process.valid()) return {};
    BOOL ownWow64 = FALSE, itsWow64 = FALSE;
    DWORD exitCode = 0;
    if (!IsWow64Process(GetCurrentProcess(), &ownWow64) || !IsWow64Process(process.get(), &itsWow64) ||
        ownWow64 != itsWow64 || !GetExitCodeProcess(process.get(), &exitCode) || exitCode != STILL_ACTIVE)
        return {};
    std::string path(32768, '\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameA(process.get(), 0, path.data(), &length)) return {};
    path.resize(length);
    return ContainsIgnoringCase(path, exeName) ? path : std::string();
}

} // namespace

std::string FindProcessModulePath(const std::string& exeName, DWORD processId)
{
    if (std::string path = executablePathContaining(exeName, processId); !path.empty()) return path;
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
