// Article lists and music track choice.
#include "input/input.h"

namespace zorna {

int32_t articles_count_scene = 0;
int32_t articles_count_coding = 0;
int32_t current_opt_pict = 0;

}  // namespace zorna
