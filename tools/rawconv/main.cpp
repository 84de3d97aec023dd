// rawconv: converts the magazine's picture files to PNG and back.
//
//   rawconv raw2png IN.raw OUT.png FORMAT WIDTH HEIGHT
//   rawconv png2raw IN.png OUT.raw FORMAT WIDTH HEIGHT
//   rawconv rgb2png IN.rgb OUT.png
//   rawconv png2rgb IN.png OUT.rgb
//
// FORMAT is 2 (A1R5G5B5, 1-bit alpha: PNG alpha below 128 becomes
// transparent) or 3 (R5G6B5, opaque). The .rgb file is the options window's
// 293 x 215 background with rows 877 bytes apart.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "png_io.h"
#include "raw_formats.h"

namespace {

using pics::Rgba8;

// Thrown by the helpers below and caught in main, so run() needs no error checks of its own after
// each call.
struct Failure {
  std::string why;
};

int to_int(const char* s, const char* what) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  // An empty string fails on *s and trailing characters, as in "12x", on *end. A number too big
  // for long comes back as LONG_MAX and fails the upper limit.
  if (!*s || *end || v <= 0 || v > 4096) throw Failure{std::string(what) + " must be a number from 1 to 4096, not '" + s + "'"};
  return static_cast<int>(v);
}

pics::Format to_format(const char* s) {
  std::string f = s;
  if (f == "2") return pics::Format::a1r5g5b5;
  if (f == "3") return pics::Format::r5g6b5;
  throw Failure{"FORMAT is 2 (A1R5G5B5) or 3 (R5G6B5), not '" + f + "'"};
}

std::vector<uint8_t> read(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!pics::read_file(path, bytes)) throw Failure{"cannot read " + path};
  return bytes;
}

void write(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!pics::write_file(path, bytes)) throw Failure{"cannot write " + path};
}

std::vector<Rgba8> load_png(const std::string& path, int w, int h) {
  std::vector<Rgba8> px;
  std::string error;
  if (!pics::load_png_sized(path, w, h, px, error)) throw Failure{error};
  return px;
}

void save_png(const std::string& path, const std::vector<Rgba8>& px, int w, int h) {
  if (!pics::save_png(path, w, h, px)) throw Failure{"cannot write " + path};
}

void run(const std::vector<std::string>& a) {
  // at(0) throws something main does not catch if the list is empty, so main has to supply at
  // least one word.
  const std::string& cmd = a.at(0);
  if ((cmd == "raw2png" || cmd == "png2raw") && a.size() == 6) {
    pics::Format f = to_format(a[3].c_str());
    int w = to_int(a[4].c_str(), "WIDTH"), h = to_int(a[5].c_str(), "HEIGHT");
    const size_t want = static_cast<size_t>(w) * h * 2;
    if (cmd == "raw2png") {
      std::vector<uint8_t> bytes = read(a[1]);
      // The files have no header, so the byte count is the only check on the dimensions: 256 x 64
      // must be 32768 bytes. Swapped width and height give the same count and pass.
      if (bytes.size() != want)
        throw Failure{a[1] + " holds " + std::to_string(bytes.size()) + " bytes; a " + std::to_string(w) + " x " +
                      std::to_string(h) + " picture is " + std::to_string(want) + " bytes"};
      save_png(a[2], pics::decode_raw(bytes, f), w, h);
    } else {
      // The PNG is loaded and encoded before write() opens the output, so a bad input leaves an
      // existing OUT file untouched.
      write(a[2], pics::encode_raw(load_png(a[1], w, h), f));
    }
    return;
  }
  if (cmd == "rgb2png" && a.size() == 3) {
    std::vector<uint8_t> bytes = read(a[1]);
    // The minimum is 214 * 877 + 293 * 3 = 188557 bytes. Unlike raw2png this accepts extra bytes,
    // which decode_window does not read.
    if (bytes.size() < pics::kWindowBytes)
      throw Failure{a[1] + " holds " + std::to_string(bytes.size()) + " bytes; the window background needs " +
                    std::to_string(pics::kWindowBytes)};
    save_png(a[2], pics::decode_window(bytes), pics::kWindowWidth, pics::kWindowHeight);
    return;
  }
  if (cmd == "png2rgb" && a.size() == 3) {
    write(a[2], pics::encode_window(load_png(a[1], pics::kWindowWidth, pics::kWindowHeight)));
    return;
  }
  // Reached by an unknown command and also by a known one with the wrong number of arguments.
  throw Failure{"usage:\n"
                "  rawconv raw2png IN.raw OUT.png FORMAT WIDTH HEIGHT\n"
                "  rawconv png2raw IN.png OUT.raw FORMAT WIDTH HEIGHT\n"
                "  rawconv rgb2png IN.rgb OUT.png\n"
                "  rawconv png2rgb IN.png OUT.rgb\n"
                "FORMAT: 2 (A1R5G5B5, alpha below 128 is transparent) or 3 (R5G6B5)"};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // "help" is no command of its own; it falls through run() to the usage text, so a call without
  // arguments also returns 1.
  if (args.empty()) args.push_back("help");
  try {
    run(args);
  } catch (const Failure& f) {
    std::fprintf(stderr, "rawconv: %s\n", f.why.c_str());
    return 1;
  }
  return 0;
}
