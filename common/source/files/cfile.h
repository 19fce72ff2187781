// cFile: one file opened by the engine's path rules, for reading or for writing, holding
// values as raw little-endian bytes with no header.
#pragma once

#include <cstdint>
#include <cstdio>

namespace zyr {

class ZYRString;

class cFile {
 public:
  cFile() = default;
  ~cFile() { Close(); }
  cFile(const cFile&) = delete;
  cFile& operator=(const cFile&) = delete;

  // Both close any open stream and take their mode first, so a failed open leaves the object
  // closed in the new mode.
  bool OpenToRead(const char* path);
  bool OpenToWrite(const char* path, bool append = false);
  void Close();
  bool IsOpen() const { return m_pFile != nullptr; }
  bool IsEOF() const;
  int GetPos() const;
  void Seek(int position);
  uint32_t GetSize();
  void Rewind();
  // False when buffered bytes could not be written.
  bool Flush();

  uint8_t ReadByte();
  int ReadInteger();
  float ReadFloat();
  // Bytes read, or -1.
  int ReadData(char* buffer, uint32_t length);
  // Each returns the text's byte length, or -1.
  int ReadLine(ZYRString& out);
  int ReadString(ZYRString& out);
  int ReadPrefixedString(ZYRString& out);

  void WriteByte(uint8_t value);
  void WriteInteger(int value);
  void WriteFloat(float value);
  // False when not every byte could be written.
  bool WriteData(const char* bytes, uint32_t length);
  void WriteLine(const char* text);
  void WriteString(const char* text);
  void WritePrefixedString(const char* text);

  // Path queries; none reports a missing file.
  static bool ExistsRaw(const char* path);
  static bool ExistsWrite(const char* path);
  static bool ExistsRead(const char* path);
  static bool Exists(const char* path);
  static uint32_t GetFileSize(const char* path);
  // Unix seconds.
  static bool GetModifiedTime(const char* path, int32_t& time);
  static void SetModifiedTime(const char* path, int32_t time);

 private:
  enum Mode { kRead = 0, kWrite = 1 };

  // False, with notOpen reported when it is given, unless the file is open for reading.
  bool CanRead(const char* notOpen) const;
  bool CanWrite() const;
  int ReadText(char stop, ZYRString& out);

  FILE* m_pFile = nullptr;
  int m_iMode = kRead;
};

// Closes every open file and empties the file registry (clean-up and master reset).
void CloseAllFiles();

}  // namespace zyr
