/*
 * Stands in for the Windows loader with a fixed table of modules, each backed by functions that
 * open its library and look up its exports. LoadLibraryA finds a record by name, opens its library
 * on first use and returns the record's address as the HMODULE, which GetProcAddress then uses for
 * lookups. Test hooks can hide modules from LoadLibraryA. The mutex guards the table's opening and
 * the hidden names.
 */
#include <strings.h>

#include <mutex>
#include <set>
#include <string>

#include <winapi/test.h>
#include <winapi/winapi_kernel.h>
#include <winapi/winapi_wininet.h>
#include <winapi/winapi_xaudio2.h>

#include "kernel/last_error.h"
#include "kernel/modules.h"
#include "vulkan/vulkan_loader.h"

namespace winapi {

struct ModuleRecord {
  const char* name;
  void* (*open)();  // the library behind the module, null when it cannot be had
  FARPROC (*lookup)(void* library, LPCSTR name);
  // Null until the first successful open, then kept for later loads.
  void* library = nullptr;
};

namespace {

// The audio engine is the layer's own: there is no library to open.
void* OpenAudioEngine() { return reinterpret_cast<void*>(&XAudio2Create); }

FARPROC AudioEngineExport(void*, LPCSTR name) {
  return std::string(name) == "XAudio2Create" ? reinterpret_cast<FARPROC>(&XAudio2Create) : nullptr;
}

// The network library's module carries only its message texts.
void* OpenWinInet() { return reinterpret_cast<void*>(&InternetOpenA); }
FARPROC NoExports(void*, LPCSTR) { return nullptr; }

std::mutex modulesMutex;
ModuleRecord modules[] = {
    {"vulkan-1.dll", OpenVulkanLoader, VulkanLoaderExport},
    {"XAudio2_9.dll", OpenAudioEngine, AudioEngineExport},
    {"wininet.dll", OpenWinInet, NoExports},
};

// Orders names without regard to case, so a hidden name matches however LoadLibraryA's caller
// spells it.
struct Caseless {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};
std::set<std::string, Caseless> hiddenModules;  // by the test hook

}  // namespace

HMODULE LoadLibraryA(LPCSTR name) {
  std::lock_guard lock(modulesMutex);
  for (ModuleRecord& module : modules) {
    // The null test must come first: strcasecmp and the set's lookup both need a string.
    if (!name || strcasecmp(name, module.name) != 0 || hiddenModules.count(name)) continue;
    // A failed open leaves library null, so the next load tries again.
    if (!module.library) module.library = module.open();
    if (module.library) return &module;
    break;
  }
  FailWith(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  // A module from LoadLibraryA already has its library open.
  FARPROC function = module && name ? module->lookup(module->library, name) : nullptr;
  if (!function) FailWith(ERROR_PROC_NOT_FOUND);
  return function;
}

// Nothing is unloaded: records are static, so the handle stays valid and a later load returns the
// same one.
BOOL FreeLibrary(HMODULE module) { return module ? TRUE : FailWith(ERROR_INVALID_PARAMETER); }

const char* ModuleName(HMODULE module) { return module ? module->name : nullptr; }

// Affects later loads only; a handle already given out keeps working.
void test::HideModule(const char* name) {
  std::lock_guard lock(modulesMutex);
  hiddenModules.insert(name);
}

void test::ShowAllModules() {
  std::lock_guard lock(modulesMutex);
  hiddenModules.clear();
}

}  // namespace winapi
