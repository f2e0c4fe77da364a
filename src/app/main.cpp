#include "engine/core/Runtime.h"

int main(int argc, char** argv) {
  dm::Runtime runtime;
  runtime.RunFrames(120);
  return 0;
}
