// Reading the small fixture archives kept beside the tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "ziplibs/format/ByteIo.h"

inline zipfmt::Bytes ReadTestData(const std::string& name)
{
    std::ifstream in(std::string(ZIP_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return zipfmt::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
