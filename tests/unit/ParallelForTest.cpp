/*
 * Checks two helpers from platform/ParallelFor.h. ParallelFor must call its work exactly once for
 * each index and rethrow a failure. ParallelInOrder must run its work off the calling thread,
 * inside a per-thread scope, and hand each index back in order on the calling thread. A global
 * counter and a thread-local flag let the tests see how many scopes were built and whether the
 * work ran inside one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/ParallelFor.h"

namespace {

// Counts scope constructions across all threads. It is reset at the start of the in-order test, so
// a run with three workers should leave it at three or fewer.
std::atomic<int> g_scopes{0};
// Each thread has its own flag, so each worker sees only its own scope. The work asserts that the
// flag is set.
thread_local bool t_inScope = false;

// Stands for a per-thread setup such as a COM apartment.
struct CountedScope {
    CountedScope()
    {
        ++g_scopes;
        t_inScope = true;
    }
    ~CountedScope() { t_inScope = false; }
};

} // namespace

TEST(ParallelFor, EveryIndexOnceAndTheFirstErrorRethrown)
{
    // Zero items must make no call and still return. One item and 57 items over 3 workers cover a
    // lone index and a larger split.
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{57}}) {
        // The counters are atomic because several workers update the vector at the same time. A
        // count above 1 shows that an index ran twice.
        std::vector<std::atomic<int>> calls(count);
        ParallelFor(count, 3, [&](std::size_t i) { ++calls[i]; });
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(calls[i], 1) << i;
    }
    // The failure at index 7 must reach the caller as the same exception type.
    EXPECT_THROW(ParallelFor(20, 2,
                             [](std::size_t i) {
                                 if (i == 7) throw std::runtime_error("seven");
                             }),
                 std::runtime_error);
}

// Delivered in order on the calling thread, whatever order the work finishes in;
// each worker runs inside its scope; an error surfaces at its own turn.
TEST(ParallelFor, InOrderDeliveryOnTheCallingThread)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> texts(40, -1);
    std::vector<std::size_t> delivered;
    std::set<std::thread::id> workers;
    std::mutex mutex;
    g_scopes = 0;
    ParallelInOrder<CountedScope>(
        texts.size(), 3,
        [&](std::size_t i) {
            EXPECT_TRUE(t_inScope);
            // Early items take longest, so later ones finish first.
            std::this_thread::sleep_for(std::chrono::milliseconds(i < 4 ? 30 : 1));
            texts[i] = static_cast<int>(i * i);
            std::lock_guard lock(mutex);
            workers.insert(std::this_thread::get_id());
        },
        [&](std::size_t i) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_EQ(texts[i], static_cast<int>(i * i)) << "delivered before it was computed";
            delivered.push_back(i);
        });
    ASSERT_EQ(delivered.size(), texts.size());
    for (std::size_t i = 0; i < delivered.size(); ++i) EXPECT_EQ(delivered[i], i);
    // Work never runs on the caller. Scopes are built at most once per worker (3), not once per
    // item (40).
    EXPECT_EQ(workers.count(caller), 0u);
    EXPECT_LE(g_scopes.load(), 3);

    delivered.clear();
    EXPECT_THROW(ParallelInOrder<CountedScope>(
                     10, 2,
                     [](std::size_t i) {
                         if (i == 4) throw std::runtime_error("four");
                     },
                     [&](std::size_t i) { delivered.push_back(i); }),
                 std::runtime_error);
    // Items 0 to 3 are delivered before the failure at item 4 is rethrown, and nothing after it is
    // delivered.
    EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1, 2, 3})) << "the rows before the failure are added";
}
