// Start to a filled, visible main window, against starting and ending an anchor
// program, both under the same wine in the same run.
//   bench_startup PROGRAM ANCHOR RUNS
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/UniqueHandle.h"

namespace {

// Divides the tick difference by the counter's frequency; 3,000,000 ticks at 10,000,000 per second
// give 0.3 s.
double seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The quoted path is the whole command line, so a path with spaces stays one argument; the caller
// owns the process and thread handles returned in Info.
bool start(const std::string& exe, PROCESS_INFORMATION& info)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string line = "\"" + exe + "\"";
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    return CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
}

// Measures from just before creation until the process has ended by itself, the whole
// start-and-end round trip.
double anchorRun(const std::string& exe)
{
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    PROCESS_INFORMATION info{};
    if (!start(exe, info)) return -1;
    const UniqueHandle process(info.hProcess), thread(info.hThread);
    WaitForSingleObject(process.get(), INFINITE);
    QueryPerformanceCounter(&to);
    return seconds(from, to);
}

// Measures from just before creation until a top-level window of the program's class is visible,
// then asks it to close.
double windowRun(const std::string& exe)
{
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    PROCESS_INFORMATION info{};
    if (!start(exe, info)) return -1;
    const UniqueHandle process(info.hProcess), thread(info.hThread);
    HWND window = nullptr;
    // The window is shown only after its first fill, so visible means filled.
    while (!(window = FindWindowA("TfMsWinInfo", nullptr)) || !IsWindowVisible(window)) Sleep(1);
    QueryPerformanceCounter(&to);
    PostMessageA(window, WM_CLOSE, 0, 0);
    // Waiting for the end keeps the next run's search from finding this run's window still open.
    WaitForSingleObject(process.get(), 30000);
    return seconds(from, to);
}

// With an even count this is the upper middle value: runs sorted as 1.0, 1.1, 1.2, 1.3 give 1.2.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_startup PROGRAM ANCHOR [RUNS]\n");
        return 2;
    }
    // A missing count gives 5 runs; zero, negative or non-numeric text gives 1.
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    std::vector<double> program, anchor;
    // Anchor and program runs alternate so changes in the machine's load over the session fall on
    // both series alike.
    for (int i = 0; i < runs; ++i) {
        anchor.push_back(anchorRun(argv[2]));
        program.push_back(windowRun(argv[1]));
    }
    const double p = median(program), t = median(anchor);
    std::printf("start to filled visible window: median %.3f s (min %.3f, max %.3f) over %d runs\n", p,
                *std::min_element(program.begin(), program.end()), *std::max_element(program.begin(), program.end()),
                runs);
    std::printf("anchor start and end:           median %.3f s (min %.3f, max %.3f)\n", t,
                *std::min_element(anchor.begin(), anchor.end()), *std::max_element(anchor.begin(), anchor.end()));
    // A zero anchor median prints a ratio of 0 instead of dividing by zero.
    std::printf("ratio window / anchor: %.2fx\n", t > 0 ? p / t : 0.0);
    return 0;
}
