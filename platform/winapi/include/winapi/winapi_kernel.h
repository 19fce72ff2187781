// kernel32: time, sleeping, events, waits, critical sections, processes, memory blocks, virtual
// memory, debug output, exit, error codes, text conversion, files and folders, system facts.
#pragma once

#include <cstddef>

#include "winapi_types.h"

namespace winapi {

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// 10 MHz, from CLOCK_MONOTONIC.
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void Sleep(DWORD milliseconds);

HANDLE CreateEventA(SECURITY_ATTRIBUTES* attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Events and thread handles; a thread handle is signalled once its thread has ended.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
DWORD GetCurrentThreadId();

inline constexpr DWORD STILL_ACTIVE = 259;

// Processes. Only the members the engine sets or reads.
struct STARTUPINFOW {
  DWORD cb;
};
struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;  // signalled, like the process, when the program ends
  DWORD dwProcessId;
  DWORD dwThreadId;
};
// The command line is split into arguments by the C runtime's rules: blanks outside quotes
// separate; '"' toggles quoting; 2n backslashes before '"' give n backslashes and a toggle, 2n+1
// give n backslashes and a literal '"'; other backslashes are literal; "" inside quotes is '"'.
// The first argument names the program: with a "/" it is a path (relative to the working
// directory), else PATH is searched. No shell runs. Only standard input, output and error are
// inherited, whatever inheritHandles says. applicationName, environment and currentDirectory
// must be null. A program that cannot be started fails with its errno's code (2 when missing).
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, SECURITY_ATTRIBUTES* processAttributes,
                    SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, STARTUPINFOW* startupInfo,
                    PROCESS_INFORMATION* processInformation);

inline constexpr DWORD PROCESS_TERMINATE = 0x0001;
inline constexpr DWORD SYNCHRONIZE = 0x00100000;
// Any process the user may signal; access rights are not checked. A process that has ended and
// been reaped, or that never existed, fails with 87. The handle is signalled when the process
// ends; WaitForSingleObject and CloseHandle take it.
HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);
// Kills the process at once (SIGKILL); the exit code cannot be chosen here.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// Movable memory blocks, as the clipboard takes them. A block stays where it is; the lock count
// is kept only so that GlobalUnlock answers as on Windows.
struct GlobalRecord;
using HGLOBAL = GlobalRecord*;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
// Null on success.
HGLOBAL GlobalFree(HGLOBAL memory);

// Virtual memory, only as the engine's large allocations take it: a fresh region (address
// null) of read-write pages, committed and reserved at once, released whole. Pages are mapped
// on first touch and read as zero. MEM_LARGE_PAGES needs no privilege here: the region is
// aligned to GetLargePageMinimum(), its size must be a multiple of it (else 87), and the system
// is advised to back it with huge pages, which it may decline. Other addresses, types and
// protections fail with 87; a region that cannot be mapped with 8.
// MEM_RESET of a region, from its start (the address VirtualAlloc returned) over at most its size,
// with any protection: the contents are no longer needed, and the system takes the pages back
// only when it runs short of memory. Until then they stay mapped, so writing them again costs no
// fault; a page read before it is written holds its old bytes or zeros. Returns the address.
inline constexpr DWORD MEM_COMMIT = 0x00001000;
inline constexpr DWORD MEM_RESERVE = 0x00002000;
inline constexpr DWORD MEM_RELEASE = 0x00008000;
inline constexpr DWORD MEM_RESET = 0x00080000;
inline constexpr DWORD MEM_LARGE_PAGES = 0x20000000;
inline constexpr DWORD PAGE_READWRITE = 0x04;
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
// Only MEM_RELEASE of a whole region: the address VirtualAlloc returned, with size 0. Anything
// else, and a region already released, fails with 87.
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);
// The huge-page size: 2 MiB.
SIZE_T GetLargePageMinimum();

// Recursive lock; the spin count is how often a contended Enter retries before it blocks.
struct CRITICAL_SECTION {
  void* lock;
  DWORD spinCount;
};
BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD spinCount);
void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);

// To stderr, or to the test hook.
void OutputDebugStringA(LPCSTR text);

// The engine's one exit point: flushes, then ends the process (or calls the test hook).
[[noreturn]] void ExitProcess(UINT exitCode);

// Per thread. Calls that fail set it from errno: ENOENT 2 (3 when a parent folder is missing),
// ENOTDIR 3, EACCES/EPERM/EROFS/EISDIR 5, EEXIST 183, ENOTEMPTY 145, ENOMEM 8, EINVAL 87,
// ENAMETOOLONG 206, ENOSPC 112.
DWORD GetLastError();
void SetLastError(DWORD error);

