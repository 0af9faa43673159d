// The file access the ZIP code needs, as small interfaces: the libraries give
// them Windows files, the tests and fuzzers give them memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zipfmt {

using Bytes = std::vector<unsigned char>;

class InputFile {
public:
    virtual ~InputFile() = default;
    virtual std::uint64_t size() const = 0;
    // Reads up to n bytes at offset; the count read (short only at the end or on failure).
    virtual std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) = 0;
    // The reason of the last failure, for messages.
    virtual const char* lastError() const { return "read error"; }

    bool readExact(std::uint64_t offset, void* buffer, std::size_t n) { return readAt(offset, buffer, n) == n; }
};

class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual bool write(const void* data, std::size_t n) = 0;
    virtual std::uint64_t position() const = 0;
    virtual bool seek(std::uint64_t offset) = 0;
    // Ends the file at the current position.
    virtual bool truncateHere() = 0;
    virtual const char* lastError() const { return "write error"; }
};

class MemoryInput : public InputFile {
public:
    MemoryInput(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    explicit MemoryInput(const Bytes& bytes) : data_(bytes.data()), size_(bytes.size()) {}
    std::uint64_t size() const override { return size_; }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override
    {
        if (offset >= size_) return 0;
        const std::size_t count = std::min<std::uint64_t>(n, size_ - offset);
        if (count > 0) std::memcpy(buffer, data_ + offset, count);
        return count;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
};

class MemoryOutput : public OutputFile {
public:
    bool write(const void* data, std::size_t n) override
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        const std::size_t overlap = std::min(n, bytes_.size() - position_);
        if (overlap > 0) std::memcpy(bytes_.data() + position_, bytes, overlap);
        bytes_.insert(bytes_.end(), bytes + overlap, bytes + n);
        position_ += n;
        return true;
    }
    std::uint64_t position() const override { return position_; }
    bool seek(std::uint64_t offset) override
    {
        if (offset > bytes_.size()) return false;
        position_ = static_cast<std::size_t>(offset);
        return true;
    }
    bool truncateHere() override
    {
        bytes_.resize(position_);
        return true;
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    std::size_t position_ = 0;
};

} // namespace zipfmt
