// The browser's sound output (audio.cpp).
#pragma once

#include "platform/windows/backend.h"

namespace zorna::platform {

void start_web_audio(RenderFrames render);
void stop_web_audio();

}  // namespace zorna::platform
