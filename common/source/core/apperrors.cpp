/*
 * Records errors and warnings in one shared state and passes them on to callbacks and the
 * debugger. Error goes through RecordError, which stores the message and decides by the error mode
 * whether to throw; the other error reports build their text and end in the same path. The last
 * message and the callbacks are guarded by one lock, while the mode is atomic and can be read
 * without it. Debug messages take a separate route, straight to their own callback.
 */
#include "core/apperrors.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "core/newstring.h"
#include "zyr.h"
#include "core/zyrstring.h"
#include "core/zyrthread.h"

#include <winapi/winapi_kernel.h>

namespace zyr {

// The position in the table is the code, so a new entry goes at the end with kAppErrorCount raised
// to match; CheckErrorTable finds entries out of place. Texts with conversions need matching
// arguments when formatted.
const AppError apperrors[kAppErrorCount] = {
    {0, "SUCCESS"},
    {1, "Unknown error"},
    {2, "%s"},
    {3, "Vulkan DLL not found"},
    {4, "Vulkan vkGetInstanceProcAddr undefined"},
    {5, "Vulakn instance undefined"},
    {6, "Vulkan function %s not found"},
    {7, "Cannot find a compatible Vulkan ICD"},
    {8, "Create window failed"},
    {9, "vkCreateInstance error: %d"},
    {10, "Vulkan device does not support graphics"},
    {11, "vkCreateDevice error: %d"},
    {12, "vmaCreateAllocator error: %d"},
    {13, "vkCreateSurface error: %d"},
    {14, "No surface formats found"},
    {15, "vkCreateSwapchainKHR error: %d"},
    {16, "vkGetPhysicalDeviceSurfaceSupportKHR error: %d"},
    {17, "Window surface is not supported by the device"},
    {18, "vkGetSwapchainImagesKHR error: %d"},
    {19, "vkCreateImageView error: %d"},
    {20, "Could not find a suitable depth buffer format"},
    {21, "vkCreateImage error: %d"},
    {22, "Could not find suitable memory location for requirements %d"},
    {23, "vkAllocateMemory error: %d"},
    {24, "vkBindImageMemory error: %d"},
    {25, "vkCreateRenderPass error: %d"},
    {26, "vkCreateFramebuffer error: %d"},
    {27, "vkAcquireNextImageKHR error: %d"},
    {28, "vkQueuePresentKHR error: %d"},
    {29, "Queue present error: %d"},
    {30, "vkBeginCommandBuffer error: %d"},
    {31, "vkEndCommandBuffer error: %d"},
    {32, "vkQueueSubmit error: %d"},
    {33, "Image format is not supported"},
    {34, "Image format cannot be used as a render target"},
    {35, "Failed to load shader \"%s\": %s"},
    {36, "Failed to compile shader \"%s\": %s"},
    {37, "vkCreateShader error: %d"},
    {38, "vkCreatePipelineLayout error: %d"},
    {39, "vkCreateGraphicsPipelines error: %d"},
    {40, "vkCreateDescriptorPool error: %d"},
    {41, "vkAllocateDescriptorSets error: %d"},
    {42, "vkAllocateCommandBuffers error: %d"},
    {43, "vkCreateBuffer error: %d"},
    {44, "vkBindBufferMemory error: %d"},
    {45, "vkMapMemory error: %d"},
    {46, "Too memory memory allocations"},
    {47, "No transfer queue"},
    {48, "vkCreateDescriptorSetLayout error: %d"},
    {49, "vkCreateSampler error: %d"},
    {50, "Image data does not fit in image bounds"},
    {51, "Image mipmap level %d does not exist, image has %d mip levels"},
    {52, "Image data is null"},
    {53, "Vertex data update for offset %d with %d vertices exceeds total number of vertices %d"},
    {54, "Index data update for offset %d with %d indices exceeds total number of indices %d"},
    {55, "Vertex attribute format %d is not recognised"},
    {56, "CreateFrameBuffer error: %d"},
    {57, "You must call BindPipeline with a valid shader before DrawVertices"},
    {58, "You must call BindPipeline with a valid vertex layout before DrawVertices"},
    {59, "Image format %d is not recognised"},
};

namespace {

// Built before the program's entry point, like every engine-wide object.
struct ErrorState {
  ErrorState() { winapi::InitializeCriticalSectionAndSpinCount(&lock, 4000); }
  ~ErrorState() { winapi::DeleteCriticalSection(&lock); }

