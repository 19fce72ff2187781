// Spine skeleton files on arbitrary bytes: each loads (or reports and stops), then plays. Regions
// are not cut (no atlas): the image layer's atlas reading has a fuzzer of its own.
#include "fuzz_engine.h"
#include "skeleton2d_fuzz_play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyrfuzz::Engine();
  zyrfuzz::WriteInput("skeleton.json", data, size);
  zyr::Skeleton2D skeleton;
  skeleton.LoadFromSpine("skeleton.json", 1.5f, nullptr, 1);
  PlayEverySkeleton2DAnimation(skeleton);
  return 0;
}
