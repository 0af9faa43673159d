// The real program on hostile machine states made from a seed (tests/gui/HostileState.h):
// 5,000 uninstall keys with values of every type, text of and beyond the ANSI code
// page, keys deleted while the window fills, AutoRun values and Startup entries
// pointing at missing, locked and link files, and processes that come and go. For
// each seed: the fill ends with no box, every row the generator wrote is shown
// with its text, Refresh shows the same, and the program writes nothing.
//
// Printers are left out: wine copies the CUPS queues when a process loads its
// printing library, so a queue removed during a fill is not seen by the program.
//
// bench/hostile.sh runs many seeds (WININFO_HOSTILE_SEEDS=FIRST[-LAST]) and
// prints each seed's line; a seed that fails there goes into kKeptSeeds below.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "app/ControlIds.h"
#include "tests/gui/Driver.h"
#include "tests/gui/HostileState.h"
#include "tests/support/Fixtures.h"

using gui::ProgramUnderTest;
using hostile::Row;
using hostile::Rows;
using namespace fixtures;

namespace {

// Seeds every run of the suite tries.
constexpr unsigned kSuiteSeeds[] = {1, 2};

// Seeds that once found a fault, run every time so that it stays fixed. To keep
// one: add {seed, "what it found"} here (bench/hostile.sh names the seed of each
// failure; `WININFO_HOSTILE_SEEDS=SEED` with --gtest_filter=HostileGui.SeedsFromEnvironment
// reruns it alone).
struct KeptSeed {
    unsigned seed;
    const char* found;
};
const std::vector<KeptSeed> kKeptSeeds = {
    {9, "keys deleted while the uninstall key's names were enumerated hid a key that stayed"},
};

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Deletes uninstall keys one after another on a thread of its own, after a
// delay, spread over about as long as the program takes to read them all.
class KeyDeleter {
public:
    KeyDeleter(const std::vector<std::wstring>& keys, DWORD delayMs)
        : thread_([keys, delayMs] {
              Sleep(delayMs);
              HKEY uninstall = nullptr;
              if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", 0,
                                KEY_ALL_ACCESS, &uninstall) != ERROR_SUCCESS)
                  return;
              for (const std::wstring& key : keys) {
                  RegDeleteTreeW(uninstall, key.c_str());
                  Sleep(60);
              }
              RegCloseKey(uninstall);
          })
    {
    }
    KeyDeleter(const KeyDeleter&) = delete;
    KeyDeleter& operator=(const KeyDeleter&) = delete;
    ~KeyDeleter() { thread_.join(); }

private:
    std::thread thread_;
};

