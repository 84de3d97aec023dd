/*
 * Typesets an article offscreen by borrowing the reader's global state. It saves the globals,
 * points them at a temporary context and font, runs render_text and reads the results back from
 * cnt_save and last_tex_count. Every outcome passes through the same restoring code at the end, so
 * nothing else may use these globals meanwhile.
 */
#include "typeset.h"

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/memory.h"
#include "platform/w3d.h"
#include "render/render.h"
#include "text/text.h"

namespace zorna::articles {

Typeset typeset_article(const std::string& progdir, const std::string& name) {
  Typeset out;
  const std::string saved_progdir = platform::progdir();
  const RenderContext saved_context = context;
  uint8_t* const saved_font = image_font;
  const int32_t saved_strips = cnt_save;
  const int32_t saved_last = last_tex_count;
  platform::set_progdir(progdir);
  // Sets the reader's font aside, so that the mem_free below does not release it.
  image_font = nullptr;

  BitMap* bitmap = AllocBitMap(640, 480, 16, BMF_CLEAR, nullptr);
  int32_t code = 0;
  W3D_Context* offscreen = bitmap ? W3D_CreateContext(&code, bitmap, 0, 0, false) : nullptr;
  if (!offscreen) {
    out.failure = "no render context";
  } else if (!load_font()) {
    out.failure = "the font PROGDIR:data/16bit-tex_font.raw cannot be read";
  } else {
    context = offscreen;
    last_tex_count = 0;
    if (render_text(name.c_str())) {
      out.ok = true;
      out.strips = cnt_save;
      out.end_line = last_tex_count > 0 ? 16 - last_tex_count : -1;
      draw_a_bar(offscreen, 629, 50.0, 0.99f);
      out.bar = size_of_bar;
    } else {
      out.failure = "the typesetter could not typeset it";
    }
    if (article_held()) free_article_data();
  }

  mem_free(image_font);
  image_font = saved_font;
  // The context goes before the bitmap it was created on.
  if (offscreen) W3D_DestroyContext(offscreen);
  if (bitmap) FreeBitMap(bitmap);
  context = saved_context;
  cnt_save = saved_strips;
  last_tex_count = saved_last;
  platform::set_progdir(saved_progdir);
  return out;
}

}  // namespace zorna::articles
