/*
 * Moves raw values, text and byte runs between memory and one stdio stream, which the two open
 * calls set up after turning the caller's path into a real one. Reads search the raw, write and
 * read locations through GetRealPath, while writes go to a raw path or the write folder. Later
 * calls share the stream and the mode: CanRead and CanWrite check both before bytes move, and
 * Close drops the stream but keeps the mode.
 */
#include "files/cfile.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "core/platformhooks.h"
#include "files/filepaths.h"
#include "zyr.h"
#include "core/zyrstring.h"

namespace zyr {

static_assert(std::endian::native == std::endian::little, "values are written as the machine holds them");

bool cFile::OpenToRead(const char* path) {
  if (!path || !*path) return false;
  Close();
  m_iMode = kRead;
  ZYRString resolved(path);
  ZYRString message;
  // On success resolved is rewritten in place, so this message shows the caller's path and the
  // next one the resolved path.
  if (!GetRealPath(resolved)) {
    message.Format("Could not find file %s", path);
    Error(message.GetStr());
    return false;
  }
  m_pFile = fopen_utf8(resolved.GetStr(), "rb");
  if (!m_pFile) {
    message.Format("Failed to open file for reading %s", resolved.GetStr());
    Error(message.GetStr());
  }
  return m_pFile != nullptr;
}

bool cFile::OpenToWrite(const char* path, bool append) {
  if (!path || !*path) return false;
  Close();
  m_iMode = kWrite;
  const bool raw = HasRawPrefix(path);
  ZYRString full(raw ? path + 4 : path);
  if (!raw) ResolveWritePath(full);
  if (!PlatformCreateRawPath(full.GetStr())) return false;
  m_pFile = fopen_utf8(full.GetStr(), append ? "ab" : "wb");
  if (!m_pFile) {
    ZYRString message;
    message.Format("Failed to open file for writing %s", full.GetStr());
    Error(message.GetStr());
    return false;
  }
  if (!raw) PlatformFileWritten(full.GetStr());
  // The new file may belong in the listed folder, so the next listing command has to rebuild its
  // lists.
  SetFileListChanged();
  return true;
}

void cFile::Close() {
  if (m_pFile) std::fclose(m_pFile);
  // The null makes a second Close, such as the destructor's, do nothing.
  m_pFile = nullptr;
}

// A closed file counts as at its end. On an open one feof turns true after a read has tried to
// pass the last byte, so reading exactly 4 of 4 bytes still leaves this false.
bool cFile::IsEOF() const { return !m_pFile || std::feof(m_pFile); }

int cFile::GetPos() const { return m_pFile ? int(std::ftell(m_pFile)) : 0; }

void cFile::Seek(int position) {
  if (m_pFile) std::fseek(m_pFile, position, SEEK_SET);
}

// Measures by seeking to the end and back. A successful seek clears the end-of-file flag, so IsEOF
// is false afterwards until another read meets the end.
uint32_t cFile::GetSize() {
  if (!m_pFile) return 0;
  const long position = std::ftell(m_pFile);
  std::fseek(m_pFile, 0, SEEK_END);
  const long size = std::ftell(m_pFile);
  std::fseek(m_pFile, position, SEEK_SET);
  return size > 0 ? uint32_t(size) : 0;
}

void cFile::Rewind() {
  if (m_pFile) std::rewind(m_pFile);
}

bool cFile::Flush() { return !m_pFile || std::fflush(m_pFile) == 0; }

bool cFile::CanRead(const char* notOpen) const {
  if (!m_pFile) {
    if (notOpen) Error(notOpen);
    return false;
  }
  if (m_iMode == kWrite) {
    Error("Cannot read from file opened for writing");
    return false;
  }
  return true;
}

bool cFile::CanWrite() const {
  if (!m_pFile) return false;
  if (m_iMode == kRead) {
    Error("Cannot write to file opened for reading");
    return false;
  }
  return true;
}

uint8_t cFile::ReadByte() {
  uint8_t value = 0;
  if (CanRead(nullptr)) std::fread(&value, 1, 1, m_pFile);
  return value;
}

int cFile::ReadInteger() {
  int value = 0;
  if (CanRead(nullptr)) std::fread(&value, 4, 1, m_pFile);
  return value;
}

float cFile::ReadFloat() {
  float value = 0;
  if (CanRead(nullptr)) std::fread(&value, 4, 1, m_pFile);
  return value;
}

int cFile::ReadData(char* buffer, uint32_t length) {
  if (!CanRead("cFile::ReadData() cannot not read from file, file not open")) return -1;
  if (!buffer) return length ? -1 : 0;
  // Near the end the count falls short: asking for 16 bytes with 10 left returns 10.
  return int(std::fread(buffer, 1, length, m_pFile));
}

void cFile::WriteByte(uint8_t value) {
  if (CanWrite()) std::fwrite(&value, 1, 1, m_pFile);
}

void cFile::WriteInteger(int value) {
  if (CanWrite()) std::fwrite(&value, 4, 1, m_pFile);
}

void cFile::WriteFloat(float value) {
  if (CanWrite()) std::fwrite(&value, 4, 1, m_pFile);
}

bool cFile::WriteData(const char* bytes, uint32_t length) {
  return bytes && CanWrite() && std::fwrite(bytes, 1, length, m_pFile) == length;
}

void cFile::WriteLine(const char* text) {
  if (!text || !CanWrite()) return;
  std::fwrite(text, 1, std::strlen(text), m_pFile);
  // ReadLine strips both of these bytes, so they do not come back with the text.
  std::fwrite("\r\n", 1, 2, m_pFile);
}

void cFile::WriteString(const char* text) {
  if (text && CanWrite()) std::fwrite(text, 1, std::strlen(text) + 1, m_pFile);
}

// The count goes first and no terminator follows: "abc" becomes 03 00 00 00 61 62 63.
void cFile::WritePrefixedString(const char* text) {
  if (!text || !CanWrite()) return;
  const uint32_t length = uint32_t(std::strlen(text));
  std::fwrite(&length, 4, 1, m_pFile);
  std::fwrite(text, 1, length, m_pFile);
}

uint32_t cFile::GetFileSize(const char* path) {
  cFile file;
  return file.OpenToRead(path) ? file.GetSize() : 0;
}

}  // namespace zyr
