/*
 * Picks a renderer by mode, creates it through a replaceable factory and holds it in one global
 * pointer that GetRenderer hands out. Every choice goes through InstallAndInit, which leaves the
 * pointer set on success and null on failure. Factories must therefore be swapped before choosing,
 * as a later swap leaves the installed renderer alone.
 */
#include "rendererselect.h"

#include "core/apperrors.h"
#include "opengl2/opengl2renderer.h"
#include "vulkan/zyrvulkan.h"
#include "zyr.h"

namespace zyr {

namespace {

Renderer* g_renderer = nullptr;
RendererFactories g_factories{.vulkan = MakeVulkanRenderer, .openGL2 = MakeOpenGL2Renderer};

// Init runs on the installed object, so that code reading the renderer during Init sees it.
bool InstallAndInit(RendererFactory make) {
  g_renderer = make ? make() : nullptr;
  if (g_renderer && g_renderer->Init() == 0) return true;
  // Reached for a missing maker, a null result and a failed Init alike; clearing the pointer lets
  // the next candidate start from none.
  DeleteRenderer();
  return false;
}

bool ChooseVulkanOrOpenGL2() {
  // A machine without Vulkan is normal here: its failure is reported but never thrown.
  const int errorMode = GetErrorMode();
  SetErrorMode(1);
  if (InstallAndInit(g_factories.vulkan)) {
    ReportMessage("Info", __FILE__, __LINE__, "Using Vulkan");
    SetErrorMode(errorMode);
    return true;
  }
  // Restored before the fall-back, so OpenGL 2 problems are handled under the caller's own error
  // mode.
  SetErrorMode(errorMode);
  if (InstallAndInit(g_factories.openGL2)) {
    ReportMessage("Info", __FILE__, __LINE__, "Using OpenGL2");
    return true;
  }
  ReportMessage("Error", __FILE__, __LINE__, "No supported renderer found");
  return false;
}

bool ChooseOnly(RendererFactory make, const char* failure) {
  if (InstallAndInit(make)) return true;
  // The failed renderer is already deleted here, so none stays installed even if Error does not
  // return.
  Error(failure);
  return false;
}

}  // namespace

Renderer* GetRenderer() { return g_renderer; }

RendererFactories SetRendererFactories(const RendererFactories& factories) {
  const RendererFactories previous = g_factories;
  g_factories = factories;
  return previous;
}

int ChooseRenderer(int mode) {
  g_renderer = nullptr;
  switch (mode) {
    case 0: return ChooseVulkanOrOpenGL2();
    case 1: return ChooseOnly(g_factories.vulkan, "Failed to initialise Vulkan");
    case 2: return ChooseOnly(g_factories.openGL2, "Failed to initialise OpenGL2");
    default: Error("Unknown render mode parameter"); return 0;
  }
}

int InstallOpenGL2Renderer() { return InstallAndInit(g_factories.openGL2); }

void DeleteRenderer() {
  delete g_renderer;
  g_renderer = nullptr;
}

int PlatformIsRenderModeActive(int mode) {
  // Zero means a match, so having no renderer answers 1 for every mode, even an unknown one.
  if (!g_renderer) return 1;
  switch (mode) {
    case 0:
    case 1: return g_renderer->GetIdentifier() == kRendererVulkan ? 0 : 1;
    case 2: return g_renderer->GetIdentifier() == kRendererOpenGL2 ? 0 : 1;
    default: Error("Unknown render mode parameter"); return 1;
  }
}

}  // namespace zyr
