// The allocator interface the island and the contact solver take: the world's stack allocator on
// the main thread, its temporary allocator on the workers.
#pragma once

#include "box2d/b2_settings.h"

class b2Allocator {
 public:
  virtual ~b2Allocator() = default;
  virtual void* Allocate(int32 size) = 0;
  virtual void Free(void* p) = 0;
};
