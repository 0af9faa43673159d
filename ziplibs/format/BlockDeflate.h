// Deflating one large input on several threads: the input is cut into blocks,
// each block is deflated on its own, primed with the 32 KB before it, and the
// pieces are joined into a single raw deflate stream that any inflater reads.
// Each piece but the last ends on a byte boundary (an empty stored block), which
// costs a few bytes per block; the last one ends the stream.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "ziplibs/format/ByteIo.h"
#include "ziplibs/format/ZipReader.h"

namespace zipfmt {

// The size of a block, and how many blocks may be in memory per thread (read,
// being deflated, or waiting to be written): the memory a BlockDeflater uses is
// at most threads x kBlocksPerThread x (a block and its 32 KB, plus its
// compressed form, slightly more than a block), about 8.3 MB with two threads.
constexpr std::size_t kDeflateBlockSize = 1u << 20;
constexpr std::size_t kBlocksPerThread = 2;

// Takes compressed bytes in order (and may change them in place); false stops.
using DeflateSink = std::function<bool(unsigned char* data, std::size_t n)>;

enum class BlockStatus { Ok, ReadError, SinkStopped, Cancelled, DeflateError };

class BlockDeflater {
public:
    // threads: how many blocks are deflated at once (at least 1).
    explicit BlockDeflater(unsigned threads, std::size_t blockSize = kDeflateBlockSize);
    ~BlockDeflater();
    BlockDeflater(const BlockDeflater&) = delete;
    BlockDeflater& operator=(const BlockDeflater&) = delete;

    unsigned threads() const { return static_cast<unsigned>(threads_.size()); }
    std::size_t blockSize() const { return blockSize_; }

    // Deflates the first size bytes of in at level (1 to 9) as one raw deflate
    // stream. The calling thread reads the input and hands the compressed bytes
    // to sink in order; sink returns false to stop early (SinkStopped). crc:
    // the CRC-32 of the bytes read. progress gets the bytes read; false cancels.
    // Returns only after every block it started has been finished.
    BlockStatus deflate(InputFile& in, std::uint64_t size, int level, const DeflateSink& sink,
                        const ProgressFn& progress, std::uint32_t& crc, std::uint64_t& bytesRead);

    // The same on the calling thread alone, through one deflater.
    static BlockStatus deflateHere(InputFile& in, std::uint64_t size, int level, const DeflateSink& sink,
                                   const ProgressFn& progress, std::uint32_t& crc, std::uint64_t& bytesRead);

private:
    void work();
    void post(std::function<void()> task);

    std::size_t blockSize_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace zipfmt
