// The module renderer over libopenmpt.
#include "platform/ptplay.h"

namespace zorna {

uint32_t PtTest(const char*, const uint8_t*, uint32_t) { return 0; }
PtModule* PtInit(const uint8_t*, uint32_t, int32_t, uint32_t) { return nullptr; }
void PtRender(PtModule*, void*, void*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void PtCleanup(PtModule*) {}

}  // namespace zorna
