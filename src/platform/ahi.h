// The audio device ("ahi.device", unit 0): plays write requests of sample
// data, mixes every playing request to one output, and starts a request
// linked to a playing one exactly when that one ends.
#pragma once

#include <cstdint>

#include "platform/exec.h"

namespace zorna {

// Sample types.
constexpr uint32_t AHIST_M8S = 0;   // mono, 8-bit signed
constexpr uint32_t AHIST_M16S = 1;  // mono, 16-bit signed
constexpr uint32_t AHIST_S16S = 3;  // stereo, 16-bit signed

struct AHIRequest : IOStdReq {
  uint16_t ahir_Version = 0;
  uint32_t ahir_Type = 0;
  uint32_t ahir_Frequency = 0;
  int32_t ahir_Volume = 0x10000;   // 16.16 fixed point
  int32_t ahir_Position = 0x8000;  // 16.16: 0 left, 0x8000 centre, 0x10000 right
  AHIRequest* ahir_Link = nullptr;
  int8_t ln_Pri = 0;
};

}  // namespace zorna
