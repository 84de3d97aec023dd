// The module player: a tune rendered and played in its own process.
#include "audio/audio.h"

namespace zorna {

uint8_t* modbuf = nullptr;
uint32_t type = 0;
PtModule* modptr = nullptr;
Process* player = nullptr;
std::atomic<int32_t> player_done{0};
int32_t priority = 0;

int16_t play_any_module(const char*) { return 1; }
void stop_any_module() {}
int16_t play_module(const char*) { return 1; }
void stop_module() {}
void play_module_routine() {}
bool tune_playing() { return false; }

}  // namespace zorna
