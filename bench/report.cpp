// "WinInfo.exe /report FILE" as a whole process, against starting and ending a
// trivial program, both under the same wine in the same run.
//   bench_report PROGRAM TRIVIAL FILE [RUNS]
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

// Runs the command line to its end; the wall time, or -1 when it failed.
double timedRun(const std::string& commandLine)
{
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return -1;
    const UniqueHandle process(info.hProcess), thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    QueryPerformanceCounter(&to);
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    return code == 0 ? seconds(from, to) : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_report PROGRAM TRIVIAL FILE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
    const std::string report = "\"" + std::string(argv[1]) + "\" /report \"" + argv[3] + "\"";
    const std::string trivial = "\"" + std::string(argv[2]) + "\"";
    std::vector<double> program, peer;
    for (int i = 0; i < runs; ++i) {
        peer.push_back(timedRun(trivial));
        program.push_back(timedRun(report));
        if (program.back() < 0) {
            std::fprintf(stderr, "the report run failed\n");
            return 1;
        }
    }
    const double p = median(program), t = median(peer);
    std::printf("WinInfo.exe /report:            median %.3f s (min %.3f, max %.3f) over %d runs\n", p,
                *std::min_element(program.begin(), program.end()), *std::max_element(program.begin(), program.end()),
                runs);
    std::printf("trivial program start and end:  median %.3f s (min %.3f, max %.3f)\n", t,
                *std::min_element(peer.begin(), peer.end()), *std::max_element(peer.begin(), peer.end()));
    std::printf("ratio report / trivial: %.2fx (goal: at most 3x)\n", t > 0 ? p / t : 0.0);
    return 0;
}
