// ZipDll's workers: they compress the small files of an add whole, in order and
// at most a window ahead of the writer, which takes each result in its turn.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ziplibs/format/ByteIo.h"
#include "ziplibs/format/ZipWriter.h"

namespace ziplib {

// The result of compressing one file ahead of the writer.
struct Encoded {
    bool ready = false;
    zipfmt::EncodeStatus status = zipfmt::EncodeStatus::Ok;
    zipfmt::EncodedInfo info;
    zipfmt::MemoryOutput data;
    std::string error;
};

class EncoderPool {
public:
    // Compresses file index; stop turns true when the add ends early. An
    // exception it raises becomes a WriteError with its text.
    using EncodeFn = std::function<Encoded(std::size_t index, const std::atomic<bool>& stop)>;

    // pooled[i]: file i is one for the workers. threads workers start only when
    // there are two files or more and one of them is pooled; window: how many
    // files they may hold finished ahead of the writer.
    EncoderPool(std::vector<bool> pooled, unsigned threads, std::size_t window, EncodeFn encode);
    EncoderPool(const EncoderPool&) = delete;
    EncoderPool& operator=(const EncoderPool&) = delete;
    // Stops the workers and waits for them.
    ~EncoderPool();

    // Whether the workers compress file i (else the writer does it itself).
    bool pooled(std::size_t i) const { return !workers_.empty() && pooled_[i]; }
    // Waits for the result of pooled file i. stillWaiting is asked every 100 ms
    // meanwhile; when it answers false, take gives up with no result.
    std::optional<Encoded> take(std::size_t i, const std::function<bool()>& stillWaiting);
    // The writer has reached file i, which it compresses itself.
    void passed(std::size_t i);

private:
    void work();

    const std::vector<bool> pooled_;
    const std::size_t window_;
    const EncodeFn encode_;
    std::vector<Encoded> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<bool> stop_{false};
    std::size_t nextJob_ = 0, written_ = 0;
    std::vector<std::thread> workers_; // last: started once everything above is ready
};

} // namespace ziplib
