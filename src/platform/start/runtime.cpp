// The command line, the start and the end of a run.
#include "platform/runtime.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "platform/audio_device/device.h"
#include "platform/backends/backends.h"
#include "platform/base/fault.h"
#include "platform/base/output_names.h"
#include "platform/base/run_end.h"
#include "platform/base/run_files.h"
#include "platform/capture/recorder.h"
#include "platform/capture/video_module.h"
#include "platform/capture/video_out.h"
#include "platform/clock.h"
#include "platform/exec.h"
#include "platform/files.h"
#include "platform/runner/script.h"
#include "platform/scheduler/tasks.h"
#include "platform/trace/trace_file.h"
#include "platform/windows/backend.h"
#include "platform/windows/close_request.h"
#include "platform/windows/ticks.h"
#include "platform/windows/trace_events.h"

#ifndef ZORNA_VERSION
#define ZORNA_VERSION "0"
#endif
#ifndef ZORNA_INSTALLED_PROGDIR
#define ZORNA_INSTALLED_PROGDIR ""
#endif

namespace zorna::platform {
namespace {

RunOptions g_options;

const char kHelp[] =
    "Usage: zorna [OPTION]...\n"
    "The reader of the disk magazine \"The Zorna #1\". It starts with a small\n"
    "options window (display, sound, audio format), then shows the magazine.\n"
    "\n"
    "Options:\n"
    "  --progdir DIR     the directory that PROGDIR: names (default: the\n"
    "                    program's own directory, or ../share/zorna or\n"
    "                    ../share/games/zorna from there when installed)\n"
    "  --headless        no window and no audio device; frames stay in memory\n"
    "                    and time is virtual (needs --script)\n"
    "  --script FILE     input to replay (in a window it replays in real time)\n"
    "  --shots DIR       where the script's shot command writes its PNG files\n"
    "                    (default: the current directory)\n"
    "  --trace FILE      write the run's trace: presentations with frame CRCs,\n"
    "                    delays, input messages, sounds, music, the exit\n"
    "  --audio-out FILE  also write everything the audio device plays to FILE\n"
    "                    as WAV, 48000 Hz, 16-bit stereo\n"
    "  --video-out FILE  record what the magazine shows and plays to FILE: one\n"
    "                    frame per tick (50 a second) and the sound mixed for\n"
    "                    each tick at that tick's time, so they stay together\n"
    "                    whatever the sound device buffers (ticks nothing was\n"
    "                    mixed for are silent). .mkv: lossless (FFV1, FLAC),\n"
    "                    to keep or edit; about 19 MB a second, 100 MB more\n"
    "                    memory, one core per 60 new frames a second. .mp4\n"
    "                    (H.264, AAC, its index at the front) and .webm (VP9,\n"
    "                    Opus): for the web; 0.25 and 0.5 MB a second, 230 to\n"
    "                    340 MB more memory; needs the zorna-recorder package\n"
    "  --video-scale N   the recorded picture's scale, 1 to 3: every pixel a\n"
    "                    block of N x N (default 2 for .mp4 and .webm, whose\n"
    "                    colour has half the resolution: at 2 1-pixel text\n"
    "                    keeps its colour; 1 for .mkv, 640x480); also for\n"
    "                    Pause\n"
    "  --volume N        volume of the sound, 0 to 100 (default 100): scales\n"
    "                    the final mix, as played and in both files\n"
    "  --scale N         window scale on the desktop (default: the largest\n"
    "                    whole factor that fits 90% of the desktop)\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Script commands, one a line ('#' starts a comment; numbers decimal or 0x):\n"
    "  wait N              N ticks (1/50 s) pass before the next commands\n"
    "  press C | release C | key C     raw key C (release: C + 0x80)\n"
    "  qualifier BITS      qualifier of later key and mouse messages\n"
    "  move X Y | click X Y            pointer move; move, press, release\n"
    "  lmb down|up | rmb down|up       mouse buttons at the pointer\n"
    "  wheel up|down       mouse wheel (raw keys 0x7a, 0x7b)\n"
    "  char C              typed character (options window)\n"
    "  cycle ID ENTRY | gadget ID      options window gadgets\n"
    "  close               the desktop asks the window to close\n"
    "  shot NAME           write the frame on view to NAME.png\n"
    "\n"
    "Exit status: 0 for every end of the program itself; 1 when the system\n"
    "refused what the run needs (memory, a thread, the stack, the display's\n"
    "connection; said on standard error, the outputs completed); 2 for a usage\n"
    "or script error, or an output file that cannot be created or would\n"
    "replace the script, another output or a file of the magazine; 3 when,\n"
    "headless, the script ended while the program waits for input; 4 when\n"
    "writing the trace, the audio or video file or a shot failed during the\n"
    "run (said on standard error). SIGINT, SIGTERM and SIGHUP end the run\n"
    "through the program's quit (on the desktop within a second).\n"
    "\n"
    "Keys on the desktop besides the magazine's: Pause starts and stops a\n"
    "recording (zorna-YYYYMMDD-HHMMSS.mkv in XDG_VIDEOS_DIR, else ~/Videos,\n"
    "else the current directory; like --video-out it needs zorna-recorder);\n"
    "Print Screen writes the frame on view as PNG (XDG_PICTURES_DIR, else\n"
    "~/Pictures, else the current directory); Alt+Return switches between a\n"
    "window and full screen.\n"
    "\n"
    "Environment: ZORNA_FAULT=entry,... makes platform operations fail, for\n"
    "tests (see docs/headless.md).\n";

[[noreturn]] void usage(const std::string& line) {
  std::fprintf(stderr, "zorna: %s\n", line.c_str());
  std::fprintf(stderr, "Try 'zorna --help' for more information.\n");
  std::exit(2);
}

// The option's value as a whole number from low to high.
int whole_number(const std::string& option, const std::string& v, long low, long high) {
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end || n < low || n > high)
    usage("option '" + option + "' takes a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  return static_cast<int>(n);
}

// The first of these, relative to the program's own directory, that holds
// data/: the build tree (build/zorna beside build/data), an installation
// (PREFIX/bin/zorna, PREFIX/share/zorna) and Debian's games layout
// (/usr/games/zorna, /usr/share/games/zorna). Relative, so that an unpacked
// or relocated installation finds its data too. Where the program cannot
// see its own directory (no /proc, as in a chroot), the data folder of the
// installation as it was configured.
std::string default_progdir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    const std::filesystem::path installed = ZORNA_INSTALLED_PROGDIR;
    if (!installed.empty() && std::filesystem::exists(installed / "data", ec)) return installed.string();
    return ".";
  }
  std::filesystem::path dir = exe.parent_path();
  std::filesystem::path share = dir.parent_path() / "share";
  for (const auto& candidate : {dir, share / "zorna", share / "games" / "zorna"})
    if (std::filesystem::exists(candidate / "data", ec)) return candidate.string();
  return dir.string();
}

