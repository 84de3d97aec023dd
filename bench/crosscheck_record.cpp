/*
 * Stands between the program and the renderer library: each wrapped call updates a mirror of the
 * textures and render states, then goes on to the library. While recording is on, each four-vertex
 * strip is stored with its texture handle and a snapshot of the mirrored states, so it can be
 * redrawn later without the calls that led up to it. Texture observers are told of creations and
 * releases as they happen, which keeps other renderers' copies in step.
 */
#include "crosscheck_record.h"

#include <algorithm>
#include <map>

// The renderer's entry points under their link names: the bench is linked
// with --wrap for each, so the program's calls arrive at the __wrap_ function
// and the library's own code stays reachable as __real_.
#define W3D_LINK_NAME(wrapper, symbol) __asm__(#wrapper "_" symbol)
// Mangled C++ names, which encode the parameter types (Pi is int32_t*, j is uint32_t). If a
// signature changes, its string here and the matching --wrap option must change too, or the calls
// are no longer intercepted.
#define ALLOC_TEX "_ZN5zorna15W3D_AllocTexObjEPNS_11W3D_ContextEPiPKvjjj"
#define FREE_TEX "_ZN5zorna14W3D_FreeTexObjEPNS_11W3D_ContextEPNS_11W3D_TextureE"
#define SET_STATE "_ZN5zorna12W3D_SetStateEPNS_11W3D_ContextEjj"
#define SET_SCISSOR "_ZN5zorna14W3D_SetScissorEPNS_11W3D_ContextEPKNS_11W3D_ScissorE"
#define SET_BLEND "_ZN5zorna16W3D_SetBlendModeEPNS_11W3D_ContextEjj"
#define DRAW_STRIP "_ZN5zorna16W3D_DrawTriStripEPNS_11W3D_ContextEPNS_13W3D_TrianglesE"

