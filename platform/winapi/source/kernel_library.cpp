// LoadLibrary over the layer's pseudo-modules: a module is a name and a table of exports.
#include <strings.h>

#include <mutex>
#include <set>
#include <string>

#include <winapi/test.h>
#include <winapi/winapi_kernel.h>
#include <winapi/winapi_xaudio2.h>

#include "last_error.h"

namespace winapi {

struct ModuleExport {
  const char* name;
  FARPROC function;
};

struct ModuleRecord {
  const char* name;
  const ModuleExport* exports;
  int exportCount;
};

namespace {

const ModuleExport xaudio2Exports[] = {
    {"XAudio2Create", reinterpret_cast<FARPROC>(&XAudio2Create)},
};

// A module handle is a pointer into this array, so entries must stay in place. The count is
// written by hand and must match the export table.
ModuleRecord modules[] = {
    {"XAudio2_9.dll", xaudio2Exports, 1},
};

std::mutex removedMutex;
std::set<std::string> removed;  // lower-case names taken away by the test hook

// Changes ASCII letters only, whatever the locale, so RemoveModule and IsRemoved agree on a name.
std::string Lower(const char* name) {
  std::string lower(name);
  for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower;
}

bool IsRemoved(const char* name) {
  std::lock_guard lock(removedMutex);
  return removed.count(Lower(name)) != 0;
}

}  // namespace

// Module names match in any case. Removal is checked only here, so a handle loaded earlier keeps
// working.
HMODULE LoadLibraryA(LPCSTR name) {
  if (name) {
    for (ModuleRecord& module : modules)
      if (strcasecmp(module.name, name) == 0 && !IsRemoved(name)) return &module;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

// Export names are compared with case, unlike module names: "xaudio2create" is not found.
FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (module && name) {
    for (int i = 0; i < module->exportCount; ++i)
      if (std::string(module->exports[i].name) == name) return module->exports[i].function;
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

// The modules are static, so there is nothing to unload, and the handle stays usable.
BOOL FreeLibrary(HMODULE module) { return module ? TRUE : FailWith(ERROR_INVALID_PARAMETER); }

void test::RemoveModule(const char* name) {
  std::lock_guard lock(removedMutex);
  removed.insert(Lower(name));
}

void test::RestoreModules() {
  std::lock_guard lock(removedMutex);
  removed.clear();
}

}  // namespace winapi
