// Engine start-up steps shared by the start-up variants, and their platform side.
#pragma once

#include <cstdint>

namespace zyr {

// Platform services, random seeds, the frame clock's start, then error mode 1.
void InitTimerAndRandom();
// The engine-wide objects; those that need a renderer are left out without one.
void InitCommon();

void PlatformInitNonGraphics();
// Makes, sets up and installs the renderer for the render mode; a null window keeps the
// current main window. Every failure is reported and leaves no renderer.
void PlatformInitGraphics(void* window, int renderMode);
// The renderer of a host program's own context (kind 0, OpenGL 2): initialised and set up without
// a window, for a drawable of width x height. Forgets the main window. Every failure is
// reported and leaves no renderer.
void PlatformInitExternal(void* ignored, uint32_t width, uint32_t height, int kind);
// Releases what the platform services hold; clean-up calls it before the renderer goes.
void PlatformCleanUp();

// The main window that the platform layer uses (window commands, surface set-up); null when
// the engine runs without one.
void PlatformSetWindowHandle(void* window);
void PlatformClearWindowHandle();
void* PlatformGetWindowHandle();

}  // namespace zyr
