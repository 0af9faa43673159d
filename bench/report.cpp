// "WinInfo.exe /report FILE" as a whole process, against starting and ending an
// anchor program (one that returns at once), both under the same wine in the same run.
//   bench_report PROGRAM ANCHOR FILE [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/UniqueHandle.h"

namespace {

double seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double cpuSeconds(const FILETIME& kernel, const FILETIME& user)
{
    auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    // FILETIME counts 100-nanosecond units. Kernel 2,000,000 plus user 3,000,000 gives 0.5 s.
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

// Runs the command line to its end; the wall time, or -1 when it failed. cpu:
// the processor time the process used (user and kernel).
double timedRun(const std::string& commandLine, double& cpu)
{
    // Zeroed first, so a process that cannot start reports no processor time.
    cpu = 0;
    LARGE_INTEGER from, to;
    // The clock starts before CreateProcessA, so the wall time includes creating the process.
    QueryPerformanceCounter(&from);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessA needs a writable, NUL-terminated command line, hence the copy.
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return -1;
    const UniqueHandle process(info.hProcess), thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    QueryPerformanceCounter(&to);
    // It stays 1 if the exit code cannot be read, which counts as a failure.
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) cpu = cpuSeconds(kernel, user);
    // A nonzero exit gives -1 even though cpu has already been filled in.
    return code == 0 ? seconds(from, to) : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // With an even count this takes the upper middle: {1, 2, 3, 4} gives 3. The runs guard of at
    // least one keeps the vector from being empty.
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_report PROGRAM ANCHOR FILE [RUNS]\n");
        return 2;
    }
    // A zero, negative or non-numeric RUNS becomes 1; without the argument, 5 runs are made.
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
    // Quoting the program and the file keeps paths with spaces as single arguments.
    const std::string report = "\"" + std::string(argv[1]) + "\" /report \"" + argv[3] + "\"";
    const std::string anchor = "\"" + std::string(argv[2]) + "\"";
    std::vector<double> program, peer, programCpu, peerCpu;
    for (int i = 0; i < runs; ++i) {
        double cpu = 0;
        // Each report run follows an anchor run, so the two see the same conditions. Only a failed
        // report run ends the loop.
        peer.push_back(timedRun(anchor, cpu));
        peerCpu.push_back(cpu);
        program.push_back(timedRun(report, cpu));
        programCpu.push_back(cpu);
        if (program.back() < 0) {
            std::fprintf(stderr, "the report run failed\n");
            return 1;
        }
    }
    const double p = median(program), t = median(peer);
    std::printf("WinInfo.exe /report:            median %.3f s (min %.3f, max %.3f) over %d runs\n", p,
                *std::min_element(program.begin(), program.end()), *std::max_element(program.begin(), program.end()),
                runs);
    std::printf("anchor start and end:           median %.3f s (min %.3f, max %.3f)\n", t,
                *std::min_element(peer.begin(), peer.end()), *std::max_element(peer.begin(), peer.end()));
    // For example, 0.9 s against 0.3 s prints 3.00x. A non-positive anchor median prints 0.
    std::printf("ratio report / anchor: %.2fx wall\n", t > 0 ? p / t : 0.0);
    // Processor medians are taken separately from the wall medians, so they may come from
    // different runs.
    const double pc = median(programCpu), tc = median(peerCpu);
    std::printf("processor time (user + kernel): report %.3f s, anchor %.3f s, ratio %.2fx\n", pc, tc,
                tc > 0 ? pc / tc : 0.0);
    return 0;
}
