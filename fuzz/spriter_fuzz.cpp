// Spriter skeleton files on arbitrary bytes: each loads (or reports and stops), then plays. The
// images it names are missing, so each gets the placeholder image.
#include "fuzz_engine.h"
#include "skeleton2d_fuzz_play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  zyrfuzz::WriteInput("skeleton.json", data, size);
  zyr::Skeleton2D skeleton;
  skeleton.LoadFromSpriter("skeleton.json", 0.5f);
  PlayEverySkeleton2DAnimation(skeleton);
  return 0;
}
