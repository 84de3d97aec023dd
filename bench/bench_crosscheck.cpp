// The software renderer against Mesa's software OpenGL (OSMesa) on the
// program's own frames: the logo and backdrop fades, the backdrop, the
// article view (at the top and scrolled), an article fade step and a clip
// slide frame. Each frame is drawn by the program's drawing calls into our
// renderer while its strips, textures and states are recorded; OSMesa then
// draws the same strips over the same starting frame, once into a colour
// buffer of floats and once into one of bytes. Against the float buffer, the
// reference, every channel of every pixel must agree within 1. The byte
// buffer rounds at every step of its own (texel times colour, then the
// blend), which leaves it up to 1.5 above the exact mix, so its differences
// are only shown. Then both renderers, ours and Mesa's on bytes, redraw each
// frame for a while and the times are compared.
//
//   bench_crosscheck [--benchmark_min_time=SECONDS]   (default 0.5 a measure)
//
// llvmpipe runs on one thread unless LP_NUM_THREADS says otherwise, to
// compare with our single-threaded renderer. Exit status 1 when a frame
// differs by more than 1.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "crosscheck_gl.h"
#include "crosscheck_record.h"
#include "machine.h"
#include "pages/pages.h"
#include "render/render.h"
#include "support/fixture_data.h"
#include "support/headless_display.h"
#include "support/temp_dir.h"
#include "text/text.h"

namespace {

using namespace zorna;
using Clock = std::chrono::steady_clock;

struct Frame {
  const char* name;
  std::function<void()> draw;  // the program's calls for the frame
};

// In the program's order, each frame over what the one before left.
std::vector<Frame> frames() {
  return {
      {"logo fade step", [] {
         W3D_SetScissor(context, &SwiDisp);
         draw_pict_logo(context, 0.46f);
       }},
      {"backdrop fade step", [] { draw_pict_navigation(context, 0.31f); }},
      {"backdrop", [] { draw_pict_navigation(context, alp_val); }},
      {"article view", [] {
         W3D_SetScissor(context, &s);
         y = 50;
         y_of_bar = 0.0f;
         draw_current_text();
       }},
      {"article view, scrolled", [] {
         // Seven arrow steps down.
         y -= 7 * 4;
         y_of_bar += 7 * arrow_keys_y;
         draw_current_text();
       }},
      {"article fade step", [] {
         clear_for_text(context, alp_val);
         draw_strips(0.45f);
         draw_a_bar(context, 629, y_of_bar + 50, 0.45f);
       }},
      {"clip slide frame", [] {
         W3D_SetScissor(context, &menuclip_s);
         draw_clip(context, 17, 48, alp_val, 1);
         draw_clip(context, 17, -250 + 12 * 20, alp_val, 2);
       }},
  };
}

std::vector<uint32_t> back_buffer() { return {bm->pixels.begin(), bm->pixels.end()}; }

struct Difference {
  int max = 0;         // largest channel difference
  long pixels = 0;     // pixels with any difference
  long over_one = 0;   // pixels with a channel differing by more than 1
};

Difference compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  Difference d;
  for (size_t n = 0; n < a.size(); ++n) {
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8)
      worst = std::max(worst, std::abs(int((a[n] >> shift) & 0xFF) - int((b[n] >> shift) & 0xFF)));
    d.max = std::max(d.max, worst);
    d.pixels += worst > 0;
    d.over_one += worst > 1;
  }
  return d;
}

// Seconds per call of f, over at least min_time seconds.
double time_per_call(double min_time, const std::function<void()>& f) {
  long calls = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  do {
    f();
    ++calls;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  } while (elapsed < min_time);
  return elapsed / calls;
}

double min_time_argument(int argc, char** argv) {
  const char* prefix = "--benchmark_min_time=";
  for (int n = 1; n < argc; ++n)
    if (std::strncmp(argv[n], prefix, std::strlen(prefix)) == 0) return std::atof(argv[n] + std::strlen(prefix));
  return 0.5;
}

