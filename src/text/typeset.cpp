// Typesetting of an article file into strips: text bytes, line breaks,
// wraps, the end byte and the picture directives, strip by strip.
#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "platform/memory.h"
#include "text/text.h"
#include "text/typeset_state.h"

namespace zorna {

uint8_t* text_article = nullptr;
uint8_t* buff[kMaxStrips];
uint8_t* buff2[kMaxStrips];
TextureHandle tex_text[kMaxStrips];
TextureHandle tex_text2[kMaxStrips];
int32_t cnt_save = 0;
int32_t last_tex_count = 0;

int32_t j = -1;
uint8_t* strip_left = nullptr;
uint8_t* strip_right = nullptr;
int32_t off_y = 0;
int32_t pen = 0;
bool to_right = false;
bool right_column = false;

namespace {

// Far more text than the most strips an article can have will show; a
// larger file is not read.
constexpr int64_t kMaxArticleBytes = int64_t{16} << 20;

int32_t text_size = 0;
bool end_seen = false;  // the end byte was met in this article

// Copies cols glyph columns from column from of a font cell to column x of
// one strip buffer, on the current line: rows 4-13 of the cell only.
void put_glyph(uint8_t* buffer, int32_t x, const uint8_t* cell, int32_t from, int32_t cols) {
  for (int32_t k = 4; k <= 13; ++k)
    std::memcpy(buffer + off_y + k * kRowBytes + x * 2, cell + k * kRowBytes + from * 2, static_cast<size_t>(cols) * 2);
}

// Next line, pen at 0. The left buffer receives again, unless the strip is
// in right-column mode.
Step new_line() {
  off_y += kLineBytes;
  pen = 0;
  to_right = false;
  return off_y >= kStripBytes ? Step::done : Step::go;
}

// A full-width line runs on across the seam of the two buffers (a glyph may
// be split there) and wraps at column 440; in right-column mode a line is
// the right buffer's 184 columns. The glyph that wraps is dropped.
Step set_glyph(Glyph g) {
  if (g.width == 0) return Step::go;
  const uint8_t* cell = image_font + (g.cell / 16) * kLineBytes + (g.cell % 16) * 32;
  if (!to_right && !right_column) {
    if (pen + g.width <= kLeftColumns) {
      put_glyph(strip_left, pen, cell, 0, g.width);
      pen += g.width;
      return Step::go;
    }
    int32_t on_left = kLeftColumns - pen;
    put_glyph(strip_left, pen, cell, 0, on_left);
    put_glyph(strip_right, 0, cell, on_left, g.width - on_left);
    pen = g.width - on_left;
    to_right = true;
    return Step::go;
  }
  if (pen + g.width > kRightColumns) return new_line();
  put_glyph(strip_right, pen, cell, 0, g.width);
  pen += g.width;
  return Step::go;
}

Step set_byte(uint8_t c) {
  switch (c) {
    case 0xB0: return full_picture();
    case 0xB6: return left_picture();
    case 0xBE: return right_picture();
    case 0xA4:
      last_tex_count = 16 - off_y / kLineBytes;
      end_seen = true;
      return Step::done;
    case 0x0A: return new_line();
    case 0x0D: return Step::go;
    default: return set_glyph(glyph_for(c));
  }
}

bool begin_strip(int32_t b) {
  for (uint8_t** entry : {&buff[b], &buff2[b]}) {
    *entry = static_cast<uint8_t*>(mem_alloc_clear(kStripBytes));
    if (!*entry) {
      std::printf("sorry, can't malloc for buff[%d], too big text\n", static_cast<int>(b));
      return false;
    }
  }
  strip_left = buff[b];
  strip_right = buff2[b];
  off_y = 0;
  pen = 0;
  to_right = false;
  right_column = false;
  return true;
}

const char* texture_error(int32_t code) {
  switch (code) {
    case W3D_ILLEGALINPUT: return "Illegal input";
    case W3D_NOMEMORY: return "Out of memory";
    case W3D_UNSUPPORTEDTEXSIZE: return "Unsupported texture size";
    case W3D_NOPALETTE: return "Chunky texture without palette specified";
    case W3D_UNSUPPORTEDTEXFMT: return "Texture format not supported";
    default: return "ahem... An error has occured";
  }
}

bool make_texture(TextureHandle& texture, uint8_t* buffer) {
  texture = W3D_AllocTexObj(context, &error, buffer, W3D_A1R5G5B5, 256, 256);
  if (texture && error == W3D_SUCCESS) return true;
  std::printf("Error generating texture: ");
  std::puts(texture_error(error));
  return false;
}

// Frees the textures and buffers of strips 0 .. count - 1 that are set.
void release_strips(int32_t count) {
  for (int32_t n = 0; n < count; ++n) {
    for (TextureHandle* t : {&tex_text[n], &tex_text2[n]}) {
      if (*t) W3D_FreeTexObj(context, *t);
      *t = nullptr;
    }
    mem_free(buff[n]);
    mem_free(buff2[n]);
    buff[n] = nullptr;
    buff2[n] = nullptr;
  }
}

void release_text() {
  mem_free(text_article);
  text_article = nullptr;
  drop_full_picture();
}

// Reads the article file into text_article; false after its line. An
// article larger than kMaxArticleBytes fails as one without memory for it.
bool read_article(const char* path) {
  std::FILE* f = open_file(path, "rb");
  if (!f) {
    std::printf("can't open file %s\n", path);
    return false;
  }
  const int64_t size = file_length(f);
  if (size > kMaxArticleBytes) refuse_file(path, "larger than 16 MiB, not read");
  text_article = size <= kMaxArticleBytes ? static_cast<uint8_t*>(mem_alloc(static_cast<size_t>(size))) : nullptr;
  if (!text_article) {
    std::printf("sorry, can't malloc for article %s\n", path);
    std::fclose(f);
    return false;
  }
  text_size = static_cast<int32_t>(std::fread(text_article, 1, static_cast<size_t>(size), f));
  std::fclose(f);
  return true;
}

}  // namespace

std::string_view directive_field(uint8_t marker) {
  int32_t start = j + 1;
  int32_t end = start;
  while (end < text_size && text_article[end] != marker) ++end;
  j = end < text_size ? end : text_size - 1;
  return {reinterpret_cast<const char*>(text_article) + start, static_cast<size_t>(end - start)};
}

int16_t real_hardcore_render(int32_t tex_index, int32_t buf_index) {
  if (!begin_strip(buf_index)) return 0;
  if (unfinished_full_pict) finish_full_picture();
  Step step = Step::go;
  while (step == Step::go) {
    if (++j >= text_size) break;
    step = set_byte(text_article[j]);
  }
  if (step == Step::fail) return 0;
  if (!make_texture(tex_text[tex_index], buff[buf_index])) return 0;
  return make_texture(tex_text2[tex_index], buff2[buf_index]) ? 1 : 0;
}

int16_t render_text(const char* path) {
  if (!read_article(path)) return 0;
  j = -1;
  off_y = 0;
  end_seen = false;
  int32_t count = 0;
  // One more strip; on failure everything made so far is released.
  auto typeset = [&count]() {
    if (real_hardcore_render(count, count)) {
      ++count;
      return true;
    }
    std::puts("can't do render text");
    release_strips(count + 1);
    release_text();
    return false;
  };
  while (j < text_size && count < kMaxStrips)
    if (!typeset()) return 0;
  const bool cut = j < text_size;
  if (cut) std::printf("article %s too long, cut after %d strips\n", path, kMaxStrips);
  drop_full_picture();
  // Without its end byte the article ends where the text ran out (below the
  // last line when it was cut), as if the byte stood there, and the blank
  // strip that follows an end byte is typeset too. Where no strip follows
  // the end's strip, last_tex_count counts to the end of that strip instead.
  if (!end_seen) last_tex_count = 16 - (cut ? 16 : off_y / kLineBytes);
  const bool blank_due = !end_seen && !cut;
  if (blank_due && count < kMaxStrips) {
    if (!typeset()) return 0;
  } else if (blank_due || cut) {
    last_tex_count -= 16;
  }
  cnt_save = count;
  return 1;
}

int16_t free_article_data() {
  release_text();
  release_strips(cnt_save);
  return 1;
}

bool article_held() {
  if (text_article) return true;
  for (int32_t n = 0; n < cnt_save; ++n)
    if (buff[n] || buff2[n] || tex_text[n] || tex_text2[n]) return true;
  return false;
}

}  // namespace zorna
