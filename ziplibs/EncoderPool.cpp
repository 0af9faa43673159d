/*
 * Runs worker threads that claim pooled files in index order, compress them, and store each
 * Encoded result in slots_[i]. One mutex and one condition variable guard nextJob_, written_,
 * stop_ and the slots. The writer moves written_ forward through take or passed, which lets the
 * workers claim files up to window_ beyond it. The destructor sets stop_, wakes all workers and
 * joins them.
 */
#include "ziplibs/EncoderPool.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace ziplib {

EncoderPool::EncoderPool(std::vector<bool> pooled, unsigned threads, std::size_t window, EncodeFn encode)
    : pooled_(std::move(pooled)), window_(window), encode_(std::move(encode)), slots_(pooled_.size())
{
    // With a single file, or with no pooled file, no thread starts, so pooled() answers false for
    // every file and the writer compresses them all itself.
    const bool anyPooled = std::find(pooled_.begin(), pooled_.end(), true) != pooled_.end();
    if (anyPooled && pooled_.size() > 1)
        for (unsigned c = 0; c < threads; ++c) workers_.emplace_back([this] { work(); });
}

EncoderPool::~EncoderPool()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void EncoderPool::work()
{
    for (;;) {
        std::size_t i;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] {
                while (nextJob_ < pooled_.size() && !pooled_[nextJob_]) ++nextJob_;
                return stop_ || nextJob_ >= pooled_.size() || nextJob_ < written_ + window_;
            });
            // A worker ends when stopping or when every file has been claimed.
            if (stop_ || nextJob_ >= pooled_.size()) return;
            i = nextJob_++;
        }
        Encoded result;
        try {
            // The encoder runs without the lock, so workers compress in parallel; stop_ lets a
            // long file end early.
            result = encode_(i, stop_);
        } catch (const std::exception& e) {
            result = Encoded{};
            result.status = zipfmt::EncodeStatus::WriteError;
            result.error = e.what();
        }
        std::lock_guard lock(mutex_);
        result.ready = true;
        // The result is stored and marked ready under the lock, which take's predicate reads.
        slots_[i] = std::move(result);
        changed_.notify_all();
    }
}

std::optional<Encoded> EncoderPool::take(std::size_t i, const std::function<bool()>& stillWaiting)
{
    Encoded result;
    {
        std::unique_lock lock(mutex_);
        // stillWaiting runs with the lock released, so it may take time while workers go on
        // storing results.
        while (!changed_.wait_for(lock, std::chrono::milliseconds(100), [&] { return slots_[i].ready; })) {
            // Still compressing: the caller's window runs meanwhile, and hears a cancel.
            lock.unlock();
            const bool goOn = stillWaiting();
            lock.lock();
            if (!goOn) return std::nullopt;
        }
        result = std::move(slots_[i]);
        // Taking file i lets workers claim up to window_ files past it.
        written_ = i + 1;
    }
    changed_.notify_all();
    return result;
}

void EncoderPool::passed(std::size_t i)
{
    {
        std::lock_guard lock(mutex_);
        // Makes the same advance as take, for a file the writer compresses itself, so the window
        // keeps moving.
        written_ = i + 1;
    }
    changed_.notify_all();
}

} // namespace ziplib
