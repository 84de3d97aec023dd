// The program's sequence: options, libraries, pictures, sounds, display,
// render context, textures, first tune, intro, intro article, main loop,
// and the one shutdown path every failure joins.
#include <cstdio>

#include "app/app.h"
#include "audio/audio.h"
#include "input/input.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "render/render.h"
#include "text/text.h"

namespace zorna {

// Runs the program as a chain of stages that each report success, and stops at the first failure.
// zorna_main calls start_up, enters main_loop only if that succeeded, and calls shutdown_sequence
// in either case, so the release code has to cope with a partly completed start. The stages depend
// on their order: the options decide which libraries and sounds are loaded, the render context
// needs the display, and the textures need the context. Some failures, such as a missing sound
// file, end the program directly instead.
float aa = 0.0f;
int32_t i = 0;
// Any value other than 0 ends main_loop once the current pass is done.
int32_t esc = 0;
int32_t scroll = 0;
int32_t CError = 0;
Library* PtPlayBase = nullptr;
// Shared scratch coordinates: the options window keeps the screen size in x and y, and
// intro_article later sets y to 50.
int32_t x = 0;
int32_t y = 0;

namespace {

// A run result of 0 means failure, the reverse of SetupScreen's convention.
struct Step {
  int16_t (*run)();
  const char* failure;
};

struct Upload {
  int16_t (*run)(RenderContext);
  const char* failure;
};

// These two adapters drop the context argument so that both routines fit the Upload table.
int16_t bar_upload(RenderContext) { return made_a_bar(); }
int16_t font_upload(RenderContext) { return load_font(); }

// With music off this counts as success and PtPlayBase stays null.
bool open_module_library() {
  if (!music_on()) return true;
  std::printf("open ptplay.library (ahi) ...");
  PtPlayBase = OpenLibrary("libs:ptplay.library", 0);
  if (!PtPlayBase) {
    std::puts("Error opening libs:ptplay.library");
    return false;
  }
  std::puts("ok!");
  return true;
}

bool decode_pictures() {
  static const Step steps[] = {
      {DecompresLogo, "can't do decompres logo"},
      {DecompresNavigation, "can't do decompres navigation"},
      {Decompres_Clips, "can't do decompres clips"},
      {Decompres_Menu, "can't do decompres menu"},
      {DecompresOptions, "can't do decompres options"},
      {DecompresPictScene, "can't do decompres pict_scene"},
      {DecompresPictCoding, "can't do decompres pict_coding"},
      {DecompresSpriteArticles, "can't do decompres sprite for articles"},
      {DecompresMouseCursor, "can't do decompres Mouse Cursor"},
      {DecompresPressedButtons, "can't do decompres pressed buttons"},
  };
  std::printf("load graphics data......");
  // Pictures decoded before a failure are left for shutdown_sequence to release.
  for (const Step& step : steps) {
    if (!step.run()) {
      std::puts(step.failure);
      return false;
    }
  }
  std::puts("ok!");
  return true;
}

// There is no result to check: load_sound ends the program itself if a file cannot be opened.
// Slots added here must also be covered by the two-slot loop in shutdown_sequence.
void load_sounds() {
  if (!fx_on()) return;
  std::printf("load sounds over ahi...");
  load_sound("PROGDIR:data/sounds/click.raw", 0);
  load_sound("PROGDIR:data/sounds/flip_page.raw", 1);
  std::puts("ok!");
}

bool create_context() {
  context = W3D_CreateContext(&CError, bm, 0, 2, true);
  switch (CError) {
    case W3D_SUCCESS: std::puts("create Warp3D context success!"); break;
    case W3D_ILLEGALINPUT: std::puts("Illigal input!"); break;
    case W3D_NOMEMORY: std::puts("no memory"); break;
    case W3D_NODRIVER: std::puts("no driver"); break;
    case W3D_UNSUPPORTEDFMT: std::puts("usupportedfmt"); break;
    case W3D_ILLEGALBITMAP: std::puts("illegal bitmap"); break;
    default: break;
  }
  // Both the error code and the pointer must be good before anything draws.
  return CError == W3D_SUCCESS && context != nullptr;
}


bool upload_textures() {
  static const Upload uploads[] = {
      {Load_Logo, "can't upload textures to video memory"},
      {Load_Navigation, "can't upload textures2 to video memory"},
      {MyLoad_Clips, "can't upload Clips to video memory"},
      {MyLoad_Menu, "can't upload Menu to video memory"},
      {MyLoadOptions, "can't upload options to video memory"},
      {LoadPictScene, "can't upload pict_scene to video memory"},
      {LoadPictCoding, "can't upload pict_coding to video memory"},
      {LoadSpriteArticles, "can't upload sprite articles to video memory"},
      {LoadMouseCursor, "can't upload mouse cursor to video memory"},
      {bar_upload, "cat't construct a progress bar data"},
      {font_upload, "can't upload font for text to video memory"},
      {LoadPressedButtons, "can't upload Pressed Buttons for Down Menu to video memory"},
  };
  for (const Upload& upload : uploads) {
    if (!upload.run(context)) {
      std::puts(upload.failure);
      return false;
    }
  }
  std::puts("all textures upload to the video memory!");
  return true;
}


// Narrows drawing to the rectangle s before the text is rendered, replacing the SwiDisp rectangle
// set by drawing_states. The article is flagged as open only after its fade-in.
bool intro_article() {
  W3D_SetState(context, W3D_SCISSOR, W3D_ENABLE);
  W3D_SetScissor(context, &s);
  W3D_SetState(context, W3D_BLENDING, W3D_ENABLE);
  W3D_SetBlendMode(context, W3D_SRC_ALPHA, W3D_ONE_MINUS_SRC_ALPHA);
  if (!render_text(kIntroArticle.file)) {
    std::puts("can't render text");
    return false;
  }
  y = 50;
  y_of_bar = 0.0f;
  arrow_keys_y = kIntroArticle.arrow_keys_y;
  page_keys_y = kIntroArticle.page_keys_y;
  scroll_value = kIntroArticle.scroll_value;
  fadeup();
  flag_article_inside = 1;
  disable_idcmp_cashing();
  return true;
}

bool start_up() {
  check_options();
  // Both modes are still 0 when the options window could not be set up.
  if (window_mode == 0 && fullscreen_mode == 0) return false;
  alp_val = 0.99f;
  if (!load_data() || !open_display_and_textures()) return false;
  for (i = 0; i < 10; i++) Delay(1);
  // With music off play_any_module returns 1, so a silent run goes on.
  if (!play_any_module("PROGDIR:data/music/01-glasswork_by_tormund.mod")) {
    std::puts("can't play module");
    return false;
  }
  play_intro();
  return intro_article();
}

void main_loop() {
  while (esc == 0) {
    report_reader_place();
    WaitPort(window->UserPort);
    if (!GetInput(window)) {
      std::puts("main input func failed");
      return;
    }
    if (scroll == 1) up();
    if (scroll == -1) down();
  }
}

}  // namespace

bool load_data() {
  if (!open_module_library() || !decode_pictures()) return false;
  load_sounds();
  return true;
}

bool open_display_and_textures() {
  if (!open_display() || !create_context()) return false;
  initial_states();
  if (!upload_textures()) return false;
  drawing_states();
  return true;
}

// Scissoring is off so that no rectangle limits the clear. Automatic texture management is
// switched on before upload_textures runs.
void initial_states() {
  W3D_SetState(context, W3D_SCISSOR, W3D_DISABLE);
  W3D_LockHardware(context);
  W3D_ClearDrawRegion(context, 0);
  W3D_UnLockHardware(context);
  W3D_SetState(context, W3D_AUTOTEXMANAGEMENT, W3D_ENABLE);
}

void drawing_states() {
  W3D_SetState(context, W3D_TEXMAPPING, W3D_ENABLE);
  W3D_SetState(context, W3D_GOURAUD, W3D_ENABLE);
  W3D_SetState(context, W3D_SCISSOR, W3D_ENABLE);
  W3D_SetScissor(context, &SwiDisp);
  W3D_SetState(context, W3D_BLENDING, W3D_ENABLE);
  // The new pixel is weighted by its alpha and the old one by the rest: 200 over 40 at alpha 0.25
  // gives 50 + 30 = 80.
  W3D_SetBlendMode(context, W3D_SRC_ALPHA, W3D_ONE_MINUS_SRC_ALPHA);
}

// Users go before what they use: the tune stops before its library closes, sounds end before their
// buffers are freed, and the context is destroyed before the display and Warp3D close.
void shutdown_sequence() {
  std::puts("Closing down...");
  if (tune_playing()) stop_any_module();
  if (article_held()) free_article_data();
  release_logo();
  release_pictures();
  release_texture(bar_tex, bar_buffer);
  release_texture(but_press_tex, but_press_st);
  mem_free(image_font);
  image_font = nullptr;
  if (music_on() || fx_on()) {
    if (PtPlayBase) {
      CloseLibrary(PtPlayBase);
      PtPlayBase = nullptr;
    }
    if (fx_on()) {
      stop_sounds();
      for (int slot = 0; slot < 2; ++slot) {
        mem_free(snd_buffer[slot]);
        snd_buffer[slot] = nullptr;
      }
    }
  }
  if (context) {
    W3D_DestroyContext(context);
    context = nullptr;
  }
  close_display();
  if (Warp3DBase) {
    CloseLibrary(Warp3DBase);
    Warp3DBase = nullptr;
  }
}

void zorna_main() {
  if (start_up()) main_loop();
  shutdown_sequence();
}

}  // namespace zorna
