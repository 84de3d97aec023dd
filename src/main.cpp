// zorna: the reader of the disk magazine "The Zorna #1".
#include "app/app.h"
#include "platform/runtime.h"

int main(int argc, char** argv) {
  int status = zorna::platform::start(argc, argv);
  if (status >= 0) return status;
  zorna::zorna_main();
  zorna::platform::end_program(0);
}
