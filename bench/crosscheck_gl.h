// Mesa's software OpenGL (OSMesa) drawing the recorded strips into a
// 640 x 480 frame, with the same textures and states, in a colour buffer of
// 8 bits or of floats per channel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "crosscheck_record.h"

namespace zorna::bench {

class MesaFrame : public TextureObserver {
 public:
  enum class Channels { bytes, floats };
  explicit MesaFrame(Channels channels);
  ~MesaFrame() override;
  MesaFrame(const MesaFrame&) = delete;
  MesaFrame& operator=(const MesaFrame&) = delete;

  // The renderer's name, as GL gives it.
  std::string renderer() const;
  // Sets the whole frame to pixels (0x00RRGGBB, rows top to bottom).
  void load(const std::vector<uint32_t>& pixels);
  // Draws the strips and waits until they are finished.
  void draw(const std::vector<RecordedStrip>& strips);
  // The frame as 0x00RRGGBB, rows top to bottom.
  std::vector<uint32_t> pixels() const;

  void created(const W3D_Texture* texture, const RecordedTexture& what) override;
  void freed(const W3D_Texture* texture) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
  void make_current() const;
};

}  // namespace zorna::bench
