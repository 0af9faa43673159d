// Running independent pieces of work on a few threads, the caller's among them.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Calls work(i) once for each i in [0, count), spread over at most threads
// threads (the calling one included), and returns when all calls are done.
// The first exception thrown by a call is rethrown here; the calls not yet
// started are then skipped.
template <typename Work>
void ParallelFor(std::size_t count, unsigned threads, Work&& work)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorMutex;
    auto run = [&] {
        for (std::size_t i; !failed && (i = next++) < count;) {
            try {
                work(i);
            } catch (...) {
                std::lock_guard lock(errorMutex);
                if (!error) error = std::current_exception();
                failed = true;
            }
        }
    };
    const std::size_t helpers = std::min<std::size_t>(count, std::max(threads, 1u)) - (count > 0 ? 1 : 0);
    std::vector<std::thread> pool;
    try {
        for (std::size_t t = 0; t < helpers; ++t) pool.emplace_back(run);
    } catch (...) {
        // No more threads to be had: the ones there are do the work.
    }
    run();
    for (std::thread& t : pool) t.join();
    if (error) std::rethrow_exception(error);
}

// Calls compute(i) for each i in [0, count) on up to threads other threads,
// each of which holds a ThreadScope (a COM apartment, say) while it works, and
// deliver(i) on the calling thread in the order of i, as soon as compute(i) and
// everything before it are done. An exception of compute(i) is rethrown at i's
// turn, as if the calls had been made one after the other; later ones are then
// abandoned (those already running finish first).
template <typename ThreadScope, typename Compute, typename Deliver>
void ParallelInOrder(std::size_t count, unsigned threads, Compute&& compute, Deliver&& deliver)
{
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        std::vector<char> finished;
        std::vector<std::exception_ptr> errors;
        std::atomic<std::size_t> next{0};
        std::atomic<bool> stop{false};
    } shared;
    shared.finished.assign(count, 0);
    shared.errors.resize(count);
    auto run = [&] {
        const ThreadScope scope;
        for (std::size_t i; !shared.stop && (i = shared.next++) < count;) {
            std::exception_ptr error;
            try {
                compute(i);
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard lock(shared.mutex);
            shared.errors[i] = error;
            shared.finished[i] = 1;
            shared.done.notify_all();
        }
    };
    std::vector<std::thread> pool;
    struct Join {
        std::vector<std::thread>& pool;
        std::atomic<bool>& stop;
        ~Join()
        {
            stop = true;
            for (std::thread& t : pool) t.join();
        }
    } join{pool, shared.stop};
    try {
        for (std::size_t t = 0; t < std::min<std::size_t>(count, std::max(threads, 1u)); ++t) pool.emplace_back(run);
    } catch (...) {
        if (pool.empty()) throw;
    }
    for (std::size_t i = 0; i < count; ++i) {
        {
            std::unique_lock lock(shared.mutex);
            shared.done.wait(lock, [&] { return shared.finished[i] != 0; });
        }
        if (shared.errors[i]) std::rethrow_exception(shared.errors[i]);
        deliver(i);
    }
}

// How many threads pay for work that waits on the system: the processors, at
// least two (one waits while the other works), at most four.
inline unsigned WorkThreads() { return std::clamp(std::thread::hardware_concurrency(), 2u, 4u); }
