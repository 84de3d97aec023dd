// Recording on the desktop keeps sound and picture together, whatever the
// sound device buffers: the real program records a run with music on a
// virtual X server, its sound played by a sound server of the test's own
// (PulseAudio into a null sink), by SDL's dummy driver, and by no device at
// all. The tune must sit in the file where the run's ticks put it, as the
// headless render of the same script has it, all through the run; and the
// sound must end with the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/audio_fixture.h"
#include "support/desktop_run.h"
#include "support/video_probe.h"

namespace zorna::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;
constexpr int kFramesPerTick = kRate / 50;

// A PulseAudio server of the test's own: its runtime folder, socket and
// home in a temporary folder, playing into a null sink.
class SoundServer {
 public:
  SoundServer() {
    std::string server = find_program("pulseaudio");
    if (server.empty()) {
      missing_ = "pulseaudio is not installed (ZORNA_DEPS=xvfb bash scripts/deps.sh installs it)";
      return;
    }
    fs::create_directories(dir_.file("home"));
    fs::create_directories(dir_.file("run"));
    fs::permissions(dir_.file("run"), fs::perms::owner_all, fs::perm_options::replace);
    socket_ = dir_.file("run/native");
    child_ = std::make_unique<Child>(
        std::vector<std::string>{server, "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                 "--disable-shm=yes", "--log-target=stderr", "--load=module-null-sink sink_name=null",
                                 "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_},
        env(), "", dir_.file("server.txt"));
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !fs::exists(socket_) && std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!fs::exists(socket_)) missing_ = "pulseaudio did not start: " + read_text(dir_.file("server.txt"));
  }
  const std::string& missing() const { return missing_; }
  // The environment of the server and of its clients.
  std::map<std::string, std::string> env() const {
    return {{"HOME", dir_.file("home")},
            {"XDG_RUNTIME_DIR", dir_.file("run")},
            {"XDG_CONFIG_HOME", dir_.file("home")},
            {"PULSE_SERVER", "unix:" + socket_},
            {"SDL_AUDIODRIVER", "pulseaudio"}};
  }

 private:
  TempDir dir_;
  std::string socket_;
  std::string missing_;
  std::unique_ptr<Child> child_;
};

// The tick of the trace's "music start" line, or -1.
int music_tick(const std::vector<std::string>& trace) {
  for (const std::string& line : trace)
    if (line.rfind("music start ", 0) == 0) return std::atoi(line.c_str() + line.rfind("tick=") + 5);
  return -1;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) lines.push_back(text.substr(at, end - at));
  return lines;
}

// The sound as one channel at 4000 Hz (means of 12 frames of the sum of
// both channels): plenty to find a tune's place to a quarter of a
// millisecond.
constexpr int kDecimation = 12;
std::vector<double> coarse(const std::vector<int16_t>& stereo) {
  std::vector<double> out(stereo.size() / 2 / kDecimation);
  for (size_t k = 0; k < out.size(); ++k)
    for (size_t f = 0; f < kDecimation; ++f)
      out[k] += stereo[2 * (k * kDecimation + f)] + stereo[2 * (k * kDecimation + f) + 1];
  return out;
}

// The lag (in coarse samples) at which reference[at - lag ...] is most like
// recorded[at ...] over n samples, searched within expected ± range; with
// its normalised correlation.
std::pair<int, double> best_lag(const std::vector<double>& recorded, const std::vector<double>& reference, size_t at,
                                size_t n, int expected, int range) {
  std::pair<int, double> best{expected, -2};
  double own = 0;
  for (size_t k = 0; k < n; ++k) own += recorded[at + k] * recorded[at + k];
  for (int lag = expected - range; lag <= expected + range; ++lag) {
    const long from = static_cast<long>(at) - lag;
    if (from < 0 || static_cast<size_t>(from) + n > reference.size()) continue;
    double dot = 0, other = 0;
    for (size_t k = 0; k < n; ++k) {
      dot += recorded[at + k] * reference[from + k];
      other += reference[from + k] * reference[from + k];
    }
    const double c = own > 0 && other > 0 ? dot / std::sqrt(own * other) : 0;
    if (c > best.second) best = {lag, c};
  }
  return best;
}

