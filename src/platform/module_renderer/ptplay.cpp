// The module renderer over libopenmpt.
#include "platform/ptplay.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/base/samples.h"

namespace zorna {

struct PtModule {
  openmpt_module* mod = nullptr;
  int32_t freq = 0;
  // One chunk of float frames between libopenmpt and the caller's layout,
  // so that rendering never allocates.
  static constexpr int kChunk = 512;
  float scratch[2 * kChunk];
};

namespace {

constexpr uint32_t kTypeProTracker = 1;  // 4-channel M.K. family
constexpr uint32_t kTypeOther = 2;       // any other format libopenmpt plays

bool protracker_tag(const uint8_t* data, uint32_t bytes) {
  if (bytes < 1084) return false;
  static const char* const tags[] = {"M.K.", "M!K!", "FLT4", "4CHN"};
  for (const char* tag : tags)
    if (std::memcmp(data + 1080, tag, 4) == 0) return true;
  return false;
}

void store_sample(uint8_t* at, float v, int32_t bits) {
  if (bits == 8) {
    *at = static_cast<uint8_t>(platform::to_s8(v));
  } else {
    const int16_t sample = platform::to_s16(v);
    std::memcpy(at, &sample, sizeof sample);
  }
}

}  // namespace

uint32_t PtTest(const char*, const uint8_t* data, uint32_t bytes) {
  if (!data) return 0;
  // Only what may be examined is shown to the prober; a header that needs
  // more than that is not recognised.
  int r = openmpt_probe_file_header_without_filesize(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, data, bytes,
                                                     openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
                                                     nullptr, nullptr, nullptr);
  if (r != OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS) return 0;
  return protracker_tag(data, bytes) ? kTypeProTracker : kTypeOther;
}

PtModule* PtInit(const uint8_t* data, uint32_t length, int32_t freq, uint32_t type) {
  if (!data || type == 0 || freq <= 0) return nullptr;
  openmpt_module* mod = openmpt_module_create_from_memory2(data, length, openmpt_log_func_silent, nullptr,
                                                           openmpt_error_func_ignore, nullptr, nullptr, nullptr,
                                                           nullptr);
  if (!mod) return nullptr;
  openmpt_module_set_repeat_count(mod, -1);
  // Cubic interpolation of the tune's samples: close to the 8-tap default
  // in sound, at about half its cost.
  openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 4);
  auto* m = new (std::nothrow) PtModule();
  if (!m) {
    openmpt_module_destroy(mod);
    return nullptr;
  }
  m->mod = mod;
  m->freq = freq;
  return m;
}

void PtRender(PtModule* module, void* channel1, void* channel2, int32_t stride, int32_t frames, int32_t,
              int32_t bits, int32_t channels) {
  auto* out1 = static_cast<uint8_t*>(channel1);
  auto* out2 = static_cast<uint8_t*>(channel2);
  const bool stereo = channels == 2;
  const int width = stereo ? 2 : 1;
  float silence[2 * PtModule::kChunk] = {};
  float* chunk = module ? module->scratch : silence;
  for (int32_t done = 0; done < frames;) {
    const int32_t n = std::min<int32_t>(frames - done, PtModule::kChunk);
    size_t got = 0;
    if (module) {
      got = stereo ? openmpt_module_read_interleaved_float_stereo(module->mod, module->freq, n, chunk)
                   : openmpt_module_read_float_mono(module->mod, module->freq, n, chunk);
    }
    std::fill(chunk + got * width, chunk + n * width, 0.0f);  // past an end or an error: silence
    for (int32_t k = 0; k < n; ++k) {
      const size_t at = static_cast<size_t>(done + k) * stride;
      store_sample(out1 + at, chunk[k * width], bits);
      if (stereo) store_sample(out2 + at, chunk[k * width + 1], bits);
    }
    done += n;
  }
}

void PtCleanup(PtModule* module) {
  if (!module) return;
  openmpt_module_destroy(module->mod);
  delete module;
}

}  // namespace zorna
