// --video-out, --video-scale and --volume, headless: each format's file as
// ffprobe and ffmpeg read it (one frame per tick at 50 a second, from the
// one on view at tick 0, at the format's scale; the frames the shots show,
// the sound the WAV file holds), how close the lossy formats come to the
// magazine's frames, the .mp4's index before its data, the same file on
// any number of cores, and the volume's scale of the sound.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "support/audio_fixture.h"
#include "support/child.h"
#include "support/run.h"
#include "support/video_probe.h"

namespace zorna::test {
namespace {

#define NEED_VIDEO_TOOLS() \
  if (!video_tools_missing().empty()) GTEST_SKIP() << video_tools_missing()

struct VideoFormat {
  const char* extension;
  const char* video_codec;
  const char* audio_codec;
  bool lossless;
  int scale;  // its own
};
const VideoFormat kVideoFormats[] = {
    {".mkv", "ffv1", "flac", true, 1},
    {".mp4", "h264", "aac", false, 2},
    {".webm", "vp9", "opus", false, 2},
};

// The options window at tick 0 (293 × 215, in the middle of the frame),
// shots during the intro's animation, where each tick shows a new frame,
// and later; the close ends the run soon after.
const int kShotTicks[] = {20, 21, 60, 200};
const char kScript[] =
    "shot t0\nchar 13\nwait 20\nshot t20\nwait 1\nshot t21\nwait 39\nshot t60\nwait 140\nshot t200\nwait 10\n"
    "close\n";

int64_t exit_tick(const RunResult& r) {
  return r.trace.empty() ? -1 : std::atoll(r.trace.back().c_str() + r.trace.back().rfind("tick=") + 5);
}

struct VideoRun {
  AudioProgdir data;
  TempDir dir;
  RunResult result;
  std::string video, wav;
  VideoRun(const std::string& extension, const std::vector<std::string>& args = {},
           const std::string& script = kScript) {
    RunOptions o;
    o.progdir = data.dir.path();
    video = dir.file("out" + extension);
    wav = o.audio_out = dir.file("out.wav");
    o.args = {"--video-out", video};
    o.args.insert(o.args.end(), args.begin(), args.end());
    result = run_zorna(dir, script, o);
  }
};

TEST(VideoOut, EachFormatHoldsOneFramePerTickAndTheShotsFrames) {
  NEED_VIDEO_TOOLS();
  for (const VideoFormat& f : kVideoFormats) {
    SCOPED_TRACE(f.extension);
    VideoRun run(f.extension);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    VideoStreams s;
    std::string why;
    ASSERT_TRUE(probe_video(run.video, &s, &why)) << why;
    EXPECT_EQ(s.video_codec, f.video_codec);
    EXPECT_EQ(s.audio_codec, f.audio_codec);
    EXPECT_EQ(s.width, 640 * f.scale);
    EXPECT_EQ(s.height, 480 * f.scale);
    EXPECT_EQ(s.frame_rate, "50/1");
    EXPECT_EQ(s.sample_rate, 48000);
    EXPECT_EQ(s.channels, 2);
    // Frame n shows tick n, from tick 0 to the exit's tick.
    EXPECT_EQ(s.frames, exit_tick(run.result) + 1);
    for (int tick : kShotTicks) {
      const std::string shot_file = run.result.shots + "/t" + std::to_string(tick) + ".png";
      if (f.lossless) {
        Image frame, shot;
        ASSERT_TRUE(decode_frame(run.video, tick, &frame, &why)) << why;
        ASSERT_TRUE(decode_frame(shot_file, 0, &shot, &why)) << why;
        EXPECT_TRUE(frame.rgb == shot.rgb) << "tick " << tick;
      } else {
        EXPECT_GE(scaled_frame_psnr(run.video, tick, shot_file, f.scale), 35.0) << "tick " << tick;
      }
    }
    // The first frame is the options window, not black.
    Image first, window;
    ASSERT_TRUE(decode_frame(run.video, 0, &first, &why)) << why;
    ASSERT_TRUE(decode_frame(run.result.shots + "/t0.png", 0, &window, &why)) << why;
    if (f.lossless) {
      EXPECT_TRUE(crop(first, (640 - window.width) / 2, (480 - window.height) / 2, window.width, window.height).rgb ==
                  window.rgb);
    }
    EXPECT_GT(std::count_if(first.rgb.begin(), first.rgb.end(), [](uint8_t v) { return v > 16; }), 100000);
    // Neighbouring shots differ, so a frame one tick off would not pass.
    Image a, b;
    ASSERT_TRUE(decode_frame(run.result.shots + "/t20.png", 0, &a, &why) &&
                decode_frame(run.result.shots + "/t21.png", 0, &b, &why));
    EXPECT_FALSE(a.rgb == b.rgb);
  }
}

// The lossy formats' colour has half the resolution; at their scale of 2
// each colour sample is one pixel of the magazine's, so 1-pixel text keeps
// its colour. The intro, the backdrop and an article of the tour.
TEST(VideoOut, TheLossyFormatsKeepTheMagazinesFramesAtTheirScale) {
  NEED_VIDEO_TOOLS();
  const int ticks[] = {300, 500, 651};
  const char script[] =
      "char 13\nwait 300\nshot t300\nwait 200\nshot t500\nwait 100\nkey 0x21\nwait 51\nshot t651\nwait 10\nclose\n";
  for (const VideoFormat& f : kVideoFormats) {
    if (f.lossless) continue;
    SCOPED_TRACE(f.extension);
    VideoRun run(f.extension, {}, script);
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    for (int tick : ticks)
      EXPECT_GE(scaled_frame_psnr(run.video, tick, run.result.shots + "/t" + std::to_string(tick) + ".png", 2), 38.0)
          << "tick " << tick;
  }
  // At scale 1 the same frames lose the colour of their text.
  VideoRun one(".mp4", {"--video-scale", "1"}, script);
  ASSERT_EQ(one.result.status, 0) << one.result.err;
  EXPECT_LT(scaled_frame_psnr(one.video, 651, one.result.shots + "/t651.png", 1), 36.0);
}

// The top-level boxes of an MP4 file, in their order.
std::vector<std::string> mp4_boxes(const std::vector<uint8_t>& b) {
  std::vector<std::string> boxes;
  for (size_t at = 0; at + 8 <= b.size();) {
    uint64_t size = uint64_t(b[at]) << 24 | uint64_t(b[at + 1]) << 16 | uint64_t(b[at + 2]) << 8 | b[at + 3];
    if (size == 1 && at + 16 <= b.size()) {
      size = 0;
      for (int k = 0; k < 8; ++k) size = size << 8 | b[at + 8 + k];
    }
    boxes.emplace_back(reinterpret_cast<const char*>(&b[at + 4]), 4);
    if (size < 8) break;
    at += size;
  }
  return boxes;
}

// A browser starts an .mp4 as it arrives when the index (moov) comes
// before the frames (mdat).
TEST(VideoOut, TheMp4HasItsIndexAtTheFront) {
  NEED_VIDEO_TOOLS();
  VideoRun run(".mp4");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  std::vector<std::string> boxes = mp4_boxes(read_file(run.video));
  auto moov = std::find(boxes.begin(), boxes.end(), "moov"), mdat = std::find(boxes.begin(), boxes.end(), "mdat");
  ASSERT_NE(moov, boxes.end());
  ASSERT_NE(mdat, boxes.end());
  EXPECT_LT(moov, mdat);
}

// --video-scale 1 to 3 sets the picture's size in every format.
TEST(VideoOut, TheScaleOptionSetsThePicturesSize) {
  NEED_VIDEO_TOOLS();
  const std::pair<const char*, int> cases[] = {{".mkv", 2}, {".webm", 1}, {".mp4", 3}};
  for (auto [extension, scale] : cases) {
    VideoRun run(extension, {"--video-scale", std::to_string(scale)}, "char 13\nwait 30\nshot t30\nclose\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    VideoStreams s;
    std::string why;
    ASSERT_TRUE(probe_video(run.video, &s, &why)) << why;
    EXPECT_EQ(s.width, 640 * scale) << extension;
    EXPECT_EQ(s.height, 480 * scale) << extension;
    if (std::string(extension) == ".mkv") {
      // Lossless: every pixel a block of the shot's.
      Image frame, picture, shot;
      ASSERT_TRUE(decode_frame(run.video, 30, &frame, &why)) << why;
      ASSERT_TRUE(shrink(frame, scale, &picture, &why)) << why;
      ASSERT_TRUE(decode_frame(run.result.shots + "/t30.png", 0, &shot, &why)) << why;
      EXPECT_TRUE(picture.rgb == shot.rgb);
    }
  }
}

TEST(VideoOut, TheLosslessSoundIsTheAudioFileSampleForSample) {
  NEED_VIDEO_TOOLS();
  VideoRun run(".mkv");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  std::vector<int16_t> wav = read_wav(run.wav);
  EXPECT_GT(sounding_frames(wav), 0u);
  EXPECT_EQ(wav.size(), static_cast<size_t>(exit_tick(run.result)) * 960 * 2);
  EXPECT_TRUE(decode_sound(run.video) == wav);
}

// Runs the program's children on the first n cores it may use while it
// lives (they inherit them): the .mkv's encoder then codes its slices on n
// threads.
struct Cores {
  cpu_set_t saved;
  explicit Cores(int n) {
    sched_getaffinity(0, sizeof saved, &saved);
    cpu_set_t some;
    CPU_ZERO(&some);
    for (int c = 0; c < CPU_SETSIZE && n > 0; ++c)
      if (CPU_ISSET(c, &saved)) {
        CPU_SET(c, &some);
        --n;
      }
    sched_setaffinity(0, sizeof some, &some);
  }
  ~Cores() { sched_setaffinity(0, sizeof saved, &saved); }
};

// Runs of each on every core, on two and on one: the number of cores
// changes no byte.
TEST(VideoOut, EachFormatGivesTheSameFileOnAnyNumberOfCores) {
  for (const VideoFormat& f : kVideoFormats) {
    VideoRun all(f.extension);
    ASSERT_EQ(all.result.status, 0) << f.extension << all.result.err;
    const std::vector<uint8_t> bytes = read_file(all.video);
    for (int cores : {2, 1}) {
      Cores some(cores);
      VideoRun run(f.extension);
      EXPECT_TRUE(read_file(run.video) == bytes) << f.extension << " on " << cores << " cores";
    }
  }
}

TEST(VideoOut, AFileThatCannotBeWrittenIsAUsageError) {
  struct Case {
    const char* name;
    const char* error;
  };
  const Case cases[] = {
      {"no/such/dir/out.mkv", "cannot write video file"},
      {"out.avi", "option '--video-out' takes a file name ending in .mkv, .mp4 or .webm"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RunOptions o;
    o.args = {"--video-out", dir.file(c.name)};
    RunResult r = run_zorna(dir, kStart, o);
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}

// The recording module is a file of its own, looked for only relative to
// the program's own file: beside it (the build tree), then in the private
// library folder of an installation. Without it --video-out ends the run at
// its start with one line naming the package that adds recording; a shot
// needs no module.
TEST(VideoOut, TheRecordingModuleIsFoundRelativeToTheProgram) {
  namespace fs = std::filesystem;
  const fs::path build = fs::path(ZORNA_BIN).parent_path();
  if (!fs::exists(build / "zorna-recorder.so")) GTEST_SKIP() << "no build tree with its recording module here";
  struct Case {
    const char* program;
    const char* module;  // "" for none
    bool loadable;       // false: a file that is no shared object
    const char* error;   // "" when the recording works
  };
  const char* const kMissing = "video recording needs the zorna-recorder package, which is not installed";
  const Case cases[] = {
      {"bin/zorna", "bin/zorna-recorder.so", true, ""},
      {"bin/zorna", "lib/zorna/zorna-recorder.so", true, ""},
      {"games/zorna", "lib/games/zorna/zorna-recorder.so", true, ""},
      {"games/zorna", "", true, kMissing},
      {"games/zorna", "games/lib/zorna/zorna-recorder.so", true, kMissing},
      {"bin/zorna", "bin/zorna-recorder.so", false, "the recording module cannot be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.module + (c.loadable ? "" : " (not loadable)"));
    TempDir prefix, dir;
    RunOptions o;
    o.program = prefix.file(c.program);
    fs::create_directories(fs::path(o.program).parent_path());
    fs::copy_file(ZORNA_BIN, o.program);
    if (*c.module) {
      const std::string module = prefix.file(c.module);
      fs::create_directories(fs::path(module).parent_path());
      if (c.loadable)
        fs::copy_file(build / "zorna-recorder.so", module);
      else
        write_text(module, "not a shared object\n");
    }
    MinimalProgdir data;
    o.progdir = data.dir.path();
    const std::string video = dir.file("out.mkv");
    o.args = {"--video-out", video};
    RunResult r = run_zorna(dir, "char 13\nwait 5\nshot start\nwait 5\nclose\n", o);
    if (!*c.error) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(fs::exists(video));
      continue;
    }
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("zorna: cannot write video file '" + video + "': " + c.error, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.out, "") << "the program started";
    EXPECT_FALSE(fs::exists(video));
    // Without --video-out the same program runs and takes its shot.
    o.args.clear();
    TempDir again;
    RunResult shot = run_zorna(again, "char 13\nwait 5\nshot start\nwait 5\nclose\n", o);
    EXPECT_EQ(shot.status, 0) << shot.err;
    EXPECT_TRUE(fs::exists(shot.shots + "/start.png"));
  }
  int status = -1;
  std::string help = run_program({ZORNA_BIN, "--help"}, {}, &status);
  EXPECT_NE(help.find("--video-out FILE"), std::string::npos);
  EXPECT_NE(help.find("needs the zorna-recorder package"), std::string::npos) << help;
}

// --volume scales the final mix: 50 halves every sample (rounded to the
// nearest), 0 is silence, in the WAV file and the video's sound alike.
// A video name is a file's name, never an FFmpeg URL: names with a colon
// (a protocol's name before it) are files in the working folder, and
// nothing goes to the network or to a descriptor. An .mp4 file must be one
// that can be sought: into a FIFO (or a link to one) it is refused at start
// with the program's own line, and nothing of FFmpeg's comes on standard
// error.
TEST(VideoOut, NamesAreFilesNeverAddresses) {
  NEED_VIDEO_TOOLS();
  struct Case {
    const char* name;
    std::string err;  // "" for a run that writes the file
  };
  const std::string fifo_line = "an .mp4 file must be one that can be sought, not a pipe or FIFO";
  const Case cases[] = {
      {"take:1.mkv", ""},
      {"pipe:1.mkv", ""},
      {"tcp:localhost:9.webm", ""},
      {"fifo.mp4", fifo_line},
      {"fifo-link.mp4", fifo_line},
  };
  const std::string script = std::string(kStart) + "wait 30\nclose\n";
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.mp4").c_str(), 0644), 0);
    std::filesystem::create_symlink("fifo.mp4", dir.file("fifo-link.mp4"));
    // A reader, so that a writer opening the FIFO would not wait for one.
    const int reader = ::open(dir.file("fifo.mp4").c_str(), O_RDWR | O_NONBLOCK);
    RunOptions o;
    o.cwd = dir.path();
    o.args = {"--video-out", c.name};
    RunResult r = run_zorna(dir, script, o);
    ::close(reader);
    if (c.err.empty()) {
      EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
      EXPECT_EQ(r.err, "") << c.name;
      VideoStreams s;
      std::string why;
      EXPECT_TRUE(probe_video(dir.file(c.name), &s, &why)) << c.name << ": " << why;
      EXPECT_GT(s.frames, 0) << c.name;
    } else {
      EXPECT_EQ(r.status, 2) << c.name;
      EXPECT_EQ(r.err, "zorna: cannot write video file '" + std::string(c.name) + "': " + c.err + "\n");
    }
  }
}

TEST(Volume, ScalesTheFinalMix) {
  NEED_VIDEO_TOOLS();
  VideoRun full(".mkv");
  std::vector<int16_t> reference = read_wav(full.wav);
  ASSERT_GT(sounding_frames(reference), 0u);
  for (int volume : {50, 0}) {
    VideoRun run(".mkv", {"--volume", std::to_string(volume)});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    std::vector<int16_t> wav = read_wav(run.wav);
    ASSERT_EQ(wav.size(), reference.size());
    size_t off = 0;
    for (size_t k = 0; k < wav.size(); ++k)
      if (std::abs(wav[k] * 100 - reference[k] * volume) > 50) ++off;
    EXPECT_EQ(off, 0u) << "volume " << volume;
    if (volume == 0) {
      EXPECT_EQ(sounding_frames(wav), 0u);
    }
    EXPECT_TRUE(decode_sound(run.video) == wav) << "volume " << volume;
  }
}

TEST(Volume, ItAndTheVideoScaleOutsideTheirRangesAreUsageErrors) {
  struct Case {
    const char* option;
    const char* value;
    const char* error;
  };
  const Case cases[] = {
      {"--volume", "-1", "option '--volume' takes a whole number from 0 to 100"},
      {"--volume", "101", "option '--volume' takes a whole number from 0 to 100"},
      {"--volume", "half", "option '--volume' takes a whole number from 0 to 100"},
      {"--volume", "", "option '--volume' takes a whole number from 0 to 100"},
      {"--video-scale", "0", "option '--video-scale' takes a whole number from 1 to 3"},
      {"--video-scale", "4", "option '--video-scale' takes a whole number from 1 to 3"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RunOptions o;
    o.args = {c.option, c.value};
    RunResult r = run_zorna(dir, kStart, o);
    EXPECT_EQ(r.status, 2) << c.option << " " << c.value;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace zorna::test
