// What the player and the sound processes share: each one's own
// connection to the audio device and the write requests they fill.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/ahi.h"

namespace zorna {

struct AhiConnection {
  MsgPort* port = nullptr;
  AHIRequest* request = nullptr;
  bool open = false;
};

// Creates the port and the request (version 4) and opens "ahi.device",
// unit 0. When any of them fails prints "Unable to open ahi.device/0
// version 4" and returns false; what was made is still to be closed.
bool open_ahi(AhiConnection* c);
// Closes the device if it was opened; deletes the request and the port.
void close_ahi(AhiConnection* c);

// A write of length bytes of data, full volume, centre, to start when link
// (if any) ends.
void fill_write(AHIRequest* r, void* data, uint32_t length, uint32_t frequency, uint32_t sample_type,
                AHIRequest* link, int8_t pri);

}  // namespace zorna
