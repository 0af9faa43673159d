/*
 * Compresses an input into one raw deflate stream, either on a pool of worker threads or on the
 * calling thread alone. The constructor starts workers that take tasks from a shared queue under
 * mutex_ until stopping_ is set and the queue is empty. deflate reads blocks on the calling thread
 * into a ring of up to threads × kBlocksPerThread slots and posts each block to the pool. It then
 * waits for the blocks in index order, folding their CRCs together and handing their output to
 * sink. deflateHere feeds one z_stream in 256 KB chunks instead.
 */
#include "ziplibs/format/BlockDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace zipfmt {

namespace {

constexpr std::size_t kWindow = 32 * 1024; // what deflate can refer back to

// A deflater at level. Level 6, the usual one, searches less than zlib's own 6:
// archives stay within half a percent of other ZIP programs' at that level, in
// about two thirds of the time.
bool startDeflate(z_stream& z, int level)
{
    // Negative window bits give raw deflate with no zlib header or trailer; memory level 9 is
    // zlib's largest.
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    if (level == 6) deflateTune(&z, 8, 16, 64, 48);
    return true;
}

// One block on its way: its input (after the 32 KB that prime it), then its output.
struct Block {
    Bytes input;
    std::size_t primer = 0; // leading bytes of input that only prime the dictionary
    bool last = false;
    Bytes output;
    std::uint32_t crc = 0;
    bool failed = false;
    bool done = false;
};

// Compresses the bytes after the primer into block.output and takes their CRC; false on a zlib
// failure, and End runs deflateEnd on every return.
bool deflateBlock(Block& block, int level)
{
    z_stream z{};
    if (!startDeflate(z, level)) return false;
    struct End {
        z_stream* z;
        ~End() { deflateEnd(z); }
    } end{&z};
    // The primer becomes the dictionary, so matches may reach back into the 32 KB before the
    // block, as they would in one continuous stream.
    if (block.primer > 0 && deflateSetDictionary(&z, block.input.data(), static_cast<uInt>(block.primer)) != Z_OK)
        return false;
    const std::size_t length = block.input.size() - block.primer;
    block.crc = static_cast<std::uint32_t>(crc32(0, block.input.data() + block.primer, static_cast<uInt>(length)));
    // Room for the worst case and the flush marker; grown if ever short.
    block.output.resize(deflateBound(&z, static_cast<uLong>(length)) + 64);
    z.next_in = block.input.data() + block.primer;
    z.avail_in = static_cast<uInt>(length);
    // A block that is not last is sync-flushed, not finished, so no end-of-stream marker stops an
    // inflater where the pieces join.
    const int flush = block.last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        // The output pointers are rebuilt from total_out on every pass because the resize below
        // can move the buffer.
        z.next_out = block.output.data() + z.total_out;
        z.avail_out = static_cast<uInt>(block.output.size() - z.total_out);
        const int rc = ::deflate(&z, flush);
        if (rc == Z_STREAM_ERROR) return false;
        // A finished block is complete at Z_STREAM_END. A flushed one is complete once all input
        // is taken and output room is left over, which shows the whole flush was written.
        if (block.last ? rc == Z_STREAM_END : (z.avail_in == 0 && z.avail_out > 0)) break;
        block.output.resize(block.output.size() * 2);
    }
    block.output.resize(z.total_out);
    return true;
}

} // namespace