void on_signal(int) {
  request_close();
  notify_termination();
}

// The --video-out file, from the first tick to the end of the run.
void start_video_out() {
  static bool hooked = false;
  if (!hooked) add_exit_hook(finish_recording);
  hooked = true;
  if (g_options.video_out.empty()) return;
  std::string why;
  if (!start_recording(g_options.video_out, !g_options.headless, false, &why))
    fail_usage("zorna: cannot write video file '" + g_options.video_out + "': " + why);
}

// The audio device for the run: the volume, the --audio-out file, and the
// recorder listening.
void start_sound() {
  AudioSettings sound;
  sound.volume = g_options.volume;
  sound.wav_path = g_options.audio_out;
  sound.keep_time = !g_options.audio_out.empty() || !g_options.video_out.empty();
  sound.listener = record_audio;
  if (!start_audio(sound)) fail_usage("zorna: cannot write audio file '" + g_options.audio_out + "'");
}

std::thread::id g_main_thread;  // the one that started the run

// Ends the process: writes the trace's exit line, finishes the output
// files, and exits with status. The first thread to come here ends the
// run; another one waits for the end. The thread that ends it comes here
// again only when something fails while it ends (a host that fails as it
// is closed): the outputs are finished by then.
[[noreturn]] void finish_run(int status) {
  static std::atomic<bool> ending{false};
  static std::atomic<std::thread::id> ender{};
  static std::atomic<int> final_status{0};
  if (ending.exchange(true)) {
    if (ender.load() == std::this_thread::get_id()) {
      std::fflush(nullptr);
      _exit(final_status.load());
    }
    for (;;) pause();
  }
  ender.store(std::this_thread::get_id());
  final_status.store(status);
  std::fflush(stdout);
  // Before the backend has started (a refusal at start) no time has passed.
  const long long tick = backend_set() ? static_cast<long long>(now_ticks()) : 0;
  trace_line("exit status=%d tick=%lld", status, tick);
  close_trace();
  run_exit_hooks();
  // The trace's exit line holds the program's own status; a refusal of the
  // system, or an output that was not written in full, changes the
  // process's.
  if (run_refused())
    status = kRefusedStatus;
  else if (output_failed())
    status = kOutputFailedStatus;
  final_status.store(status);
  try {
    if (backend_set()) backend().finish();
  } catch (...) {
  }
  std::fflush(nullptr);
  // Static objects go only when no other thread can still use them.
  if (std::this_thread::get_id() == g_main_thread && running_processes() == 0 && !exit_cleanup_skipped()) {
    reap_processes();
    set_backend(nullptr);
    std::exit(status);
  }
  _exit(status);
}

[[noreturn]] void usage_failed(const std::string& line) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", line.c_str());
  close_trace();
  std::fflush(nullptr);
  _exit(2);
}

}  // namespace

