// Sound effects: raw samples, each played once in a short-lived process.
#include "audio/ahi_io.h"
#include "audio/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/runtime.h"
#include "platform/trace.h"
#include "state/run_settings.h"

namespace zorna {

uint8_t* snd_buffer[5] = {};
int32_t sound_file_size[5] = {};
int32_t number = 0;
Process* sound_player = nullptr;

namespace {

constexpr uint32_t kSoundFrequency = 8000;
constexpr int8_t kSoundPriority = 127;

[[noreturn]] void end_without_sounds() {
  std::puts("can't open sound file");
  if (Warp3DBase) CloseLibrary(Warp3DBase);
  Warp3DBase = nullptr;
  if (PtPlayBase) CloseLibrary(PtPlayBase);
  PtPlayBase = nullptr;
  platform::end_program(0);
}

}  // namespace

void load_sound(const char* path, int32_t slot) {
  std::FILE* f = open_file(path, "rb");
  if (!f) end_without_sounds();
  sound_file_size[slot] = file_length(f);
  snd_buffer[slot] = static_cast<uint8_t*>(mem_alloc(static_cast<size_t>(sound_file_size[slot])));
  // Without its buffer the slot plays nothing.
  size_t got = 0;
  if (snd_buffer[slot]) got = std::fread(snd_buffer[slot], 1, static_cast<size_t>(sound_file_size[slot]), f);
  sound_file_size[slot] = static_cast<int32_t>(got);
  std::fclose(f);
}

void play_sound(int32_t slot) {
  platform::trace_sound(slot);
  number = slot;
  sound_player = CreateNewProc("Ahi raw-sound-player Process", 1, play_sound_routine);
  Delay(10);
}

void play_sound_routine() {
  AhiConnection ahi;
  if (open_ahi(&ahi)) {
    const int32_t slot = number;
    fill_write(ahi.request, snd_buffer[slot], static_cast<uint32_t>(sound_file_size[slot]), kSoundFrequency,
               AHIST_M8S, nullptr, kSoundPriority);
    DoIO(ahi.request);
  }
  close_ahi(&ahi);
}

}  // namespace zorna
