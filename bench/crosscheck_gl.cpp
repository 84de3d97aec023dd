/*
 * Redraws recorded strips with Mesa's software GL and reads the frame back as 0x00RRGGBB words.
 * Texture notifications come first: created uploads the image and files the GL name under the
 * renderer's handle, and draw looks that handle up for each strip, so a strip can only be drawn
 * while its texture is known here. A run is load for the starting frame, draw for the strips, then
 * pixels for the result. GL counts rows from the bottom and the program from the top, so load,
 * pixels and the scissor conversion flip y, while the projection does so for vertices.
 */
#include "crosscheck_gl.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>

#include <map>
#include <stdexcept>

namespace zorna::bench {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct MesaFrame::State {
  OSMesaContext context = nullptr;
  GLenum type = GL_UNSIGNED_BYTE;
  // Sized for four floats per pixel, the larger of the two channel types; with bytes only the
  // first quarter is used. OSMesa draws straight into this memory, so it must not be resized while
  // the context exists.
  std::vector<float> buffer = std::vector<float>(kWidth * kHeight * 4);
  std::map<const W3D_Texture*, GLuint> names;
  // Filled and erased together with names, so a handle found in one is in the other; draw needs
  // the sizes kept here.
  std::map<const W3D_Texture*, RecordedTexture> textures;
};

// Each frame has its own context; calls make theirs current first.
void MesaFrame::make_current() const {
  // GL calls act on whichever context is current, and several frames may be alive at once.
  if (OSMesaGetCurrentContext() == state_->context) return;
  if (!OSMesaMakeCurrent(state_->context, state_->buffer.data(), state_->type, kWidth, kHeight))
    throw std::runtime_error("OSMesa context cannot be made current");
}

MesaFrame::MesaFrame(Channels channels) : state_(std::make_unique<State>()) {
  state_->type = channels == Channels::floats ? GL_FLOAT : GL_UNSIGNED_BYTE;
  // No depth, stencil or accumulation bits: strips land on each other purely in the order they are
  // drawn.
  state_->context = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
  if (!state_->context) throw std::runtime_error("no OSMesa context");
  make_current();
  glViewport(0, 0, kWidth, kHeight);
  // Pixel coordinates, y growing downwards, as the program's vertices are.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kWidth, kHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glShadeModel(GL_SMOOTH);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Texel words are big-endian.
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_TRUE);
  // Rows of 16-bit texels are packed without padding. At GL's default alignment of 4, a row 3
  // texels wide (6 bytes) would be read as 8 and the next rows would shift.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

MesaFrame::~MesaFrame() {
  make_current();
  // Texture names belong to this context, hence make_current first and the context's destruction
  // last.
  for (auto& [t, name] : state_->names) glDeleteTextures(1, &name);
  OSMesaDestroyContext(state_->context);
}

std::string MesaFrame::renderer() const {
  make_current();
  return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

void MesaFrame::created(const W3D_Texture* texture, const RecordedTexture& what) {
  make_current();
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Nearest texel, repeating beyond the edges: what the program relies on.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // 5-6-5 texels carry no alpha, so GL takes it as 1. Any other format is read as 1-5-5-5 with
  // alpha in the top bit.
  const bool opaque = what.format == W3D_R5G6B5;
  // GL copies the texels during this call, so later changes to the program's image do not reach
  // this frame.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(what.width), static_cast<GLsizei>(what.height), 0,
               opaque ? GL_RGB : GL_BGRA, opaque ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_SHORT_1_5_5_5_REV,
               what.image);
  state_->names[texture] = name;
  state_->textures[texture] = what;
}

void MesaFrame::freed(const W3D_Texture* texture) {
  make_current();
  auto it = state_->names.find(texture);
  // An unknown handle is ignored here, whereas draw throws on one.
  if (it == state_->names.end()) return;
  glDeleteTextures(1, &it->second);
  state_->names.erase(it);
  state_->textures.erase(texture);
}

void MesaFrame::load(const std::vector<uint32_t>& pixels) {
  make_current();
  // GL's rows run bottom to top.
  std::vector<uint8_t> rgba(pixels.size() * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // GL row 0 is the program's row 479. The vector must hold at least 640 * 480 words.
      const uint32_t p = pixels[static_cast<size_t>(kHeight - 1 - y) * kWidth + x];
      uint8_t* o = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
      o[0] = static_cast<uint8_t>(p >> 16);
      o[1] = static_cast<uint8_t>(p >> 8);
      o[2] = static_cast<uint8_t>(p);
      o[3] = 255;
    }
  // glDrawPixels is subject to texturing, blending and the scissor, which an earlier draw may have
  // left on; any of them would alter or clip the loaded frame.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  // Window coordinates bypass the projection, so the image starts at the bottom left corner
  // despite the flipped y axis.
  glWindowPos2i(0, 0);
  glDrawPixels(kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Back on for created, whose 16-bit texels depend on it.
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_TRUE);
  glFinish();
}

namespace {

GLenum blend_factor(uint32_t w3d) {
  switch (w3d) {
    case W3D_SRC_ALPHA: return GL_SRC_ALPHA;
    case W3D_ONE_MINUS_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    // An unmapped factor stops the comparison instead of drawing with a wrong blend.
    default: throw std::runtime_error("blend factor not mapped");
  }
}

}  // namespace

void MesaFrame::draw(const std::vector<RecordedStrip>& strips) {
  make_current();
  glEnable(GL_TEXTURE_2D);
  for (const RecordedStrip& s : strips) {
    auto name = state_->names.find(s.texture);
    if (name == state_->names.end()) throw std::runtime_error("strip with an unknown texture");
    const RecordedTexture& t = state_->textures[s.texture];
    const DrawStates& st = s.states;
    // Each strip sets or clears both states itself, so nothing carries over from the strip before.
    if (st.states & W3D_BLENDING) {
      glEnable(GL_BLEND);
      glBlendFunc(blend_factor(st.blend_src), blend_factor(st.blend_dst));
    } else {
      glDisable(GL_BLEND);
    }
    if (st.states & W3D_SCISSOR) {
      glEnable(GL_SCISSOR_TEST);
      // GL measures the scissor from the bottom edge: top 40 with height 100 gives 480 - 40 - 100
      // = 340.
      glScissor(static_cast<GLint>(st.scissor.left),
                kHeight - static_cast<GLint>(st.scissor.top) - static_cast<GLint>(st.scissor.height),
                static_cast<GLsizei>(st.scissor.width), static_cast<GLsizei>(st.scissor.height));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, name->second);
    glBegin(GL_TRIANGLE_STRIP);
    for (const W3D_Vertex& v : s.v) {
      glColor4f(v.color.r, v.color.g, v.color.b, v.color.a);
      // Recorded u and v are in texels and GL wants fractions of the texture: u = 64 in a texture
      // 256 wide becomes 0.25. Values past the size wrap through GL_REPEAT.
      glTexCoord2f(v.u / static_cast<float>(t.width), v.v / static_cast<float>(t.height));
      glVertex2f(v.x, v.y);
    }
    glEnd();
  }
  glFinish();
}

std::vector<uint32_t> MesaFrame::pixels() const {
  make_current();
  std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL converts to bytes here for both channel types, so float frames are rounded only at this
  // point and not after each blend.
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<uint32_t> out(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
      out[static_cast<size_t>(y) * kWidth + x] = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
  return out;
}

}  // namespace zorna::bench
