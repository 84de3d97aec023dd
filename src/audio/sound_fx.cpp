// Sound effects: raw samples, each played once in a short-lived process.
#include "audio/audio.h"

namespace zorna {

uint8_t* snd_buffer[5] = {};
int32_t sound_file_size[5] = {};
int32_t number = 0;
Process* sound_player = nullptr;

void load_sound(const char*, int32_t) {}
void play_sound(int32_t) {}
void play_sound_routine() {}

}  // namespace zorna