BlockDeflater::BlockDeflater(unsigned threads, std::size_t blockSize) : blockSize_(std::max(blockSize, kWindow))
{
    threads = std::max(threads, 1u);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

BlockDeflater::~BlockDeflater()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker between its check and its wait cannot miss the
        // notify below.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void BlockDeflater::work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
            // A worker leaves only when stopping and the queue is empty, so tasks already queued
            // still run before join returns.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

void BlockDeflater::post(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

BlockStatus BlockDeflater::deflate(InputFile& in, std::uint64_t size, int level, const DeflateSink& sink,
                                   const ProgressFn& progress, std::uint32_t& crc, std::uint64_t& bytesRead)
{
    crc = 0;
    bytesRead = 0;
    const std::size_t inFlight = threads_.size() * kBlocksPerThread;
    std::vector<std::unique_ptr<Block>> ring(inFlight);
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    std::size_t outstanding = 0;
    // Whatever happens here, no worker may still hold a block when this returns.
    struct Drain {
        std::mutex& mutex;
        std::condition_variable& signal;
        std::size_t& outstanding;
        ~Drain()
        {
            std::unique_lock lock(mutex);
            signal.wait(lock, [&] { return outstanding == 0; });
        }
    } drain{doneMutex, doneSignal, outstanding};

    // An empty input still makes one empty last block, so the result is a finished, empty stream.
    const std::uint64_t blocks = size == 0 ? 1 : (size + blockSize_ - 1) / blockSize_;
    std::uint64_t nextRead = 0;
    auto start = [&](std::uint64_t index) -> bool {
        auto block = std::make_unique<Block>();
        const std::uint64_t from = index * blockSize_;
        const std::uint64_t to = std::min<std::uint64_t>(size, from + blockSize_);
        // For block 2 of 1 MB blocks, from is 2097152 and primed is 2064384, so primer is 32768;
        // block 0 has primer 0.
        const std::uint64_t primed = from >= kWindow ? from - kWindow : 0;
        block->primer = static_cast<std::size_t>(from - primed);
        block->last = index + 1 == blocks;
        block->input.resize(static_cast<std::size_t>(to - primed));
        if (!in.readExact(primed, block->input.data(), block->input.size())) return false;
        Block* raw = block.get();
        ring[index % inFlight] = std::move(block);
        {
            std::lock_guard lock(doneMutex);
            // Counted before posting, so Drain waits for this task even if no worker has started
            // it.
            ++outstanding;
        }
        post([raw, level, &doneMutex, &doneSignal, &outstanding] {
            bool ok = false;
            // An exception, such as a failed allocation, becomes a failed block rather than
            // escaping the worker thread.
            try {
                ok = deflateBlock(*raw, level);
            } catch (const std::exception&) {
                ok = false;
            }
            // done and the count change under the lock the caller waits on; notify_all reaches
            // both the in-order wait and Drain.
            std::lock_guard lock(doneMutex);
            raw->failed = !ok;
            raw->done = true;
            --outstanding;
            doneSignal.notify_all();
        });
        return true;
    };

    for (std::uint64_t index = 0; index < blocks; ++index) {
        // Reads ahead until blocks up to index + inFlight - 1 are started; that newest block's
        // slot is the one emptied on the previous pass.
        while (nextRead < blocks && nextRead < index + inFlight) {
            if (!start(nextRead)) return BlockStatus::ReadError;
            ++nextRead;
        }
        Block* block = ring[index % inFlight].get();
        {
            std::unique_lock lock(doneMutex);
            doneSignal.wait(lock, [&] { return block->done; });
        }
        if (block->failed) return BlockStatus::DeflateError;
        const std::size_t length = block->input.size() - block->primer;
        // crc32_combine appends the block's CRC to the running one, given the block's length.
        crc = static_cast<std::uint32_t>(crc32_combine(crc, block->crc, static_cast<z_off_t>(length)));
        bytesRead += length;
        if (!sink(block->output.data(), block->output.size())) return BlockStatus::SinkStopped;
        ring[index % inFlight].reset();
        // Progress is reported after the sink has taken the block; an empty block reports nothing.
        if (progress && length > 0 && !progress(length)) return BlockStatus::Cancelled;
    }
    return BlockStatus::Ok;
}

BlockStatus BlockDeflater::deflateHere(InputFile& in, std::uint64_t size, int level, const DeflateSink& sink,
                                       const ProgressFn& progress, std::uint32_t& crc, std::uint64_t& bytesRead)
{
    constexpr std::size_t kChunk = 256 * 1024;
    crc = 0;
    bytesRead = 0;
    z_stream z{};
    if (!startDeflate(z, level)) return BlockStatus::DeflateError;
    struct End {
        z_stream* z;
        ~End() { deflateEnd(z); }
    } end{&z};
    Bytes input(kChunk), output(kChunk);
    do {
        // For size 0 the first pass reads nothing and, since bytesRead equals size, finishes the
        // stream at once; the do loop makes that pass happen.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size - bytesRead, input.size()));
        if (want > 0 && !in.readExact(bytesRead, input.data(), want)) return BlockStatus::ReadError;
        bytesRead += want;
        crc = static_cast<std::uint32_t>(crc32(crc, input.data(), static_cast<uInt>(want)));
        z.next_in = input.data();
        z.avail_in = static_cast<uInt>(want);
        const int flush = bytesRead == size ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            z.next_out = output.data();
            z.avail_out = static_cast<uInt>(output.size());
            rc = ::deflate(&z, flush);
            if (rc == Z_STREAM_ERROR) return BlockStatus::DeflateError;
            const std::size_t got = output.size() - z.avail_out;
            if (got > 0 && !sink(output.data(), got)) return BlockStatus::SinkStopped;
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        if (progress && want > 0 && !progress(want)) return BlockStatus::Cancelled;
    } while (bytesRead < size);
    return BlockStatus::Ok;
}

} // namespace zipfmt
