// Audio: the module player process and the sound effects.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "platform/exec.h"
#include "platform/ptplay.h"

namespace zorna {

// What the file system tells of an open file.
struct FileInfoBlock {
  int32_t fib_Size = 0;  // length in bytes
};

// Module player.
extern std::FILE* fp_mod_filename;
extern FileInfoBlock fib;
extern uint8_t* modbuf;
extern uint32_t type;
extern PtModule* modptr;
extern Process* player;
extern std::atomic<int32_t> player_done;
extern int32_t priority;

int16_t play_any_module(const char* path);
void stop_any_module();
int16_t play_module(const char* path);
void stop_module();
void play_module_routine();
// Whether a tune was started and has not been stopped.
bool tune_playing();

// Sound effects.
extern uint8_t* snd_buffer[5];
extern int32_t sound_file_size[5];
extern int32_t number;
extern Process* sound_player;

void load_sound(const char* path, int32_t slot);
void play_sound(int32_t slot);
void play_sound_routine();
// Stops every sound still playing and returns once each sound process has
// ended: nothing reads the sound buffers afterwards.
void stop_sounds();

}  // namespace zorna
