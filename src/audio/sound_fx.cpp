// Sound effects: raw samples, each played once in a short-lived process.
#include <memory>
#include <vector>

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
constexpr int64_t kMaxSoundBytes = int64_t{16} << 20;  // 35 minutes
constexpr int8_t kSoundPriority = 127;

// A sound process started and not yet seen to end. It sets ended as its
// very last action; only the main process makes and drops these records.
struct SoundProcess {
  Process* process = nullptr;
  std::atomic<int32_t> ended{0};
};
std::vector<std::unique_ptr<SoundProcess>> sound_processes;
// Handed to the process being started, as number is.
SoundProcess* starting = nullptr;

void forget_ended_sounds() {
  std::erase_if(sound_processes, [](const auto& s) { return s->ended.load() != 0; });
}

// Plays a request to its end, or until the process gets the break signal
// (Ctrl-C), which stops the sound at once.
void play_until_end_or_break(AHIRequest* r) {
  SendIO(r);
  const uint32_t port = 1u << r->mn_ReplyPort->mp_SigBit;
  while (!CheckIO(r)) {
    if (Wait(port | SIGBREAKF_CTRL_C) & SIGBREAKF_CTRL_C) {
      AbortIO(r);
      break;
    }
  }
  WaitIO(r);
}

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
  // A file too large to be a click is not read: it ends the start as a
  // missing one.
  const int64_t size = file_length(f);
  if (size > kMaxSoundBytes) {
    refuse_file(path, "larger than 16 MiB, not read");
    std::fclose(f);
    end_without_sounds();
  }
  sound_file_size[slot] = static_cast<int32_t>(size);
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
  forget_ended_sounds();
  auto record = std::make_unique<SoundProcess>();
  starting = record.get();
  sound_player = CreateNewProc("Ahi raw-sound-player Process", 1, play_sound_routine);
  starting = nullptr;
  record->process = sound_player;
  if (sound_player) sound_processes.push_back(std::move(record));
  Delay(10);
}

void play_sound_routine() {
  SoundProcess* self = starting;
  AhiConnection ahi;
  if (open_ahi(&ahi)) {
    const int32_t slot = number;
    fill_write(ahi.request, snd_buffer[slot], static_cast<uint32_t>(sound_file_size[slot]), kSoundFrequency,
               AHIST_M8S, nullptr, kSoundPriority);
    play_until_end_or_break(ahi.request);
  }
  close_ahi(&ahi);
  if (self) self->ended.store(1);
}

void stop_sounds() {
  for (const auto& s : sound_processes)
    if (s->ended.load() == 0) Signal(s->process, SIGBREAKF_CTRL_C);
  for (const auto& s : sound_processes) platform::wait_for_flag(s->ended);
  sound_processes.clear();
}

}  // namespace zorna
