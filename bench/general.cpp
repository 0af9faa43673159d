// The General page's fill, run as a whole process by bench/general.sh:
//   bench_general fill    collect the seventeen rows into a hidden list
//   bench_general empty   the same process with an empty collector (the floor)
//   bench_general probes  each row's probes timed in-process, cold then warm
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/HiddenList.h"
#include "platform/ComPtr.h"
#include "sysinfo/GeneralInfo.h"
#include "sysinfo/WSocket.h"
#include "tools/ui/Utils.h"

namespace {

double now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int fill(bool withGeneral)
{
    HiddenList hidden({{"Description", 150}, {"Information", 600}}, false);
    hidden.list().clear();
    const InventoryRows rows = withGeneral ? CollectInventoryRows(CollectGeneralInfo) : InventoryRows{};
    FillList(hidden.list(), rows);
    std::printf("%zu rows\n", rows.size());
    return 0;
}

int probes()
{
    const auto& sources = GeneralRowSources();
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<double> times;
        double total = 0;
        for (const GeneralRowSource& source : sources) {
            const double start = now();
            Notices notices;
            (void)source.text(notices);
            times.push_back(now() - start);
            total += times.back();
        }
        std::printf("%s pass: %.3f s\n", pass == 0 ? "first (what a start sees)" : "second (a Refresh)", total);
        for (size_t i = 0; i < sources.size(); ++i) {
            std::printf("  %-22s %8.1f ms %5.1f%%\n", sources[i].caption, times[i] * 1000,
                        total > 0 ? 100 * times[i] / total : 0.0);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    const ComApartment com;
    I_WINResetRegional();
    int result = 2;
    if (std::strcmp(mode, "fill") == 0) {
        result = fill(true);
    } else if (std::strcmp(mode, "empty") == 0) {
        result = fill(false);
    } else if (std::strcmp(mode, "probes") == 0) {
        result = probes();
    } else {
        std::fprintf(stderr, "usage: bench_general fill|empty|probes\n");
    }
    UnloadSocketLibrary();
    return result;
}
