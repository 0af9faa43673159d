// The TZip component's directory reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "notepad/ZipDirectory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zipfmt::MemoryInput source(data, size);
    zipdir::Directory dir;
    zipdir::ReadDirectory(source, dir, false);
    zipdir::ReadDirectory(source, dir, true);
    return 0;
}
