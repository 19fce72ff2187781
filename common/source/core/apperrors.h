// Error reporting inside the engine: the error-code table and the located report entry
// that renderers and the shader converter use.
#pragma once

#include <cstdint>

namespace zyr {

struct AppError {
  int code;
  const char* message;
};

inline constexpr int kAppErrorCount = 60;
// Each code equals its position; renderers return these codes from their operations.
extern const AppError apperrors[kAppErrorCount];

// Reports the first entry whose code differs from its position; 1 when one does, else 0.
int CheckErrorTable(const AppError* table, int count);

// printf-style report routed by the severity word's first letter: "E" to Error, "I" and "W"
// to Warning, anything else dropped. The source location does not appear in the message.
void ReportMessage(const char* severity, const char* sourcePath, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Error with a message made of start, the ID and end; or of a format whose one %d is the ID.
void ErrorWithID(const char* start, uint32_t id, const char* end);
void ErrorWithID(const char* format, uint32_t id);

// The error mode as SetErrorMode stored it, for code that changes it for a while.
int GetErrorMode();

// The platform's message box (caption "Message") and debugger output.
void PlatformMessage(const char* text);
void PlatformDebugOutput(const char* text);

// Called by the PNG reader.
void PngReportError(const char* text);

}  // namespace zyr
