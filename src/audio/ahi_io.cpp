/*
 * Wraps the device connection and the filling of write requests; a request is only filled here,
 * and the caller sends it.
 */
#include "audio/ahi_io.h"

namespace zorna {

bool open_ahi(AhiConnection* c) {
  c->port = CreateMsgPort();
  if (c->port) c->request = CreateIORequest<AHIRequest>(c->port);
  // A failed port leaves request null, so the later steps are skipped.
  if (c->request) {
    c->request->ahir_Version = 4;
    c->open = OpenDevice("ahi.device", 0, c->request, 0) == 0;
  }
  if (!c->open) std::printf("Unable to open %s/0 version 4\n", "ahi.device");
  return c->open;
}

// CloseDevice needs the request, and the request refers to the port, hence this order.
void close_ahi(AhiConnection* c) {
  if (c->open) CloseDevice(c->request);
  c->open = false;
  DeleteIORequest(c->request);
  c->request = nullptr;
  DeleteMsgPort(c->port);
  c->port = nullptr;
}

void fill_write(AHIRequest* r, void* data, uint32_t length, uint32_t frequency, uint32_t sample_type,
                AHIRequest* link, int8_t pri) {
  r->io_Command = CMD_WRITE;
  r->io_Data = data;
  r->io_Length = length;
  r->io_Offset = 0;
  r->ahir_Frequency = frequency;
  r->ahir_Type = sample_type;
  r->ahir_Volume = 0x10000;
  r->ahir_Position = 0x8000;
  r->ahir_Link = link;
  r->ln_Pri = pri;
}

}  // namespace zorna
