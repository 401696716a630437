// Screenshots for people to look at: a PNG file from 24-bit pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mw::test {

// `rgb` holds height rows of width pixels, three bytes each (red, green,
// blue), top row first. False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace mw::test
