// Reading text from a cFile: lines, zero-ended strings and strings with a byte count.
#include <cstdlib>
#include <cstring>

#include "files/cfile.h"
#include "core/zyrstring.h"

namespace zyr {

// Reads up to the first `stop` byte and leaves the stream just after it, or reads to the end of
// the file. The buffer starts at 256 bytes and grows by half each time it fills.
int cFile::ReadText(char stop, ZYRString& out) {
  if (!CanRead("Cannot read from file, file not open")) return -1;
  out.SetStr("");
  size_t size = 256, used = 0;
  char* text = static_cast<char*>(std::malloc(size + 1));
  while (text) {
    const long chunkStart = std::ftell(m_pFile);
    const size_t got = std::fread(text + used, 1, size - used, m_pFile);
    if (const void* hit = std::memchr(text + used, stop, got)) {
      const size_t before = size_t(static_cast<const char*>(hit) - (text + used));
      std::fseek(m_pFile, chunkStart + long(before) + 1, SEEK_SET);
      used += before;
      break;
    }
    used += got;
    if (used < size) break;  // the end of the file
    size = size * 3 / 2;
    char* grown = static_cast<char*>(std::realloc(text, size + 1));
    if (!grown) break;  // keep what was read
    text = grown;
  }
  if (!text) return -1;
  text[used] = 0;
  if (stop == '\n') {
    size_t start = 0;
    while (used > start && (text[used - 1] == '\r' || text[used - 1] == '\n')) --used;
    while (start < used && (text[start] == '\r' || text[start] == '\n')) ++start;
    text[used] = 0;
    out.SetStr(text + start);
  } else {
    out.SetStr(text);
  }
  std::free(text);
  return int(out.GetNumBytes());
}

int cFile::ReadLine(ZYRString& out) { return ReadText('\n', out); }

int cFile::ReadString(ZYRString& out) { return ReadText('\0', out); }

// The count is trusted only as far as the file goes, so a damaged count cannot ask for more
// memory than the file holds.
int cFile::ReadPrefixedString(ZYRString& out) {
  if (!CanRead("Cannot read from file, file not open")) return -1;
  out.SetStr("");
  uint32_t count = 0;
  if (std::fread(&count, 4, 1, m_pFile) != 1) return 0;
  const uint32_t position = uint32_t(GetPos());
  const uint32_t size = GetSize();
  const uint32_t remaining = size > position ? size - position : 0;
  const size_t wanted = count < remaining ? count : remaining;
  char* text = static_cast<char*>(std::malloc(wanted + 1));
  if (!text) return -1;
  text[std::fread(text, 1, wanted, m_pFile)] = 0;
  out.SetStr(text);
  std::free(text);
  return int(out.GetNumBytes());
}

}  // namespace zyr
