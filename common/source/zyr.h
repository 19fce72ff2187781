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

// ============================================================================
// Scalar math and random numbers
// ============================================================================

// ============================================================================
// Files and folders
// ============================================================================

// A relative path is looked up in the write folder, then in the read folder (the program's
// folder); a leading "/" is the root of both, otherwise the current folder comes first; "\"
// is "/". "raw:" and an absolute path bypass both. A path with ":", "../" or "..\", or ending
// in a separator, is never found for reading; for writing, a path with "../" keeps only its
// file name, and missing folders are made. File and folder IDs of 0 mean failure.

uint32_t OpenToRead(const char* path);
void OpenToRead(uint32_t fileID, const char* path);
// append > 0 appends, else the file is emptied.
uint32_t OpenToWrite(const char* path, int append = 0);
void OpenToWrite(uint32_t fileID, const char* path, int append = 0);
void CloseFile(uint32_t fileID);
// 1 for an unknown ID, so that a read loop over it ends.
int IsFileAtEnd(uint32_t fileID);
int IsFileOpen(uint32_t fileID);
int GetFilePos(uint32_t fileID);
void SetFilePos(uint32_t fileID, int position);
int GetOpenFileSize(uint32_t fileID);

// Values are raw little-endian bytes: a byte, 4-byte integers and floats, strings ended by a
// 0 byte, prefixed strings after a 4-byte byte count, lines ended by CR LF.
int ReadByte(uint32_t fileID);
int ReadInteger(uint32_t fileID);
float ReadFloat(uint32_t fileID);
char* ReadLine(uint32_t fileID);
char* ReadString(uint32_t fileID);
char* ReadPrefixedString(uint32_t fileID);
void WriteByte(uint32_t fileID, int value);
void WriteInteger(uint32_t fileID, int value);
void WriteFloat(uint32_t fileID, float value);
void WriteLine(uint32_t fileID, const char* text);
void WriteString(uint32_t fileID, const char* text);
void WritePrefixedString(uint32_t fileID, const char* text);

int GetFileExists(const char* path);
// Writes count 4-byte integers to a file of that path when there is none yet.
void CreateDefaultIntegerFile(const char* path, int count, const int* values);
// Deletes a "raw:" file or a file of the write folder; files of the read folder stay.
void DeleteFile(const char* path);

char* GetReadPath();
char* GetWritePath();
// The write folder as built at start-up.
void RestoreWritePath();
// Set before start-up: a write-folder level of at most 30 bytes.
void SetCompanyName(const char* name);
int IsAbsolutePath(const char* path);
char* JoinPaths(const char* first, const char* second);
// Resolves "." and ".." where it can; an empty folder name gives an empty string.
char* SimplifyPath(const char* path);

// The current folder inside the read and write folders: empty, or names each ending in "/".
int SetFolder(const char* path);
char* GetFolder();
char* GetCurrentDir();
// Folders are made and deleted in the current folder of the write folder ("raw:" anywhere).
int MakeFolder(const char* name);
void DeleteFolder(const char* name);

// The current folder's names in both folders. Modes: 0 those in the read folder, 1 those in
// the write folder, others all. Names found only in the write folder come first.
int GetFileCount(int mode = 2);
int GetFolderCount(int mode = 2);
char* GetFirstFile(int mode = 2);
char* GetNextFile();
char* GetFirstFolder(int mode = 2);
char* GetNextFolder();

// A snapshot of the names in an absolute folder.
uint32_t OpenRawFolder(const char* path);
void CloseRawFolder(uint32_t folderID);
int GetRawFolderNumFiles(uint32_t folderID);
int GetRawFolderNumFolders(uint32_t folderID);
char* GetRawFolderFileName(uint32_t folderID, int index);
char* GetRawFolderFolderName(uint32_t folderID, int index);

int CountWindowsDrives();
char* GetWindowsDrive(int index);

// The open-file dialog. With fullPath 1 the chosen path; otherwise the file is copied into the
// current folder of the write folder and its name is returned. Empty when nothing was chosen.
char* ChooseRawFile(const char* filter, int fullPath = 0);

// ============================================================================
// Date and time
// ============================================================================

}  // namespace zyr
