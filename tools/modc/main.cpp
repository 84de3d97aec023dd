// modc: compiles the magazine's music notation into ProTracker modules and
// renders its sound files.
//
//   modc song SOURCE OUT.mod     a tune
//   modc sound SOURCE OUT.raw    8-bit signed mono samples, no header
//
// A fault in SOURCE is reported as SOURCE:LINE: message, exit status 1,
// and nothing is written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "instrument_text.h"
#include "mod_writer.h"
#include "song.h"

namespace {

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Writes through a temporary file so that a failed run leaves no half file.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::vector<uint8_t> compile_song(const std::string& text) {
  modc::Song song = modc::parse_song(text);
  std::vector<modc::Sample> samples;
  for (const modc::Instrument& in : song.instruments) samples.push_back(modc::render(in));
  modc::arrange(song);
  return modc::write_module(song, samples);
}

std::vector<uint8_t> compile_sound(const std::string& text) {
  modc::Sample s = modc::render(modc::parse_sound(text));
  return std::vector<uint8_t>(s.data.begin(), s.data.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::string(argv[1]) != "song" && std::string(argv[1]) != "sound")) {
    std::cerr << "usage: modc song SOURCE OUT.mod | modc sound SOURCE OUT.raw\n";
    return 2;
  }
  const std::string kind = argv[1], source = argv[2], target = argv[3];
  std::string text;
  if (!read_file(source, text)) {
    std::cerr << source << ": cannot read\n";
    return 1;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = kind == "song" ? compile_song(text) : compile_sound(text);
  } catch (const modc::CompileError& e) {
    std::cerr << source << ":" << e.line << ": " << e.what() << "\n";
    return 1;
  }
  if (!write_file(target, bytes)) {
    std::cerr << target << ": cannot write\n";
    return 1;
  }
  return 0;
}
