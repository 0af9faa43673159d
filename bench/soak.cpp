// Rounds of everyday use of the real window (bench/soak.sh): the program's
// resident anonymous memory at every twentieth round and the slowest answer
// of its window, against a second copy of the program left idle for the same
// time (the peer: what the program gains by only running).
//   bench_soak.exe [rounds]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/gui/Soak.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Sockets.h"

using namespace fixtures;

namespace {

// A copy of the program in a folder of its own, so its Linux process can be told apart.
std::string copyProgram(const TempFolder& folder)
{
    const std::string exe = folder / "WinInfo.exe";
    if (!CopyFileA(ProgramExe().c_str(), exe.c_str(), FALSE)) return "";
    return exe;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(gui::kSoakWarmUpRounds + 1, std::atoi(argv[1])) : gui::kSoakRounds;
    TempFolder soakFolder("bench-soak"), idleFolder("bench-soak-idle");
    const std::string soakExe = copyProgram(soakFolder), idleExe = copyProgram(idleFolder);
    const LoopbackListener listener;
    if (soakExe.empty() || idleExe.empty() || !listener.valid()) {
        std::printf("cannot copy the program or listen on loopback\n");
        return 1;
    }
    gui::ProgramUnderTest idle(idleExe);
    gui::ProgramUnderTest program(soakExe);
    if (!program.main() || !idle.main()) return 1;
    gui::LinuxProcessMemory memory(soakExe), idleMemory(idleExe);
    gui::Soak soak(program, soakFolder / "soak-report.txt", listener);
    std::printf("round   RssAnon kB   idle peer kB   slowest answer so far\n");
    std::printf("%5d   %10lld   %12lld\n", 0, memory.rssAnonKb(), idleMemory.rssAnonKb());
    std::fflush(stdout);
    long long atWarmUp = 0, idleAtWarmUp = 0, last = 0, idleLast = 0;
    const DWORD started = GetTickCount();
    for (int round = 1; round <= rounds; ++round) {
        if (!soak.cycle()) {
            std::printf("round %d failed: %s\n", round, soak.problem().c_str());
            return 1;
        }
        if (round % 20 == 0 || round == rounds) {
            last = memory.rssAnonKb();
            idleLast = idleMemory.rssAnonKb();
            std::printf("%5d   %10lld   %12lld   %6lu ms\n", round, last, idleLast, soak.slowestAnswerMs());
            std::fflush(stdout);
        }
        if (round == gui::kSoakWarmUpRounds) {
            atWarmUp = last;
            idleAtWarmUp = idleLast;
        }
    }
    const double seconds = (GetTickCount() - started) / 1000.0;
    std::printf("%d rounds in %.0f s (%.2f s a round)\n", rounds, seconds, seconds / rounds);
    std::printf("gained after round %d: %lld kB (goal under %lld kB); idle peer %lld kB\n", gui::kSoakWarmUpRounds,
                last - atWarmUp,
                gui::kSoakGrowthBudgetKb * (rounds - gui::kSoakWarmUpRounds) /
                    (gui::kSoakRounds - gui::kSoakWarmUpRounds),
                idleLast - idleAtWarmUp);
    std::printf("slowest answer between steps: %lu ms (goal under 1000 ms)\n", soak.slowestAnswerMs());
    program.close();
    idle.close();
    return 0;
}
