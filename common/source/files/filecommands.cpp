// The file commands: files named by ID, and file queries by path.
#include <cstring>

#include "core/apperrors.h"
#include "files/cfile.h"
#include "files/filepaths.h"
#include "core/newstring.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

// The limit for IDs picked by the engine, 2147483647, which keeps them positive when held in a
// signed int. IDs chosen by the caller are not checked against it.
constexpr uint32_t kMaxFileID = 0x7FFFFFFF;

// Reports an unknown ID and returns null, so the commands below add no message of their own and
// just fall back to a neutral result.
cFile* FindFile(uint32_t id) {
  cFile* file = fileRegistry.GetItem(id);
  if (!file) ErrorWithID("File %d does not exist", id);
  return file;
}

// Registers a new file opened by open under id; a failed open registers nothing.
template <class Open>
bool OpenAs(uint32_t id, Open open) {
  auto* file = new cFile;
  if (!open(*file)) {
    delete file;
    return false;
  }
  // Ownership passes to the registry here; until then a failed open can delete the file without
  // leaving an entry behind.
  fileRegistry.AddItem(file, id);
  return true;
}

// Zero is refused because the opening commands return it for failure. Checking for a used ID
// before anything is opened leaves the file already held under it untouched.
bool CanTakeID(uint32_t id, const char* zeroMessage, const char* usedFormat) {
  if (!id) {
    Error(zeroMessage);
    return false;
  }
  if (fileRegistry.GetItem(id)) {
    ErrorWithID(usedFormat, id);
    return false;
  }
  return true;
}

// The ZYRString is local to the command and gone when it returns, so the caller gets a heap copy
// of its own.
char* TextOf(const ZYRString& text) { return NewString(text.GetStr()); }

}  // namespace

uint32_t OpenToRead(const char* path) {
  const uint32_t id = fileRegistry.GetFreeID(kMaxFileID);
  if (!id) {
    Error("Failed to open file for reading, no free IDs found");
    return 0;
  }
  // 0 covers both kinds of failure, no free ID and a file that did not open; cFile reports the
  // reason when a path was given but could not be opened.
  return OpenAs(id, [&](cFile& file) { return file.OpenToRead(path); }) ? id : 0;
}

void OpenToRead(uint32_t id, const char* path) {
  if (!CanTakeID(id, "Failed to open file for reading, ID must be greater than 0",
                 "Failed to open file for reading, File %d already exists"))
    return;
  // The result is dropped because this form returns nothing. After a failed open the ID is still
  // free and can be tried again.
  OpenAs(id, [&](cFile& file) { return file.OpenToRead(path); });
}

uint32_t OpenToWrite(const char* path, int append) {
  const uint32_t id = fileRegistry.GetFreeID(kMaxFileID);
  if (!id) {
    Error("Failed to open file for writing, no free IDs found");
    return 0;
  }
  // Zero and negative values of append both mean that the file is replaced.
  return OpenAs(id, [&](cFile& file) { return file.OpenToWrite(path, append > 0); }) ? id : 0;
}

void OpenToWrite(uint32_t id, const char* path, int append) {
  if (!CanTakeID(id, "Failed to open file for writing, ID must be greater than 0",
                 "Failed to open file for writing, File %d already exists"))
    return;
  OpenAs(id, [&](cFile& file) { return file.OpenToWrite(path, append > 0); });
}

void CloseFile(uint32_t id) {
  if (!FindFile(id)) return;
  // Deleting the cFile closes its stream through the destructor, which also writes out bytes still
  // buffered.
  delete fileRegistry.RemoveItem(id);
}

void CloseAllFiles() { DeleteAllRegistered(fileRegistry); }

int IsFileAtEnd(uint32_t id) {
  cFile* file = FindFile(id);
  // An unknown ID counts as at the end, so a loop that reads until the end stops instead of
  // running on.
  return file ? file->IsEOF() : 1;
}

int IsFileOpen(uint32_t id) {
  cFile* file = FindFile(id);
  return file ? file->IsOpen() : 0;
}

int GetFilePos(uint32_t id) {
  cFile* file = FindFile(id);
  return file ? file->GetPos() : 0;
}

