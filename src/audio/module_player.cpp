// The module player: a tune rendered and played in its own process, two
// buffers in flight so that the device always has one queued behind the
// one it plays.
#include <algorithm>
#include <new>

#include "audio/ahi_io.h"
#include "audio/audio.h"
#include "platform/ahi.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/trace.h"
#include "state/run_settings.h"

namespace zorna {

std::FILE* fp_mod_filename = nullptr;
FileInfoBlock fib;
uint8_t* modbuf = nullptr;
uint32_t type = 0;
PtModule* modptr = nullptr;
Process* player = nullptr;
std::atomic<int32_t> player_done{0};
int32_t priority = 0;

namespace {

constexpr uint32_t kTestBytes = 1200;
constexpr int64_t kMaxModuleBytes = int64_t{64} << 20;
bool g_tune = false;  // a tune is held: started and not yet stopped

int16_t start_failed() {
  mem_free(modbuf);
  modbuf = nullptr;
  std::puts("some think going wrong whyle trying to crate mod_player process!");
  return 0;
}

void render_block(uint8_t* buffer) {
  PtRender(modptr, buffer, buffer + offset_byte, num_of_blocks, size_of_block, 1, bit_depth, num_channels);
}

void send_block(AHIRequest* request, uint8_t* buffer, AHIRequest* link) {
  fill_write(request, buffer, static_cast<uint32_t>(size_of_block * num_of_blocks), static_cast<uint32_t>(freq),
             static_cast<uint32_t>(ahi_type), link, static_cast<int8_t>(priority));
  SendIO(request);
}

// The second request: a copy of the first, made after the device is open.
AHIRequest* copy_request(const AHIRequest* first) {
  void* memory = mem_alloc(sizeof(AHIRequest));
  return memory ? new (memory) AHIRequest(*first) : nullptr;
}

void free_request(AHIRequest* request) {
  if (!request) return;
  request->~AHIRequest();
  mem_free(request);
}

// Plays until the break signal; both requests are done when it returns.
void play_blocks(AhiConnection* ahi, AHIRequest* second, uint8_t* buf1, uint8_t* buf2) {
  AHIRequest* first = ahi->request;
  render_block(buf1);
  render_block(buf2);
  send_block(first, buf1, nullptr);
  send_block(second, buf2, first);
  const uint32_t port_signal = 1u << ahi->port->mp_SigBit;
  for (;;) {
    if (Wait(port_signal | SIGBREAKF_CTRL_C) & SIGBREAKF_CTRL_C) break;
    WaitIO(first);
    render_block(buf1);
    send_block(first, buf1, second);
    WaitIO(second);
    render_block(buf2);
    send_block(second, buf2, first);
  }
  AbortIO(first);
  AbortIO(second);
  WaitIO(first);
  WaitIO(second);
}

}  // namespace

int16_t play_any_module(const char* path) { return music_on() ? play_module(path) : 1; }

void stop_any_module() {
  if (music_on()) stop_module();
}

int16_t play_module(const char* path) {
  fp_mod_filename = open_file(path, "rb");
  if (!fp_mod_filename) {
    std::puts("can't open module");
    return start_failed();
  }
  // A file larger than any module is not read: it fails as one that finds
  // no memory.
  const int64_t size = file_length(fp_mod_filename);
  const bool fits = size <= kMaxModuleBytes;
  if (!fits) refuse_file(path, "larger than 64 MiB, not read");
  fib.fib_Size = fits ? static_cast<int32_t>(size) : 0;
  modbuf = fits ? static_cast<uint8_t*>(mem_alloc(static_cast<size_t>(fib.fib_Size))) : nullptr;
  if (!modbuf) {
    std::puts("can't malloc for module");
    std::fclose(fp_mod_filename);
    fp_mod_filename = nullptr;
    return start_failed();
  }
  const auto length = static_cast<uint32_t>(std::fread(modbuf, 1, static_cast<size_t>(fib.fib_Size), fp_mod_filename));
  std::fclose(fp_mod_filename);
  fp_mod_filename = nullptr;
  // The test looks at no more than the file holds.
  type = PtTest(path, modbuf, std::min(length, kTestBytes));
  if (type == 0) {
    std::puts("this module suck!");
    return start_failed();
  }
  modptr = PtInit(modbuf, length, freq, type);
  if (!modptr) return start_failed();
  player = CreateNewProc("Player Process", 1, play_module_routine);
  if (!player) {
    PtCleanup(modptr);
    modptr = nullptr;
    return start_failed();
  }
  g_tune = true;
  platform::trace_music_start(path);
  return 1;
}

void stop_module() {
  if (!g_tune) return;  // nothing started, or already stopped
  if (player_done.load() == 0) Signal(player, SIGBREAKF_CTRL_C);
  platform::wait_for_flag(player_done);
  PtCleanup(modptr);
  modptr = nullptr;
  mem_free(modbuf);
  modbuf = nullptr;
  player = nullptr;
  player_done.store(0);
  g_tune = false;
  platform::trace_music_stop();
}

void play_module_routine() {
  AhiConnection ahi;
  AHIRequest* second = nullptr;
  uint8_t* buf1 = nullptr;
  uint8_t* buf2 = nullptr;
  const auto bytes = static_cast<size_t>(size_of_block) * static_cast<size_t>(num_of_blocks);
  if (open_ahi(&ahi)) {
    second = copy_request(ahi.request);
    if (!second) {
      std::puts("can't do AllocMem for AHIiocopu");
    } else if (!(buf1 = static_cast<uint8_t*>(mem_alloc(bytes)))) {
      std::puts("sorry, can't malloc for ahi_buf1");
    } else if (!(buf2 = static_cast<uint8_t*>(mem_alloc(bytes)))) {
      std::puts("sorry, can't malloc for ahi_buf2");
    } else {
      play_blocks(&ahi, second, buf1, buf2);
    }
  }
  free_request(second);
  close_ahi(&ahi);
  mem_free(buf1);
  mem_free(buf2);
  player_done.store(1);
}

bool tune_playing() { return g_tune; }

}  // namespace zorna
