// Zyrforge: the command interface. A program includes this header only.
// Commands are free functions in namespace zyr, grouped by subsystem below.
#pragma once

#include <cstdint>

namespace zyr {

class ZYRString;

// ============================================================================
// Error and warning reporting
// ============================================================================

void Error(const char* message);
void Warning(const char* message);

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
// Scalar math and random numbers
// ============================================================================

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
