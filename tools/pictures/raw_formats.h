// The magazine's picture encodings: headerless 16-bit pixel words stored
// big-endian, either A1R5G5B5 (format 2: bit 15 opaque, 5 bits per colour)
// or R5G6B5 (format 3: opaque), and the options window's 24-bit RGB picture
// whose rows lie 877 bytes apart. Shared by the generator, the converter and
// the preview tool; works on 8-bit RGBA pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pics {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

enum class Format { a1r5g5b5 = 2, r5g6b5 = 3 };

uint16_t encode_pixel(Rgba8 p, Format f);  // alpha < 128 is transparent in format 2
Rgba8 decode_pixel(uint16_t w, Format f);  // channels widened to 8 bits

// width x height pixels, row by row, to raw bytes and back. decode_raw
// expects exactly width x height x 2 bytes.
std::vector<uint8_t> encode_raw(const std::vector<Rgba8>& px, Format f);
std::vector<Rgba8> decode_raw(const std::vector<uint8_t>& bytes, Format f);

// The options window's background: 293 x 215 pixels, pixel (c, r) at byte
// r * 877 + c * 3. The rows overlap: a row's last pixel shares two bytes with
// the next row's first, and a later row wins.
constexpr int kWindowWidth = 293, kWindowHeight = 215, kWindowStride = 877;
constexpr size_t kWindowBytes = (kWindowHeight - 1) * kWindowStride + kWindowWidth * 3;
std::vector<uint8_t> encode_window(const std::vector<Rgba8>& px);
std::vector<Rgba8> decode_window(const std::vector<uint8_t>& bytes);  // needs kWindowBytes or more

bool read_file(const std::string& path, std::vector<uint8_t>& out);
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes);  // creates parent directories

}  // namespace pics