void SetFilePos(uint32_t id, int position) {
  if (cFile* file = FindFile(id)) file->Seek(position);
}

int GetOpenFileSize(uint32_t id) {
  cFile* file = FindFile(id);
  return file ? int(file->GetSize()) : 0;
}

int ReadByte(uint32_t id) {
  cFile* file = FindFile(id);
  // The byte widens from unsigned, so results run from 0 to 255 and a stored FF reads as 255, not
  // -1.
  return file ? file->ReadByte() : 0;
}

int ReadInteger(uint32_t id) {
  cFile* file = FindFile(id);
  return file ? file->ReadInteger() : 0;
}

float ReadFloat(uint32_t id) {
  cFile* file = FindFile(id);
  return file ? file->ReadFloat() : 0.0f;
}

char* ReadLine(uint32_t id) {
  ZYRString text;
  // With an unknown ID or a failed read the text stays empty, so the caller receives an empty
  // string rather than null.
  if (cFile* file = FindFile(id)) file->ReadLine(text);
  return TextOf(text);
}

char* ReadString(uint32_t id) {
  ZYRString text;
  if (cFile* file = FindFile(id)) file->ReadString(text);
  return TextOf(text);
}

char* ReadPrefixedString(uint32_t id) {
  ZYRString text;
  if (cFile* file = FindFile(id)) file->ReadPrefixedString(text);
  return TextOf(text);
}

void WriteByte(uint32_t id, int value) {
  // Keeps the low eight bits: 300 is written as 44 and -1 as 255.
  if (cFile* file = FindFile(id)) file->WriteByte(uint8_t(value));
}

void WriteInteger(uint32_t id, int value) {
  if (cFile* file = FindFile(id)) file->WriteInteger(value);
}

void WriteFloat(uint32_t id, float value) {
  if (cFile* file = FindFile(id)) file->WriteFloat(value);
}

void WriteLine(uint32_t id, const char* text) {
  cFile* file = FindFile(id);
  if (!file) return;
  // cFile::WriteLine ignores a null text silently, so the error has to be raised here. The ID is
  // checked first, so an unknown file is the one problem reported when both are wrong.
  if (!text) Error("Failed to write line, the string has not been assigned a value");
  else file->WriteLine(text);
}

void WriteString(uint32_t id, const char* text) {
  cFile* file = FindFile(id);
  if (!file) return;
  if (!text) Error("Failed to write string, the string has not been assigned a value");
  else file->WriteString(text);
}

void WritePrefixedString(uint32_t id, const char* text) {
  cFile* file = FindFile(id);
  if (!file) return;
  if (!text) Error("Failed to write string, the string has not been assigned a value");
  else file->WritePrefixedString(text);
}

int GetFileExists(const char* path) { return cFile::Exists(path); }

void CreateDefaultIntegerFile(const char* path, int count, const int* values) {
  // A file found in any of the searched places is left as it is, so stored values are not reset to
  // the defaults.
  if (cFile::Exists(path)) return;
  cFile file;
  if (!file.OpenToWrite(path, false)) return;
  // Null values or a count of zero or less still leave an empty file behind. The local cFile
  // closes it on return.
  for (int i = 0; values && i < count; ++i) file.WriteInteger(values[i]);
}

void DeleteFile(const char* path) {
  if (!path || !*path) return;
  const char last = path[std::strlen(path) - 1];
  // The existence checks below refuse such a path too, but silently; testing here gives the caller
  // an error.
  if (last == '/' || last == '\\') {
    Error("Invalid path for DeleteFile file, must not end in a forward or backward slash");
    return;
  }
  ZYRString full(path);
  // The raw test comes first because the prefix must be cut off, four characters, while other
  // paths still need the write folder put in front.
  if (cFile::ExistsRaw(path)) full.SetStr(path + 4);
  else if (cFile::ExistsWrite(path)) ResolveWritePath(full);
  else return;  // files of the read folder are never deleted
  PlatformDeleteFile(full.GetStr());
  SetFileListChanged();
}

}  // namespace zyr
