// Zyrforge: the command interface. A program includes this header only.
// Commands are free functions in namespace zyr, grouped by subsystem below.
#pragma once

#include <cstdint>

namespace zyr {

class ZYRString;

// ============================================================================
// Error and warning reporting
// ============================================================================

using ErrorCallback = void (*)(const char* message);
using DebugCallback = void (*)(const char* kind, const char* text);

// Error mode 0 only records; 1 also calls the error callback and writes debugger output;
// 2 (and any other value) also throws the integer 1 on the main thread.
void Error(const char* message);
void Warning(const char* message);
void ErrorWithMessageBox(const char* message);
void SetErrorMode(int mode);
void SetErrorCallback(ErrorCallback callback);
void SetWarningCallback(ErrorCallback callback);
void SetDebugCallback(DebugCallback callback);
char* GetLastError();
uint32_t CopyLastError(ZYRString& out);
// 1 when an error was reported since the last call; the call clears the flag.
int GetErrorOccurred();
int CheckErrorTable();
void Log(const char* text);
void DebugMessage(const char* kind, const char* text);
void Message(const char* text);

// ============================================================================
// Shared containers and sort
// ============================================================================

// Sorts count 16-byte records ascending by the u32 key in their first 4 bytes (the other 12
// bytes travel along), keeping the input order of equal keys. Returns 1 when the records are in
// order afterwards, 0 for null records or a count of 0.
int SortByKey(void* records, uint32_t count);

// ============================================================================
// Text
// ============================================================================

// Every command that returns text returns a new heap text that the caller frees with
// DeleteString; failing commands return a new empty text, never null.
char* CreateString(uint32_t size);
void DeleteString(char* text);

// ============================================================================
// Hashes and Base64
// ============================================================================

// Hexadecimal digests of the text's bytes as given (no conversion), up to the terminator:
// SHA-1 as 40 upper-case digits, SHA-256 and SHA-512 as 64 and 128 lower-case digits.
// A null text gives an empty text.
char* Sha1(const char* text);
char* Sha256(const char* text);
char* Sha512(const char* text);

// Base64 (standard alphabet, "=" padding, no line breaks) of the text's bytes as given.
char* StringToBase64(const char* text);
// Base64 of the bytes that consecutive pairs of hex digits spell; an odd last digit is ignored.
char* HexToBase64(const char* hex);

// ============================================================================
// Rendering
// ============================================================================

class Renderer;

// The active renderer; null before start-up, after a failed one and after clean-up.
Renderer* GetRenderer();
// Each does nothing without a renderer.
void ResetRenderState();  // the next binds reach the graphics API again
void SetAntialiasMode(int mode);  // 1 on, anything else off
void SetPresentMode(int mode);
// "OpenGL", "Vulkan", or "None" without a renderer.
char* GetRendererName();
// The renderer's data words, 0 without a renderer.
int GetDepthImagesSupported();
int GetRendererInvertsY();
int GetDepthZeroToOne();
int GetReversedDepth();
int GetMaxVaryingFloats();

// ============================================================================
// Scalar math and random numbers
// ============================================================================

// Angles are degrees unless the name ends in Rad.
float Sin(float angle);
float Cos(float angle);
float Tan(float angle);
float SinRad(float angle);
float CosRad(float angle);
float TanRad(float angle);
float ASin(float value);
float ACos(float value);
float ATan(float value);
float ASinRad(float value);
float ACosRad(float value);
float ATanRad(float value);
float ATan2(float y, float x);
float ATan2Rad(float y, float x);
// Full-circle angle 0..360, clockwise from straight up on a y-down screen.
float ATanFull(float x, float y);
float ATanFullRad(float x, float y);

float Abs(float value);
float Sqrt(float value);
float Pow(float base, float exponent);
float Ln(float value);
float FMod(float a, float b);
int32_t Mod(int32_t a, int32_t b);
// NaN, infinities and values outside the 32-bit range give -2147483648.
int32_t Floor(float value);
int32_t Ceil(float value);
int32_t Trunc(float value);
int32_t Round(float value);  // halves to even
// Suspends the calling thread.
void Sleep(uint32_t milliseconds);

// The cubic Bezier with control values 0, c1, c2, 1, and its slope.
float BezierValue(float c1, float c2, float t);
float BezierSlope(float c1, float c2, float t);

// A 16-bit linear congruential generator (Random, RandomSign) and a Mersenne twister (Random2).
void SetRandomSeed(uint32_t seed);
uint32_t Random();                            // 0..65535
uint32_t Random(uint32_t from, uint32_t to);  // from..to within 0..65535
int32_t RandomSign(int32_t value);
void SetRandomSeed2(uint32_t seed);
uint32_t Random2();
int32_t Random2(int32_t from, int32_t to);  // min(from, to)..max(from, to)

// ============================================================================
// Date and time
// ============================================================================

// Calendar fields are UTC on the proleptic Gregorian calendar; only the current date, time and
// weekday are local.
int32_t GetUnixTime();
int64_t GetUnixTime64();
int GetYearFromUnix(int32_t unixTime);
int GetYearFromUnix64(int64_t unixTime);
int GetMonthFromUnix(int32_t unixTime);
int GetMonthFromUnix64(int64_t unixTime);
int GetDayFromUnix(int32_t unixTime);
int GetDayFromUnix64(int64_t unixTime);
int GetHoursFromUnix(int32_t unixTime);
int GetHoursFromUnix64(int64_t unixTime);
int GetMinutesFromUnix(int32_t unixTime);
int GetMinutesFromUnix64(int64_t unixTime);
int GetSecondsFromUnix(int32_t unixTime);
int GetSecondsFromUnix64(int64_t unixTime);
// The 32-bit form wraps modulo 2^32 outside its range.
int32_t GetUnixFromDate(int year, int month, int day, int hours, int minutes, int seconds);
int64_t GetUnixFromDate64(int year, int month, int day, int hours, int minutes, int seconds);
int GetLeapYear(int year);
char* GetCurrentDate();
char* GetCurrentTime();
int GetDayOfWeek();

}  // namespace zyr
