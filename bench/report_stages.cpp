// Where "/report"'s wall time goes, step by step as the program takes them, in
// a fresh process (what a scheduled run meets):
//   bench_report_stages parallel FILE   the collectors side by side, as /report runs them
//   bench_report_stages serial FILE     the same, one after another on one thread
// For each collector: the thread it ran on, when it started and ended, and how
// much of that was processor time; the rest is waiting (the wine server,
// services, files, a lock another collector holds).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/model/Inventories.h"
#include "app/model/Release.h"
#include "app/model/ReportSections.h"
#include "platform/ComPtr.h"
#include "platform/DllSearch.h"
#include "sysinfo/WSocket.h"
#include "tools/ui/Utils.h"

namespace {

unsigned long long ticks(const FILETIME& time)
{
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

double now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The processor time of the calling thread so far, in seconds.
double threadCpu()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

// Seconds since this process was created, by the system's clock.
double sinceProcessStart()
{
    FILETIME created, exited, kernel, user, current;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimeAsFileTime(&current);
    return static_cast<double>(ticks(current) - ticks(created)) / 1e7;
}

struct Span {
    std::string name;
    DWORD thread = 0;
    double start = 0, end = 0, cpu = 0;
};

class Timeline {
public:
    explicit Timeline(double origin) : origin_(origin) {}

    // Runs step, recording it under Name.
    template <typename Step>
    void time(const std::string& name, Step&& step)
    {
        Span span{name, GetCurrentThreadId(), now() - origin_, 0, threadCpu()};
        step();
        span.end = now() - origin_;
        span.cpu = threadCpu() - span.cpu;
        std::lock_guard lock(mutex_);
        spans_.push_back(std::move(span));
    }

    void print() const
    {
        std::printf("  %-22s %8s %9s %9s %9s %9s\n", "step", "thread", "start ms", "end ms", "wall ms", "cpu ms");
        for (const Span& span : spans_) {
            std::printf("  %-22s %8lu %9.1f %9.1f %9.1f %9.1f\n", span.name.c_str(), span.thread, span.start * 1000,
                        span.end * 1000, (span.end - span.start) * 1000, span.cpu * 1000);
        }
    }

private:
    double origin_;
    std::mutex mutex_;
    std::vector<Span> spans_;
};

} // namespace

int main(int argc, char** argv)
{
    const double origin = now();
    const double loading = sinceProcessStart();
    if (argc < 3 || (std::strcmp(argv[1], "parallel") != 0 && std::strcmp(argv[1], "serial") != 0)) {
        std::fprintf(stderr, "usage: bench_report_stages parallel|serial FILE\n");
        return 2;
    }
    const bool parallel = std::strcmp(argv[1], "parallel") == 0;
    Timeline timeline(origin);
    timeline.time("DLL search restricted", [] { RestrictDllSearchToSystem32(); });
    // The main thread's apartment, held to the end as the program's is in a run without a window.
    std::optional<ComApartment> com;
    timeline.time("COM apartment", [&com] { com.emplace(ComThreading::Multithreaded); });
    timeline.time("regional settings", [] {
        try {
            (void)I_WINResetRegional();
        } catch (...) {
        }
    });

    // Every collector timed where it runs.
    InventoryCollectors collectors = InventoryCollectors::Default();
    for (const Inventory& inventory : Inventories()) {
        Collector& collect = collectors.of(inventory.id);
        collect = [&timeline, name = std::string(inventory.caption), inner = collect](const RowSink& sink) {
            timeline.time(name, [&] { inner(sink); });
        };
    }
    CollectedReport report;
    timeline.time(parallel ? "all collectors" : "all collectors, serial", [&] {
        if (parallel) {
            CollectReportSections(collectors, report);
            return;
        }
        for (const Inventory& inventory : Inventories()) {
            (void)CollectInventoryRows(collectors.of(inventory.id), &report.errors);
        }
    });
    if (parallel) {
        timeline.time("text and file", [&] {
            SaveReportFile(argv[2], BuildReportText(MainWindowCaption(), argv[2], LocalDateTime(), report.sections));
        });
    }
    timeline.time("socket library unload", [] { UnloadSocketLibrary(); });

    std::printf("  loading the program before main: %.1f ms (by the system's clock, coarse)\n", loading * 1000);
    std::printf("  %zu errors met\n", report.errors.size());
    timeline.print();
    return 0;
}
