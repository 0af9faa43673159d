// "Show Programs" as a whole process, and what it is measured against:
//   bench_processes fill           collect every process and add the rows to a (hidden) Processes list
//   bench_processes floor          only take the same snapshots: the process list, then the module
//                                  snapshot of each process, closed again unread
//   bench_processes stages         the fill's steps one after another, each timed, so that the
//                                  share of each shows where the time goes
//   bench_processes spawn N EXE... start N processes, spread over the given programs (each gets
//                                  "--sleep 600000"), print how many started, then wait to be ended
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/HiddenList.h"
#include "inventory/FileVersion.h"
#include "inventory/Processes.h"
#include "platform/ParallelFor.h"
#include "platform/ToolhelpSnapshot.h"
#include "platform/UniqueHandle.h"

namespace {

int floorLoop()
{
    ToolhelpSnapshot processes = ToolhelpSnapshot::Processes();
    if (!processes.valid()) return 1;
    PROCESSENTRY32 entry;
    int count = 0;
    while (processes.nextProcess(entry)) {
        const ToolhelpSnapshot modules = ToolhelpSnapshot::ModulesOf(entry.th32ProcessID);
        ++count;
    }
    std::printf("%d processes\n", count);
    return 0;
}

int fill()
{
    HiddenList hidden({{"Program", 120}, {"Full Path", 250}, {"Owner", 100}, {"Description", 80}}, false);
    FillList(hidden.list(), CollectInventoryRows(CollectProcesses));
    int withPath = 0;
    for (const ListRow& row : hidden.list().rows()) withPath += row.sub1 != "-";
    std::printf("%zu rows, %d with a path\n", hidden.list().rows().size(), withPath);
    return 0;
}

class Stopwatch {
public:
    Stopwatch() { QueryPerformanceFrequency(&frequency_), QueryPerformanceCounter(&start_); }
    void lap(const char* what)
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        std::printf("    %-30s %8.1f ms\n", what,
                    1000.0 * double(now.QuadPart - start_.QuadPart) / double(frequency_.QuadPart));
        start_ = now;
    }

private:
    LARGE_INTEGER frequency_{}, start_{};
};

int stages()
{
    Stopwatch watch;
    HiddenList hidden({{"Program", 120}, {"Full Path", 250}, {"Owner", 100}, {"Description", 80}}, false);
    watch.lap("hidden list window");
    const std::vector<ProcessEntry> processes = RunningProcesses();
    watch.lap("process snapshot");
    std::vector<std::string> paths(processes.size());
    ParallelFor(processes.size(), WorkThreads(),
                [&](std::size_t i) { paths[i] = FindProcessModulePath(processes[i].exeFile, processes[i].id); });
    watch.lap("executable paths");
    std::vector<TFileVersionInfo> versions(paths.size());
    ParallelFor(paths.size(), WorkThreads(), [&](std::size_t i) {
        if (paths[i] != "-") ReadFileVersionResource(paths[i], versions[i]);
    });
    watch.lap("version resources");
    InventoryRows rows = CollectInventoryRows(CollectProcesses);
    watch.lap("all of it again, files cached");
    FillList(hidden.list(), std::move(rows));
    watch.lap("rows onto the list");
    return 0;
}

int spawn(int count, const std::vector<std::string>& programs)
{
    int started = 0;
    for (int i = 0; i < count && !programs.empty(); ++i) {
        std::string line = "\"" + programs[static_cast<size_t>(i) % programs.size()] + "\" --sleep 600000";
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                            &startup, &info))
            continue;
        UniqueHandle thread(info.hThread), process(info.hProcess);
        ++started;
    }
    std::printf("%d started\n", started);
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "floor") == 0) return floorLoop();
    if (argc > 1 && std::strcmp(argv[1], "fill") == 0) return fill();
    if (argc > 1 && std::strcmp(argv[1], "stages") == 0) return stages();
    if (argc > 3 && std::strcmp(argv[1], "spawn") == 0) return spawn(std::atoi(argv[2]), {argv + 3, argv + argc});
    std::fprintf(stderr, "usage: bench_processes fill|floor|stages|spawn N EXE...\n");
    return 2;
}