struct Driver {
  const char* name;  // SDL's audio driver
  bool server;       // played through the test's sound server
};

TEST(DesktopRecording, SoundAndPictureStayTogetherWhateverTheSoundDeviceBuffers) {
  START_XVFB(x, 1024, 768);
  if (!video_tools_missing().empty()) GTEST_SKIP() << video_tools_missing();
  SoundServer pulse;
  if (!pulse.missing().empty()) GTEST_SKIP() << pulse.missing();
  // The intro and its tune for 12 s, then Q (which stops the tune).
  constexpr int kQuitTick = 600;
  const std::string script = "char 13\nwait " + std::to_string(kQuitTick) + "\nkey 0x10\n";
  Progdir p;
  TempDir ref_dir;
  RunOptions o;
  o.progdir = p.dir.path();
  o.audio_out = ref_dir.file("ref.wav");
  RunResult ref = run_zorna(ref_dir, script, o);
  ASSERT_EQ(ref.status, 0) << ref.err;
  const std::vector<double> reference = coarse(read_wav(o.audio_out));
  const int ref_tick = music_tick(ref.trace);
  ASSERT_GE(ref_tick, 0);

  // A driver SDL does not have: no sound device at all, and the clock mixes
  // all the same.
  for (const Driver& d : {Driver{"pulseaudio", true}, Driver{"dummy", false}, Driver{"none-such", false}}) {
    SCOPED_TRACE(d.name);
    std::map<std::string, std::string> env = pulse.env();
    if (!d.server) env = {{"SDL_AUDIODRIVER", d.name}};
    TempDir out;
    const std::string file = out.file("run.mkv");
    DesktopRun run(x, p, script, {"--scale", "1", "--video-out", file}, env);
    ASSERT_EQ(run.child->wait(kSettleSeconds), std::optional<int>(0)) << run.err();
    VideoStreams s;
    std::string why;
    ASSERT_TRUE(probe_video(file, &s, &why)) << why;
    const std::vector<int16_t> sound = decode_sound(file);
    const long sound_frames = static_cast<long>(sound.size() / 2);
    // The sound ends with the picture: at the last frame's tick.
    EXPECT_LE(std::labs(s.frames * kFramesPerTick - sound_frames), kFramesPerTick)
        << s.frames << " frames, " << sound_frames << " frames of sound";

    // The desktop reaches the intro later than headless (its windows take
    // real time to open), so its tune starts at another tick, which its
    // trace names: the tune must lie that many ticks later in the file than
    // in the headless render, in every window of half a second.
    const int tick = music_tick(lines_of(read_text(run.dir.file("trace.txt"))));
    ASSERT_GE(tick, 0);
    const std::vector<double> recorded = coarse(sound);
    constexpr int kPerTick = kFramesPerTick / kDecimation;  // coarse samples
    constexpr size_t kWindow = 25 * kPerTick;               // 0.5 s
    const int expected = (tick - ref_tick) * kPerTick;
    int windows = 0;
    const size_t end = std::min(recorded.size(), static_cast<size_t>(kQuitTick * kPerTick));
    for (size_t at = (tick + 5) * kPerTick; at + kWindow <= end; at += 2 * kWindow, ++windows) {
      auto [lag, correlation] = best_lag(recorded, reference, at, kWindow, expected, 3 * kPerTick);
      const double off_ms = (lag - expected) * 1000.0 * kDecimation / kRate;
      EXPECT_LE(std::fabs(off_ms), 20.0) << "at " << at / (50.0 * kPerTick) << " s of the file";
      EXPECT_GT(correlation, 0.9) << "at " << at / (50.0 * kPerTick) << " s of the file";
    }
    EXPECT_GE(windows, 8) << "the tune played " << recorded.size() / (50.0 * kPerTick) << " s";
  }
}

}  // namespace
}  // namespace zorna::test
