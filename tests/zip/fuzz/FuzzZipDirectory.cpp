// The TZip component's directory reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "notepad/ZipDirectory.h"

namespace {
class Memory : public zipdir::ByteSource {
public:
    Memory(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint64_t size() const override { return size_; }
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t n) override
    {
        if (offset >= size_) return 0;
        const std::size_t count = n < size_ - offset ? n : static_cast<std::size_t>(size_ - offset);
        std::memcpy(buffer, data_ + offset, count);
        return count;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Memory source(data, size);
    zipdir::Directory dir;
    zipdir::ReadDirectory(source, dir, false);
    zipdir::ReadDirectory(source, dir, true);
    return 0;
}