// Starts short-lived processes one after another until it goes, so that some end
// between the program's snapshot and its reading of them.
class ProcessChurn {
public:
    ProcessChurn()
        : thread_([this] {
              for (unsigned round = 0; !stop_; ++round) {
                  ChildProcess child("\"" + HelperExe() + "\" --sleep " + std::to_string(round % 4 * 15));
                  WaitForSingleObject(child.handle(), 5000);
                  ++started_;
              }
          })
    {
    }
    ProcessChurn(const ProcessChurn&) = delete;
    ProcessChurn& operator=(const ProcessChurn&) = delete;
    ~ProcessChurn()
    {
        stop_ = true;
        thread_.join();
    }
    int started() const { return started_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> started_{0};
    std::thread thread_;
};

std::string Shorten(const std::string& text)
{
    return text.size() <= 60 ? text : text.substr(0, 50) + "... (" + std::to_string(text.size()) + " characters)";
}

std::string Describe(const Row& row)
{
    std::string text;
    for (const std::string& cell : row) text += "[" + Shorten(cell) + "]";
    return text;
}

// Every row of Must is shown once, and every other row shown is one of May. A
// key deleted while its row is read may lose its Publisher and DisplayVersion
// after its other values were read: for May the second text is not compared.
void ExpectRows(const char* page, Rows shown, Rows must, const Rows& may)
{
    const auto mayShow = [&](const Row& row) {
        return std::any_of(may.begin(), may.end(), [&](const Row& allowed) {
            if (allowed.size() != row.size()) return false;
            for (size_t i = 0; i < row.size(); ++i)
                if (i != 1 && row[i] != allowed[i]) return false;
            return true;
        });
    };
    std::sort(shown.begin(), shown.end());
    std::sort(must.begin(), must.end());
    Rows missing, extra;
    std::set_difference(must.begin(), must.end(), shown.begin(), shown.end(), std::back_inserter(missing));
    std::set_difference(shown.begin(), shown.end(), must.begin(), must.end(), std::back_inserter(extra));
    extra.erase(std::remove_if(extra.begin(), extra.end(), mayShow), extra.end());
    EXPECT_TRUE(missing.empty() && extra.empty())
        << page << ": " << missing.size() << " rows missing, " << extra.size() << " rows not written";
    for (size_t i = 0; i < std::min<size_t>(missing.size(), 5); ++i)
        ADD_FAILURE() << page << " misses " << Describe(missing[i]);
    for (size_t i = 0; i < std::min<size_t>(extra.size(), 5); ++i)
        ADD_FAILURE() << page << " shows " << Describe(extra[i]);
}

Rows OurRows(ProgramUnderTest& program, int listId, const hostile::State& state)
{
    const size_t column = listId == ctl::ListView_InstalledPrograms ? 3 : 0;
    Rows ours;
    for (Row& row : program.rows(listId))
        if (state.ours(row, column)) ours.push_back(std::move(row));
    return ours;
}

Rows RowsOfKeys(const hostile::State& state, const std::vector<std::wstring>& keys)
{
    Rows rows;
    for (const std::wstring& key : keys) {
        Row row = state.doomedRow(hostile::Ansi(key));
        if (!row.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

template <typename Map>
void ExpectUnchanged(const char* what, const Map& before, const Map& after)
{
    size_t reported = 0;
    for (const auto& [name, value] : after) {
        const auto old = before.find(name);
        if (old == before.end()) {
            if (reported++ < 5)
                ADD_FAILURE() << what << ": new " << hostile::Ansi(std::wstring(name.begin(), name.end()));
        } else if (old->second != value && reported++ < 5) {
            ADD_FAILURE() << what << ": changed " << hostile::Ansi(std::wstring(name.begin(), name.end()));
        }
    }
    for (const auto& [name, value] : before)
        if (!after.count(name) && reported++ < 5)
            ADD_FAILURE() << what << ": gone " << hostile::Ansi(std::wstring(name.begin(), name.end()));
    EXPECT_EQ(reported, 0u) << what << " changed while the program ran";
}

bool NoBox(ProgramUnderTest& program)
{
    program.sync();
    return !program.messageBoxOpen();
}

void RunSeed(unsigned seed)
{
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Clock::time_point generating = Clock::now();
    const hostile::State state(seed, hostile::Sizes{});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const double generateSeconds = SecondsSince(generating);
    const auto registryBefore = hostile::RegistrySnapshot(L"Doomed");
    const auto filesBefore = hostile::FileSnapshot(state.folders());

    // Processes come and go only while the program reads: reading the rows
    // afterwards is many messages to the window, each slowed by them.
    std::optional<ProcessChurn> churn;
    int processesStarted = 0;
    const auto endChurn = [&] {
        if (churn) processesStarted += churn->started();
        churn.reset();
    };
    Clock::time_point filling;
    double fillSeconds = 0, refreshSeconds = 0;
    size_t programRows = 0;
    long doomedShown = 0;
    {
        filling = Clock::now();
        // The first half of the doomed keys goes while the program starts and fills.
        churn.emplace();
        std::optional<KeyDeleter> firstHalf;
        firstHalf.emplace(state.doomed(0), 300);
        ProgramUnderTest program(ProgramExe());
        ASSERT_TRUE(program.main());
        ASSERT_TRUE(program.waitForFillCount(1, 120000)) << "the first fill did not end";
        fillSeconds = SecondsSince(filling);
        endChurn();
        EXPECT_TRUE(NoBox(program)) << "a box after the first fill";

        Rows must = state.programRows(false);
        const Rows later = RowsOfKeys(state, state.doomed(1));
        must.insert(must.end(), later.begin(), later.end());
        const Rows first = OurRows(program, ctl::ListView_InstalledPrograms, state);
        programRows = first.size();
        // How many of the keys deleted during the fill were still read: some, as a rule, but not all.
        for (const std::wstring& key : state.doomed(0))
            doomedShown +=
                std::count_if(first.begin(), first.end(), [&](const Row& row) { return row[3] == hostile::Ansi(key); });
        ExpectRows("Installed Programs", first, must, RowsOfKeys(state, state.doomed(0)));
        const Rows autoRun = OurRows(program, ctl::ListView_AutoRun, state);
        ExpectRows("AutoRun", autoRun, state.autoRunRows(), {});
        const Rows startup = OurRows(program, ctl::ListView_WindowsSTARTUP, state);
        ExpectRows("StartUp", startup, state.startupRows(), {});

        // Refresh while the other half goes: the same rows but for those keys.
        firstHalf.reset();
        filling = Clock::now();
        {
            churn.emplace();
            const KeyDeleter secondHalf(state.doomed(1), 0);
            program.clickButton(ctl::bRefresh);
            ASSERT_TRUE(program.waitForFillCount(2, 120000)) << "the Refresh did not end";
        }
        endChurn();
        refreshSeconds = SecondsSince(filling);
        EXPECT_TRUE(NoBox(program)) << "a box after Refresh";
        ExpectRows("Installed Programs after Refresh", OurRows(program, ctl::ListView_InstalledPrograms, state),
                   state.programRows(false), RowsOfKeys(state, state.doomed(1)));
        Rows again = OurRows(program, ctl::ListView_AutoRun, state);
        std::sort(again.begin(), again.end());
        Rows before = autoRun;
        std::sort(before.begin(), before.end());
        EXPECT_TRUE(again == before) << "AutoRun changed on Refresh";
        again = OurRows(program, ctl::ListView_WindowsSTARTUP, state);
        std::sort(again.begin(), again.end());
        before = startup;
        std::sort(before.begin(), before.end());
        EXPECT_TRUE(again == before) << "StartUp changed on Refresh";

        // "Show Programs" while processes come and go.
        program.clickTab(3);
        churn.emplace();
        for (int round = 0; round < 3; ++round) {
            program.clickButton(ctl::Button1);
            EXPECT_TRUE(NoBox(program)) << "a box after Show Programs";
        }
        endChurn();
        EXPECT_GT(program.rows(ctl::ListView_RunningProcess).size(), 0u);
        EXPECT_EQ(program.close(), 0) << "the program did not end as asked";
    }
    ExpectUnchanged("the registry", registryBefore, hostile::RegistrySnapshot(L"Doomed"));
    ExpectUnchanged("the files", filesBefore, hostile::FileSnapshot(state.folders()));
    std::printf("hostile seed %u: %s, generated in %.2f s, first fill %.2f s, Refresh %.2f s, %zu program rows "
                "(%ld of %zu keys deleted during the fill still shown), %d processes started\n",
                seed, ::testing::Test::HasFailure() ? "FAILED" : "passed", generateSeconds, fillSeconds, refreshSeconds,
                programRows, doomedShown, state.doomed(0).size(), processesStarted);
    std::fflush(stdout);
}

class HostileSeed : public ::testing::TestWithParam<unsigned> {};

TEST_P(HostileSeed, FillsShowsEveryRowAndWritesNothing) { RunSeed(GetParam()); }

std::vector<unsigned> SuiteAndKeptSeeds()
{
    std::vector<unsigned> seeds(std::begin(kSuiteSeeds), std::end(kSuiteSeeds));
    for (const KeptSeed& kept : kKeptSeeds) seeds.push_back(kept.seed);
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(HostileGui, HostileSeed, ::testing::ValuesIn(SuiteAndKeptSeeds()));

// The seeds WININFO_HOSTILE_SEEDS names ("7" or "1-200"), for bench/hostile.sh.
TEST(HostileGui, SeedsFromEnvironment)
{
    const char* range = std::getenv("WININFO_HOSTILE_SEEDS");
    if (!range || !*range) GTEST_SKIP() << "WININFO_HOSTILE_SEEDS names no seeds";
    char* end = nullptr;
    const unsigned long first = std::strtoul(range, &end, 10);
    const unsigned long last = *end == '-' ? std::strtoul(end + 1, nullptr, 10) : first;
    for (unsigned long seed = first; seed <= last; ++seed) RunSeed(static_cast<unsigned>(seed));
}

} // namespace