namespace zorna {

// Declared only: the linker resolves the __real_ names to the library's functions.
W3D_Texture* real_alloc_tex(W3D_Context*, int32_t*, const void*, uint32_t, uint32_t, uint32_t)
    W3D_LINK_NAME(__real, ALLOC_TEX);
void real_free_tex(W3D_Context*, W3D_Texture*) W3D_LINK_NAME(__real, FREE_TEX);
uint32_t real_set_state(W3D_Context*, uint32_t, uint32_t) W3D_LINK_NAME(__real, SET_STATE);
uint32_t real_set_scissor(W3D_Context*, const W3D_Scissor*) W3D_LINK_NAME(__real, SET_SCISSOR);
uint32_t real_set_blend(W3D_Context*, uint32_t, uint32_t) W3D_LINK_NAME(__real, SET_BLEND);
uint32_t real_draw_strip(W3D_Context*, W3D_Triangles*) W3D_LINK_NAME(__real, DRAW_STRIP);

W3D_Texture* wrap_alloc_tex(W3D_Context*, int32_t*, const void*, uint32_t, uint32_t, uint32_t)
    W3D_LINK_NAME(__wrap, ALLOC_TEX);
void wrap_free_tex(W3D_Context*, W3D_Texture*) W3D_LINK_NAME(__wrap, FREE_TEX);
uint32_t wrap_set_state(W3D_Context*, uint32_t, uint32_t) W3D_LINK_NAME(__wrap, SET_STATE);
uint32_t wrap_set_scissor(W3D_Context*, const W3D_Scissor*) W3D_LINK_NAME(__wrap, SET_SCISSOR);
uint32_t wrap_set_blend(W3D_Context*, uint32_t, uint32_t) W3D_LINK_NAME(__wrap, SET_BLEND);
uint32_t wrap_draw_strip(W3D_Context*, W3D_Triangles*) W3D_LINK_NAME(__wrap, DRAW_STRIP);

namespace {

// The program has one context; its states are mirrored here.
bench::DrawStates g_states;
// The image pointers in the entries are borrowed from the program.
std::map<const W3D_Texture*, bench::RecordedTexture> g_textures;
// Not owned: an observer must be removed before it is destroyed.
std::vector<bench::TextureObserver*> g_observers;
bool g_recording = false;
std::vector<bench::RecordedStrip> g_strips;

}  // namespace

W3D_Texture* wrap_alloc_tex(W3D_Context* c, int32_t* error, const void* image, uint32_t format, uint32_t width,
                            uint32_t height) {
  W3D_Texture* t = real_alloc_tex(c, error, image, format, width, height);
  // A failed allocation is neither entered nor announced.
  if (t) {
    g_textures[t] = {image, format, width, height};
    for (auto* o : g_observers) o->created(t, g_textures[t]);
  }
  return t;
}

void wrap_free_tex(W3D_Context* c, W3D_Texture* t) {
  // Observers hear first, while the handle is still valid and recorded_texture still finds it.
  for (auto* o : g_observers) o->freed(t);
  g_textures.erase(t);
  real_free_tex(c, t);
}

uint32_t wrap_set_state(W3D_Context* c, uint32_t state, uint32_t action) {
  // Any action other than W3D_ENABLE clears the bit. For example, states 0b01 with bit 0b10
  // enabled gives 0b11, and disabling 0b01 then leaves 0b10.
  if (c) g_states.states = action == W3D_ENABLE ? g_states.states | state : g_states.states & ~state;
  return real_set_state(c, state, action);
}

uint32_t wrap_set_scissor(W3D_Context* c, const W3D_Scissor* r) {
  if (c && r) g_states.scissor = *r;
  return real_set_scissor(c, r);
}

uint32_t wrap_set_blend(W3D_Context* c, uint32_t src, uint32_t dst) {
  if (c) {
    g_states.blend_src = src;
    g_states.blend_dst = dst;
  }
  return real_set_blend(c, src, dst);
}

uint32_t wrap_draw_strip(W3D_Context* c, W3D_Triangles* strip) {
  // RecordedStrip has room for exactly four vertices; strips of another length are drawn but not
  // recorded.
  if (g_recording && strip && strip->vertexcount == 4 && strip->v) {
    bench::RecordedStrip r{};
    // Copied by value, since the caller may reuse its vertex array after the draw.
    for (int n = 0; n < 4; ++n) r.v[n] = strip->v[n];
    r.texture = strip->tex;
    r.states = g_states;
    g_strips.push_back(r);
  }
  return real_draw_strip(c, strip);
}

namespace bench {

const RecordedTexture* recorded_texture(const W3D_Texture* texture) {
  auto it = g_textures.find(texture);
  // The pointer stays good until that texture is freed; adding or erasing other map entries does
  // not move it.
  return it == g_textures.end() ? nullptr : &it->second;
}

void observe_textures(TextureObserver* observer) {
  g_observers.push_back(observer);
  // A late observer thus learns of textures made before it was added, which recorded strips may
  // refer to.
  for (const auto& [t, what] : g_textures) observer->created(t, what);
}

void unobserve_textures(TextureObserver* observer) {
  g_observers.erase(std::remove(g_observers.begin(), g_observers.end(), observer), g_observers.end());
}

void start_recording() {
  // Also puts the vector back into a known state after stop_recording has moved from it.
  g_strips.clear();
  g_recording = true;
}

std::vector<RecordedStrip> stop_recording() {
  g_recording = false;
  return std::move(g_strips);
}

// States go through the wraps so that the mirror keeps matching the context, but drawing calls the
// library directly, so a replay is never recorded itself. The strips' textures must not have been
// freed.
void replay_software(W3D_Context* context, const std::vector<RecordedStrip>& strips) {
  for (const RecordedStrip& s : strips) {
    // Only these two bits are replayed; other state bits stay as the context has them.
    for (uint32_t bit : {W3D_BLENDING, W3D_SCISSOR})
      wrap_set_state(context, bit, (s.states.states & bit) ? W3D_ENABLE : W3D_DISABLE);
    wrap_set_scissor(context, &s.states.scissor);
    wrap_set_blend(context, s.states.blend_src, s.states.blend_dst);
    // W3D_Triangles is given writable vertices, so it gets a local copy and the recorded strip
    // stays unchanged for further replays.
    W3D_Vertex v[4] = {s.v[0], s.v[1], s.v[2], s.v[3]};
    W3D_Triangles t{4, v, s.texture};
    real_draw_strip(context, &t);
  }
}

}  // namespace bench
}  // namespace zorna
