// The engine's build settings of Box2D: 12 polygon vertices, one world unit per metre, user data
// as plain pointers, memory and logging through the C runtime.
#pragma once

#include <stdarg.h>
#include <stdint.h>

#include "box2d/b2_api.h"
#include "box2d/b2_types.h"

#define b2_lengthUnitsPerMeter 1.0f
#define b2_maxPolygonVertices 12

struct B2_API b2BodyUserData {
  uintptr_t pointer = 0;
};

struct B2_API b2FixtureUserData {
  uintptr_t pointer = 0;
};

struct B2_API b2JointUserData {
  uintptr_t pointer = 0;
};

B2_API void* b2Alloc_Default(int32 size);
B2_API void b2Free_Default(void* mem);
B2_API void b2Log_Default(const char* string, va_list args);

inline void* b2Alloc(int32 size) { return b2Alloc_Default(size); }
inline void b2Free(void* mem) { b2Free_Default(mem); }
inline void b2Log(const char* string, ...) {
  va_list args;
  va_start(args, string);
  b2Log_Default(string, args);
  va_end(args);
}
