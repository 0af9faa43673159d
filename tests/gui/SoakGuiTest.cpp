// Forty rounds of everyday use of the real window (bench/soak.sh runs two
// hundred): the memory the program holds stays level after the first ten.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "tests/gui/Soak.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Sockets.h"

using namespace fixtures;

namespace {

TEST(SoakGui, FortyRoundsOfEverydayUseKeepTheMemoryLevel)
{
    constexpr int kRounds = 40;
    // A copy of its own, so that its Linux process is told from any other program's.
    TempFolder folder("soak");
    const std::string exe = folder / "WinInfo.exe";
    ASSERT_TRUE(CopyFileA(ProgramExe().c_str(), exe.c_str(), FALSE));
    const LoopbackListener listener;
    ASSERT_TRUE(listener.valid());
    gui::ProgramUnderTest program(exe);
    ASSERT_TRUE(program.main());
    gui::LinuxProcessMemory memory(exe);
    ASSERT_GT(memory.rssAnonKb(), 0) << "no Linux process runs " << exe;
    gui::Soak soak(program, folder / "soak-report.txt", listener);
    std::vector<long long> kb;
    for (int round = 1; round <= kRounds; ++round) {
        ASSERT_TRUE(soak.cycle()) << "round " << round << ": " << soak.problem();
        if (round % 10 == 0) {
            kb.push_back(memory.rssAnonKb());
            std::printf("round %d: RssAnon %lld kB\n", round, kb.back());
        }
    }
    std::printf("slowest answer between steps: %lu ms\n", soak.slowestAnswerMs());
    // The heap grows in steps of up to a quarter megabyte (bench/soak.sh shows
    // them over 200 rounds): the budget of the long soak, scaled to the thirty
    // rounds after the first ten, leaves room for one such step.
    const long long growth = kb.back() - kb.front();
    EXPECT_LT(growth, gui::kSoakGrowthBudgetKb * (kRounds - 10) / (gui::kSoakRounds - gui::kSoakWarmUpRounds))
        << "kB gained from round 10 to round 40";
    EXPECT_EQ(program.close(), 0);
}

} // namespace
