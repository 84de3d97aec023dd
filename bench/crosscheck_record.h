// What the program hands to the software renderer, recorded on the way:
// the link wraps the renderer's texture, state and drawing calls, keeps a
// copy of each and passes it on. Replays redraw the recorded strips with
// the states they were drawn with.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/w3d.h"

namespace zorna::bench {

// A texture as it was created: its image words stay the program's.
struct RecordedTexture {
  const void* image;
  uint32_t format, width, height;
};

// The renderer's states that decide a strip's pixels.
struct DrawStates {
  uint32_t states = 0;  // W3D_SetState bits set
  W3D_Scissor scissor{0, 0, 640, 480};
  uint32_t blend_src = W3D_SRC_ALPHA, blend_dst = W3D_ONE_MINUS_SRC_ALPHA;
};

struct RecordedStrip {
  W3D_Vertex v[4];
  W3D_Texture* texture;
  DrawStates states;
};

// Textures created and not yet freed, by handle.
const RecordedTexture* recorded_texture(const W3D_Texture* texture);
// Hooks of the renderer library, called by the wraps: on creation of a
// texture (the library's own handle, already made) and before its release.
struct TextureObserver {
  virtual ~TextureObserver() = default;
  virtual void created(const W3D_Texture* texture, const RecordedTexture& what) = 0;
  virtual void freed(const W3D_Texture* texture) = 0;
};
// Adds an observer (told at once of the textures that exist) or removes it.
void observe_textures(TextureObserver* observer);
void unobserve_textures(TextureObserver* observer);

// Strips drawn between start_recording and stop_recording.
void start_recording();
std::vector<RecordedStrip> stop_recording();

// Draws strips with the software renderer as they were drawn, states
// included; the context's states are the recorded ones afterwards.
void replay_software(W3D_Context* context, const std::vector<RecordedStrip>& strips);

}  // namespace zorna::bench