  // The owning thread can re-enter it, so a callback that runs under the lock may itself report an
  // error or read the last one.
  winapi::CRITICAL_SECTION lock;
  ZYRString lastMessage;
  uint8_t errorOccurred = 0;
  // Mode 0 records errors silently, 1 also reports them, and other values, such as the initial 2,
  // make Error throw on the main thread.
  std::atomic<int> errorMode = 2;
  ErrorCallback errorCallback = nullptr;
  ErrorCallback warningCallback = nullptr;
  DebugCallback debugCallback = nullptr;
} state;

// Holds the error lock for its scope, so that a callback that throws does not leave it held.
class ErrorLock {
 public:
  ErrorLock() { winapi::EnterCriticalSection(&state.lock); }
  ~ErrorLock() { winapi::LeaveCriticalSection(&state.lock); }
  ErrorLock(const ErrorLock&) = delete;
  ErrorLock& operator=(const ErrorLock&) = delete;
};

// Runs fn under the error lock; used for short reads and writes of the state.
template <typename Fn>
void Locked(Fn fn) {
  const ErrorLock lock;
  fn();
}

// Records the error and tells the callback and the debugger; true when the caller must
// throw (mode 1 never throws, nor does mode 0). An exception escaping a background thread
// would end the whole process, so errors there are only recorded and reported.
bool RecordError(const char* message) {
  const ErrorLock lock;
  state.errorOccurred = 1;
  state.lastMessage.SetStr(message);
  // Read once, so a callback that changes the mode does not alter how this error ends.
  const int mode = state.errorMode;
  if (mode != 0) {
    if (state.errorCallback) state.errorCallback(message);
    PlatformDebugOutput(message);
  }
  return mode != 0 && mode != 1;
}

}  // namespace

void Error(const char* message) {
  // The lock is already released when this throws. In modes 0 and 1, and on background threads,
  // Error returns, so callers must still handle the failure after it.
  if (RecordError(message) && IsMainThread()) throw 1;
}

void ErrorWithID(const char* start, uint32_t id, const char* end) {
  ZYRString message(start);
  // The cast makes IDs above 0x7FFFFFFF negative: 0xFFFFFFFF becomes -1.
  message.AppendInt(int(id));
  message.Append(end);
  Error(message.GetStr());
}

void ErrorWithID(const char* format, uint32_t id) {
  ZYRString message;
  message.Format(format, int(id));
  Error(message.GetStr());
}

void ErrorWithMessageBox(const char* message) {
  // Shows the box in those modes where Error would throw, but returns normally, and does so on
  // background threads too.
  if (RecordError(message)) PlatformMessage(message);
}

void Warning(const char* message) {
  if (state.errorMode == 0) return;
  const ErrorLock lock;
  if (state.warningCallback) state.warningCallback(message);
  // Warnings share this text with errors, so GetLastError may return a warning; errorOccurred
  // stays as it was.
  state.lastMessage.SetStr(message);
  PlatformDebugOutput(message);
}

void ReportMessage(const char* severity, const char* sourcePath, int line, const char* format, ...) {
  (void)sourcePath;
  (void)line;
  if (!format) return;
  va_list args;
  va_start(args, format);
  // Measuring uses up an argument list, so it works on a copy and leaves args for the real
  // formatting.
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // Owned by a smart pointer because Error below may throw, and the text must be freed then too.
  std::unique_ptr<char, decltype(&std::free)> text(nullptr, std::free);
  if (length >= 0) {
    text.reset(static_cast<char*>(std::malloc(size_t(length) + 1)));
    std::vsnprintf(text.get(), size_t(length) + 1, format, args);
  }
  va_end(args);

  // If measuring fails, the raw format is reported instead of nothing.
  const char* message = text ? text.get() : format;
  // A null severity gives 0, which matches no letter, so the message is dropped.
  const char kind = severity ? severity[0] : 0;
  if (kind == 'E') Error(message);
  else if (kind == 'I' || kind == 'W') Warning(message);
}

void SetErrorMode(int mode) { state.errorMode = mode; }

int GetErrorMode() { return state.errorMode; }

void SetErrorCallback(ErrorCallback callback) {
  Locked([&] { state.errorCallback = callback; });
}

void SetWarningCallback(ErrorCallback callback) {
  Locked([&] { state.warningCallback = callback; });
}

void SetDebugCallback(DebugCallback callback) {
  Locked([&] { state.debugCallback = callback; });
}

char* GetLastError() {
  char* copy = nullptr;
  // Copied under the lock, because another thread's report may replace lastMessage at any moment.
  Locked([&] { copy = NewString(state.lastMessage.GetStr()); });
  return copy;
}

uint32_t CopyLastError(ZYRString& out) {
  Locked([&] { out.SetStr(state.lastMessage); });
  return out.GetNumBytes();
}

int GetErrorOccurred() {
  int occurred = 0;
  // Reading clears the flag, so a second call returns 0 until another error is recorded.
  Locked([&] { occurred = std::exchange(state.errorOccurred, 0); });
  return occurred;
}

void Log(const char* text) { DebugMessage("Log", text); }

void DebugMessage(const char* kind, const char* text) {
  DebugCallback callback = nullptr;
  // Only the pointer is fetched under the lock; the callback runs outside it, so a slow one does
  // not hold up error reports.
  Locked([&] { callback = state.debugCallback; });
  if (callback) callback(kind, text);
}

void Message(const char* text) { PlatformMessage(text); }

int CheckErrorTable(const AppError* table, int count) {
  for (int position = 0; position < count; ++position) {
    // An entry with code 3 at position 2 is reported as "(3) is in the wrong place (2)". The check
    // ends at this first mismatch, and in a throwing mode on the main thread Error leaves before
    // the return of 1.
    if (table[position].code == position) continue;
    ZYRString message;
    message.Format("Error \"%s\" (%d) is in the wrong place (%d)", table[position].message,
                   table[position].code, position);
    Error(message.GetStr());
    return 1;
  }
  return 0;
}

int CheckErrorTable() { return CheckErrorTable(apperrors, kAppErrorCount); }

void PngReportError(const char* text) { Error(text); }

}  // namespace zyr
