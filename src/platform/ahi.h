// The audio device ("ahi.device", unit 0): plays write requests of sample
// data, mixes every playing request to one output, and starts a request
// linked to a playing one exactly when that one ends.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/exec.h"

namespace zorna {

// Sample types.
constexpr uint32_t AHIST_M8S = 0;   // mono, 8-bit signed
constexpr uint32_t AHIST_M16S = 1;  // mono, 16-bit signed
constexpr uint32_t AHIST_S8S = 2;   // stereo, 8-bit signed
constexpr uint32_t AHIST_S16S = 3;  // stereo, 16-bit signed

// Errors of a request besides those of exec.
constexpr int8_t IOERR_NOCMD = -3;      // not a command the device knows
constexpr int8_t IOERR_BADLENGTH = -4;  // length without data
constexpr int8_t AHIE_BADSAMPLETYPE = 3;
constexpr int8_t AHIE_UNKNOWN = 5;  // a frequency the device cannot play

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

namespace zorna::platform {

// Waits until another process sets flag to nonzero. Headless, whenever
// every process waits and the flag is still clear, one tick of time passes
// (the audio device plays on and completes requests); on the desktop the
// caller sleeps a little between looks.
void wait_for_flag(const std::atomic<int32_t>& flag);

}  // namespace zorna::platform
