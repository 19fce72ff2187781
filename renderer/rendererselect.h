// Making and installing the one renderer. The makers of the concrete renderers are installed
// as factories, so that tests can put their own in place.
#pragma once

#include "renderer.h"

namespace zyr {

// Returns a new renderer, or null when it cannot be made. The Vulkan maker also hands the
// renderer the extra extension names that the extension commands collected.
using RendererFactory = Renderer* (*)();

struct RendererFactories {
  RendererFactory vulkan = nullptr;
  RendererFactory openGL2 = nullptr;
};

// Installs the makers and returns the previous pair. A missing maker counts as a renderer that
// fails to initialise.
RendererFactories SetRendererFactories(const RendererFactories& factories);

// Makes, installs and initialises the renderer that the render mode asks for: 0 Vulkan with
// OpenGL 2 as fall-back, 1 Vulkan only, 2 OpenGL 2 only. 1 when a renderer is installed, else 0
// with none installed and the failure reported.
int ChooseRenderer(int mode);

// Deletes the installed renderer, if any, and clears the pointer. Once the renderer was set up
// its CleanUp must have run.
void DeleteRenderer();

// Frees the names that the Vulkan extension commands collected; the engine's clean-up calls it
// once the renderer is deleted.
void FreeVulkanExtensionRequests();

// 0 when the active renderer is the one the mode asks for (0 and 1: Vulkan, 2: OpenGL 2), else 1.
int PlatformIsRenderModeActive(int mode);

}  // namespace zyr
