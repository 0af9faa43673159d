// Writes 24-bit pictures as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Rgb holds Width*Height pixels, three bytes each, top row first.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