int start(int argc, char** argv) {
  g_main_thread = std::this_thread::get_id();
  set_run_ends(finish_run, usage_failed);
  guard_standard_descriptors();
  // A write to a closed pipe or past the file size limit fails as any
  // other write does, said once, instead of ending the process unfinished.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  bool shots = false;  // the shots directory is named or used
  std::set<std::string> shot_names;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t k = 0; k < args.size(); ++k) {
    std::string arg = args[k];
    std::string value;
    bool has_value = false;
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      has_value = true;
    }
    auto take = [&]() -> std::string {
      if (has_value) return value;
      if (k + 1 >= args.size()) usage("option '" + arg + "' needs a value");
      return args[++k];
    };
    if (arg == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (arg == "--version") {
      std::printf("zorna %s\n", ZORNA_VERSION);
      return 0;
    } else if (arg == "--headless") {
      g_options.headless = true;
    } else if (arg == "--progdir") {
      g_options.progdir = take();
    } else if (arg == "--script") {
      g_options.script = take();
    } else if (arg == "--shots") {
      g_options.shots = take();
      shots = true;
    } else if (arg == "--trace") {
      g_options.trace = take();
    } else if (arg == "--audio-out") {
      g_options.audio_out = take();
    } else if (arg == "--video-out") {
      g_options.video_out = take();
      if (!video_extension_known(g_options.video_out))
        usage("option '--video-out' takes a file name ending in .mkv, .mp4 or .webm");
      if (std::string why; !video_module_ready(&why))  // before any output or device is opened
        fail_usage("zorna: cannot write video file '" + g_options.video_out + "': " + why);
    } else if (arg == "--video-scale") {
      g_options.video_scale = whole_number(arg, take(), 1, kMaxVideoScale);
    } else if (arg == "--volume") {
      g_options.volume = whole_number(arg, take(), 0, 100);
    } else if (arg == "--scale") {
      g_options.scale = whole_number(arg, take(), 1, 16);
    } else {
      usage("unknown option '" + args[k] + "'");
    }
  }
  if (g_options.headless && g_options.script.empty()) usage("option '--headless' needs '--script FILE'");
  if (std::string why; !stack_is_enough(&why)) end_run_refused(why.c_str());

  if (const char* faults = std::getenv("ZORNA_FAULT")) {
    std::string bad;
    if (!parse_faults(faults, &bad)) usage("ZORNA_FAULT: unknown entry '" + bad + "'");
  }
  if (!g_options.script.empty()) {
    std::string text, why;
    if (!read_script_file(g_options.script, &text, &why))
      fail_usage("zorna: cannot read script '" + g_options.script + "': " + why);
    Script script;
    std::string error;
    if (!parse_script(text, g_options.script, &script, &error)) fail_usage(error);
    for (const ScriptBatch& b : script.batches)
      for (const ScriptCommand& c : b.commands)
        if (c.kind == ScriptCommand::kShot) shot_names.insert(c.name);
    shots = shots || !shot_names.empty();
    script_player().load(std::move(script), g_options.shots);
  }
  set_progdir(g_options.progdir.empty() ? default_progdir() : g_options.progdir);
  // No output may replace the script, another output or the magazine.
  std::vector<NamedFile> outputs = {
      {"--trace", g_options.trace}, {"--audio-out", g_options.audio_out}, {"--video-out", g_options.video_out}};
  for (const std::string& name : shot_names) outputs.push_back({"shot " + name, g_options.shots + "/" + name + ".png"});
  if (std::string clash = output_clash(outputs, {"--script", g_options.script}, {"--shots", shots ? g_options.shots : ""},
                                       data_folder());
      !clash.empty())
    fail_usage("zorna: " + clash);
  // Outputs that cannot be made end the run before it starts.
  if (std::string why; shots && !writable_directory(g_options.shots, &why))
    fail_usage("zorna: cannot write shots into '" + g_options.shots + "': " + why);
  if (!open_trace(g_options.trace))
    fail_usage("zorna: cannot write trace file '" + g_options.trace + "': " + std::strerror(errno));

  set_lockstep(g_options.headless);
  set_backend(g_options.headless ? make_headless_backend() : make_display_backend(g_options.scale));
  set_tick_hook(record_tick);
  set_recording_scale(g_options.video_scale);
  start_sound();
  start_video_out();
  // A closed terminal ends the run as an interrupt does: through the quit,
  // with every output finished. A signal ignored when the run started (as
  // nohup does) stays ignored.
  for (int number : {SIGINT, SIGTERM, SIGHUP})
    if (std::signal(number, on_signal) == SIG_IGN) std::signal(number, SIG_IGN);
  return -1;
}

void start_headless_for_tests(const RunOptions& opts, const std::string& script_text) {
  g_main_thread = std::this_thread::get_id();
  set_run_ends(finish_run, usage_failed);
  g_options = opts;
  g_options.headless = true;
  Script script;
  std::string error;
  if (!parse_script(script_text, "test-script", &script, &error)) fail_usage(error);
  script_player() = ScriptPlayer();
  script_player().load(std::move(script), g_options.shots);
  set_progdir(opts.progdir.empty() ? "." : opts.progdir);
  clear_close_request();
  reset_present_count();
  set_lockstep(true);
  set_backend(make_headless_backend());
  set_tick_hook(record_tick);
  set_recording_scale(g_options.video_scale);
  start_sound();
}

void stop_headless_for_tests() {
  run_exit_hooks();
  reap_processes();
  set_backend(nullptr);
  script_player() = ScriptPlayer();
  clear_faults();
  capture_trace(false);
}

}  // namespace zorna::platform
