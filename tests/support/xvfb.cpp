#include "support/xvfb.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "support/temp_dir.h"

namespace zorna::test {
namespace {

// field counts 32-bit words, not bytes: field 4 is read from bytes 16 to 19. The size is not
// checked here, so decode_xwd makes sure of 100 bytes first.
uint32_t be32(const std::vector<uint8_t>& b, size_t field) {
  size_t o = field * 4;
  return uint32_t(b[o]) << 24 | uint32_t(b[o + 1]) << 16 | uint32_t(b[o + 2]) << 8 | b[o + 3];
}

// Counts the zero bits below the mask's lowest set bit: 0x00ff0000 gives 16. A zero mask gives 0
// instead of looping forever.
int shift_of(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

}  // namespace

Xvfb::Xvfb(int width, int height) {
  std::string server = find_program("Xvfb");
  xdotool_ = find_program("xdotool");
  xwd_ = find_program("xwd");
  if (server.empty() || xdotool_.empty() || xwd_.empty()) {
    missing_ = "Xvfb, xdotool or xwd is not installed (ZORNA_DEPS=xvfb bash scripts/deps.sh installs them)";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    missing_ = "no pipe for Xvfb";
    return;
  }
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    // Xvfb picks a free display number and writes it to the descriptor.
    std::string fd = std::to_string(fds[1]);
    execl(server.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
          "-noreset", static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  // With the parent's write end closed, a child that dies early shows as end of file instead of a
  // full timeout.
  close(fds[1]);
  pollfd p{fds[0], POLLIN, 0};
  std::string number;
  // The ten seconds bound the wait for each byte, not the whole start.
  while (poll(&p, 1, 10000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) missing_ = "Xvfb did not start";
  display_ = ":" + number;
}

Xvfb::~Xvfb() { stop(); }

void Xvfb::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::map<std::string, std::string> Xvfb::env() const {
  return {{"DISPLAY", display_}, {"WAYLAND_DISPLAY", ""}, {"XAUTHORITY", ""}};
}

std::string Xvfb::xdotool(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {xdotool_};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_program(argv, env());
}

std::string Xvfb::wait_window(const std::string& name, double seconds) const {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Searches at least once, even with seconds at 0, and takes the first id if several match.
  do {
    std::istringstream ids(xdotool({"search", "--onlyvisible", "--name", "^" + name + "$"}));
    std::string id;
    if (ids >> id) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < until);
  return "";
}

Geometry Xvfb::geometry(const std::string& window) const {
  Geometry g;
  std::istringstream lines(xdotool({"getwindowgeometry", "--shell", window}));
  for (std::string line; std::getline(lines, line);) {
    auto eq = line.find('=');
    // Only KEY=value lines count; a field that never appears stays 0.
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") g.x = value;
    if (key == "Y") g.y = value;
    if (key == "WIDTH") g.width = value;
    if (key == "HEIGHT") g.height = value;
  }
  return g;
}

bool Xvfb::shot(const std::string& window, Image* out, std::string* why) const {
  TempDir dir;
  std::string file = dir.file("shot.xwd");
  std::vector<std::string> argv = {xwd_, "-silent", "-out", file};
  if (window == "root") {
    argv.push_back("-root");
  } else {
    argv.insert(argv.end(), {"-id", window});
  }
  int status = 0;
  run_program(argv, env(), &status);
  if (status != 0) {
    *why = "xwd failed with status " + std::to_string(status);
    return false;
  }
  return decode_xwd(read_file(file), out, why);
}

bool decode_xwd(const std::vector<uint8_t>& b, Image* out, std::string* why) {
  constexpr size_t kFields = 25;
  if (b.size() < kFields * 4) {
    *why = "short XWD file";
    return false;
  }
  size_t header = be32(b, 0);
  uint32_t format = be32(b, 2), width = be32(b, 4), height = be32(b, 5), byte_order = be32(b, 7);
  uint32_t bpp = be32(b, 11), line = be32(b, 12);
  uint32_t masks[3] = {be32(b, 14), be32(b, 15), be32(b, 16)};
  uint32_t colours = be32(b, 19);
  // The pixels follow the header and a colour table of 12 bytes an entry: a 100-byte header with
  // 256 colours puts them at 3172.
  size_t data = header + colours * 12;
  if (format != 2 || (bpp != 24 && bpp != 32) || b.size() < data + size_t(line) * height) {
    *why = "XWD file not of 24 or 32-bit pixels";
    return false;
  }
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->rgb.clear();
  out->rgb.reserve(size_t(width) * height * 3);
  size_t bytes = bpp / 8;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Rows are line bytes apart, which may be more than width * bytes when they are padded.
      const uint8_t* p = &b[data + size_t(y) * line + x * bytes];
      uint32_t v = 0;
      // Byte order 0 puts the least significant byte first: bytes 10 20 30 (hex) give 0x302010,
      // otherwise 0x102030.
      for (size_t k = 0; k < bytes; ++k) v |= uint32_t(p[k]) << (byte_order == 0 ? 8 * k : 8 * (bytes - 1 - k));
      for (uint32_t m : masks) out->rgb.push_back(static_cast<uint8_t>((v & m) >> shift_of(m)));
    }
  }
  return true;
}

}  // namespace zorna::test