// The generated data when it is built, else the fixture's.
std::string data_progdir(const test::TempDir& fixture) {
  if (std::filesystem::exists(std::string(ZORNA_DATA) + "/full_picts/16bit-navig.raw"))
    return std::filesystem::path(ZORNA_DATA).parent_path().string();
  test::write_fixture_data(fixture.path());
  return fixture.path();
}

bool load_pictures() {
  return DecompresLogo() && DecompresNavigation() && Decompres_Clips() && Load_Logo(context) &&
         Load_Navigation(context) && MyLoad_Clips(context) && made_a_bar() && load_font() &&
         render_text("PROGDIR:data/articles/intro.txt");
}

}  // namespace

int main(int argc, char** argv) {
  const double min_time = min_time_argument(argc, argv);
  setenv("LP_NUM_THREADS", "1", 0);
  test::TempDir fixture;
  const std::string progdir = data_progdir(fixture);
  bench::MesaFrame reference(bench::MesaFrame::Channels::floats);
  bench::MesaFrame mesa(bench::MesaFrame::Channels::bytes);
  int status = 0;
  {
    test::HeadlessDisplay display(progdir);
    bench::observe_textures(&reference);
    bench::observe_textures(&mesa);
    if (!load_pictures()) {
      std::fprintf(stderr, "bench_crosscheck: the pictures of %s did not load\n", progdir.c_str());
      return 2;
    }
    arrow_keys_y = 0.61f;
    std::printf("%s\ndata: %s\nMesa: %s, LP_NUM_THREADS=%s\n\n", bench::machine_line().c_str(), progdir.c_str(),
                mesa.renderer().c_str(), std::getenv("LP_NUM_THREADS"));
    std::printf("%-24s %6s | %-21s | %-21s | %8s %8s %9s\n", "", "", "vs Mesa, floats", "vs Mesa, bytes", "", "", "");
    std::printf("%-24s %6s | %4s %9s %6s | %4s %9s %6s | %8s %8s %9s\n", "frame", "strips", "max", "differing", ">1",
                "max", "differing", ">1", "ours ms", "Mesa ms", "Mesa/ours");
    double ours_total = 0, mesa_total = 0;
    for (const Frame& f : frames()) {
      const std::vector<uint32_t> before = back_buffer();
      bench::start_recording();
      f.draw();
      const std::vector<bench::RecordedStrip> strips = bench::stop_recording();
      const std::vector<uint32_t> ours = back_buffer();
      if (strips.empty()) {
        std::printf("%-24s %6d | (draws nothing yet)\n", f.name, 0);
        continue;
      }
      Difference d[2];
      bench::MesaFrame* const by[2] = {&reference, &mesa};
      for (int k = 0; k < 2; ++k) {
        by[k]->load(before);
        by[k]->draw(strips);
        d[k] = compare(ours, by[k]->pixels());
      }
      if (d[0].max > 1) status = 1;
      // Both redraw the frame over what it left: the same work every call.
      const double t_ours = time_per_call(min_time, [&] { bench::replay_software(context, strips); });
      const double t_mesa = time_per_call(min_time, [&] { mesa.draw(strips); });
      ours_total += t_ours;
      mesa_total += t_mesa;
      std::printf("%-24s %6zu | %4d %9ld %6ld | %4d %9ld %6ld | %8.3f %8.3f %9.2f\n", f.name, strips.size(), d[0].max,
                  d[0].pixels, d[0].over_one, d[1].max, d[1].pixels, d[1].over_one, t_ours * 1e3, t_mesa * 1e3,
                  t_mesa / t_ours);
      // The next frame starts from this one, as the program's would.
      bm->pixels.assign(ours.begin(), ours.end());
    }
    std::printf("%-24s %6s | %21s | %21s | %8.3f %8.3f %9.2f\n", "all frames", "", "", "", ours_total * 1e3,
                mesa_total * 1e3, mesa_total / ours_total);
    shutdown_sequence();
    bench::unobserve_textures(&mesa);
    bench::unobserve_textures(&reference);
  }
  if (status) std::printf("\nFAILED: a frame differs from Mesa's float reference by more than 1 in a channel\n");
  return status;
}
