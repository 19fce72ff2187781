// Writing zip archives through minizip.
#include <algorithm>
#include <cstring>

#include <minizip/zip.h>

#include "files/cfile.h"
#include "files/czip.h"
#include "files/filepaths.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr int kMemLevel = 8;

// Kinds that are compressed already: deflating them again costs time and saves nothing.
constexpr const char* kStoredExtensions[] = {".mp3", ".m4a", ".jpg", ".png", ".gif", ".wav", ".ogg",
                                             ".mpg", ".mpeg", ".mp4", ".m4v", ".dat", ".zip"};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The extension is the text from the last "." of the whole path, compared in lower case.
bool IsStoredKind(const char* sourcePath) {
  // The last dot may sit in a folder name: "a.b/readme" yields ".b/readme", which matches no
  // listed kind. A null path or one without a dot counts as not stored.
  const char* dot = sourcePath ? std::strrchr(sourcePath, '.') : nullptr;
  if (!dot) return false;
  const size_t length = std::strlen(dot);
  return std::any_of(std::begin(kStoredExtensions), std::end(kStoredExtensions), [&](const char* stored) {
    // Equal lengths are checked first, so std::equal never reads past the end of the listed
    // extension.
    return std::strlen(stored) == length &&
           std::equal(dot, dot + length, stored, [](char a, char b) { return AsciiLower(a) == b; });
  });
}

// Passes the data on in pieces of at most kZipChunkBytes, so memory use does not grow with the
// file. A first read of 0 bytes leaves the entry empty and still counts as success.
bool CopyIntoEntry(cFile& source, void* archive) {
  char buffer[kZipChunkBytes];
  for (int read; (read = source.ReadData(buffer, kZipChunkBytes)) > 0;) {
    if (zipWriteInFileInZip(archive, buffer, unsigned(read)) != ZIP_OK) {
      Error("Failed to write data stream to zip file");
      return false;
    }
  }
  return true;
}

}  // namespace

cZipWriter::~cZipWriter() { PlatformCloseZip(*this); }

// With the raw prefix, its four characters are cut off and the rest is used as it stands; other
// paths go through ResolveWritePath.
void PlatformCreateZip(cZipWriter& writer, const char* path) {
  const bool raw = HasRawPrefix(path);
  ZYRString full(raw ? path + 4 : path);
  if (!raw) ResolveWritePath(full);
  if (!PlatformCreateRawPath(full.GetStr())) return;
  // APPEND_STATUS_CREATE starts a new archive, so a file already at that path is replaced rather
  // than extended.
  writer.archive = zipOpen64(full.GetStr(), APPEND_STATUS_CREATE);
  if (!writer.archive) {
    Error("Failed to open zip file");
    return;
  }
  SetFileListChanged();
}

bool PlatformAddZipFile(cZipWriter& writer, const char* sourcePath, const char* entryName, int level) {
  // The range is zlib's: -1 asks for its default level, and 12 becomes 9. Only level 0 selects
  // plain storing below, so -1 still deflates.
  level = std::clamp(level, -1, 9);
  if (IsStoredKind(sourcePath)) level = 0;
  if (!writer.archive) {
    Error("Failed to add item to zip file, zip file has not been created");
    return false;
  }
  cFile source;
  if (!source.OpenToRead(sourcePath)) {
    Error("Failed to add item to zip file, item could not be opened for reading");
    return false;
  }
  // No file information, extra fields, comment or password: entries carry the data alone.
  if (zipOpenNewFileInZip3(writer.archive, entryName, nullptr, nullptr, 0, nullptr, 0, nullptr,
                           level ? Z_DEFLATED : 0, level, 0, -MAX_WBITS, kMemLevel, Z_DEFAULT_STRATEGY,
                           nullptr, 0) != ZIP_OK) {
    Error("Failed to add item to zip file, the archive refused a new entry");
    return false;
  }
  // The result is kept instead of returned at once, because the source and the entry must be
  // closed after a failed write too; minizip needs the entry ended before the archive is closed.
  const bool copied = CopyIntoEntry(source, writer.archive);
  source.Close();
  zipCloseFileInZip(writer.archive);
  return copied;
}

// zipClose writes the archive's central directory, without which the file is not a readable zip.
// Clearing the handle makes a second call, such as the destructor's after an explicit close, do
// nothing.
void PlatformCloseZip(cZipWriter& writer) {
  if (writer.archive) zipClose(writer.archive, nullptr);
  writer.archive = nullptr;
}

}  // namespace zyr