// Message texts. FORMAT_MESSAGE_ALLOCATE_BUFFER writes a LocalAlloc'd text to *(LPSTR*)buffer,
// released with LocalFree. FROM_HMODULE with "wininet.dll" gives the network library's text for
// codes 12001 to 12173; FROM_SYSTEM knows no texts here. 0 (error 317) when there is no text.
inline constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
inline constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
inline constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800;
inline constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
inline constexpr DWORD ERROR_MR_MID_NOT_FOUND = 317;
DWORD FormatMessageA(DWORD flags, const void* source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                     void* arguments);
using HLOCAL = void*;
HLOCAL LocalFree(HLOCAL memory);  // null on success

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr DWORD ERROR_INVALID_FLAGS = 1004;
inline constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;
inline constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// Text conversion between UTF-8 and WCHAR (UTF-32 here); CP_ACP is UTF-8 too. A byte count or
// character count of -1 takes the text up to and including its terminator. With a zero-sized
// destination the size needed is returned. Invalid input becomes U+FFFD, or fails with 1113
// under MB_ERR_INVALID_CHARS / WC_ERR_INVALID_CHARS.
inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
inline constexpr DWORD WC_ERR_INVALID_CHARS = 0x80;
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR wide, int wideChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideChars, LPSTR text, int bytes,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);

// The running program's path (module must be null). A buffer that is too small receives the
// path cut to size - 1 characters; the result is then size, with error 122.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

using FARPROC = void (*)();
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
// Only the modules the engine loads exist: "vulkan-1.dll" is the system's Vulkan loader and
// "XAudio2_9.dll" the layer's audio engine. Any other name, or a loader that cannot be opened,
// gives null with 126. Modules stay loaded for the life of the process; the same handle comes
// back for every load, and FreeLibrary leaves it loaded.
HMODULE LoadLibraryA(LPCSTR name);
// Null with 127 when the module has no such export.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// The variable's value and its length without the terminator; a buffer that is too small
// receives nothing and the result is the size needed. 0 with 203 when the variable is not set.
inline constexpr DWORD ERROR_ENVVAR_NOT_FOUND = 203;
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);

inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// A listed entry that is a symbolic link, beside what it points to.
inline constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Folders are made private to the user (mode 0700), like the per-user data they hold.
BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES* attributes);
// Only empty folders.
BOOL RemoveDirectoryW(LPCWSTR path);
// The working directory's length without its 0; a buffer too small for it gets nothing, and the
// answer is then the length with the 0.
DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR path);
BOOL DeleteFileW(LPCWSTR path);
// Copies the bytes and the last-write time. A file copied onto itself fails with 32.
BOOL CopyFileW(LPCWSTR existingFile, LPCWSTR newFile, BOOL failIfExists);
inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
// Renames a file in one step on the same drive; an existing target is replaced only with
// MOVEFILE_REPLACE_EXISTING, else the call fails with 183.
BOOL MoveFileExW(LPCWSTR existingFile, LPCWSTR newFile, DWORD flags);
DWORD GetFileAttributesW(LPCWSTR path);

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };
struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};
// Linux keeps no creation time everywhere; the last-write time stands in for it.
BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, void* information);

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(intptr_t(-1));
// Opens an existing file (OPEN_EXISTING only); sharing is not enforced. Close with CloseHandle.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* attributes,
                   DWORD creationDisposition, DWORD flags, HANDLE templateFile);
// Null times are left alone; the creation time cannot be set here and is ignored.
BOOL SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime);

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  WCHAR cFileName[MAX_PATH];
};
// The pattern is a folder, "/" and then "*" or "*.*", which match every entry ("." and ".."
// first, then the names in case-folded, then byte-wise order); other patterns fail with 87.
// The listing is taken whole by FindFirstFileW; an ended listing gives 18.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data);
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE find);

// Only the members the engine reads: the logical processors online.
struct SYSTEM_INFO {
  DWORD dwNumberOfProcessors;
};
void GetSystemInfo(SYSTEM_INFO* info);

// The one drive is "/" (written with any mix of "/" and "\"); other roots fail with 3. Its
// serial number is the first 4 bytes of the machine ID (/etc/machine-id, else
// /var/lib/dbus/machine-id), read as 8 hexadecimal digits; 0 when neither can be read. The
// volume and file-system names are empty, the file-system flags 0.
BOOL GetVolumeInformationW(LPCWSTR rootPath, LPWSTR volumeName, DWORD volumeNameSize, DWORD* serialNumber,
                           DWORD* maxComponentLength, DWORD* fileSystemFlags, LPWSTR fileSystemName,
                           DWORD fileSystemNameSize);

// Only the ISO 639 language name of the user or system default locale: the first non-empty of
// LC_ALL, LC_MESSAGES and LANG, cut at "_", "." or "@"; "C" and "POSIX" name no language and
// give "". Returns the characters written with the terminator; with size 0 the size needed; a
// buffer too small fails with 122, other locales and kinds with 1004.
using LCID = DWORD;
using LCTYPE = DWORD;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x59;
int GetLocaleInfoA(LCID locale, LCTYPE type, LPSTR data, int size);

// The root of every drive, each followed by a 0 and the whole list by another 0. Linux has
// one file tree, so the list is "/". Returns the characters written without the last 0, or
// the size needed (with it) when the buffer is too small.
DWORD GetLogicalDriveStringsW(DWORD bufferLength, LPWSTR buffer);

}  // namespace winapi
