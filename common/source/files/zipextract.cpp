// Extracting zip archives through minizip, at once or on the background extractor.
#include <cstring>
#include <memory>

#include <minizip/unzip.h>

#include "files/cfile.h"
#include "files/czip.h"
#include "files/filepaths.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr uint32_t kNameBytes = 512;

struct ArchiveCloser {
  void operator()(void* archive) const { unzClose(archive); }
};
// Closing the archive also closes an entry left open when an error report throws.
using Archive = std::unique_ptr<void, ArchiveCloser>;

void SetProgress(std::atomic<float>* progress, float value) {
  if (progress) *progress = value;
}

bool IsStopRequested(const std::atomic<uint8_t>* stop) { return stop && *stop; }

// Names that could place a file outside the target folder: rooted ones, any with ":" (which
// takes in "raw:" paths and drive letters), any that the write-path rules would cut to its file
// name (those holding "../" or "..\" anywhere, also inside a name such as "a../b"), and any
// that ends in a ".." component.
bool LeavesTargetFolder(const char* name) {
  if (*name == '/' || *name == '\\' || std::strchr(name, ':')) return true;
  if (std::strstr(name, "../") || std::strstr(name, "..\\")) return true;
  const size_t length = std::strlen(name);
  if (length < 2 || std::strcmp(name + length - 2, "..") != 0) return false;
  return length == 2 || name[length - 3] == '/' || name[length - 3] == '\\';
}

// The target folder with "/" separators, ending in "/" unless it is empty.
void BuildOutputFolder(ZYRString& folder, const char* targetFolder) {
  AppendForwardSlashed(folder, targetFolder ? targetFolder : "");
  const uint32_t bytes = folder.GetNumBytes();
  if (bytes && folder.GetStr()[bytes - 1] != '/') folder.AppendAscii("/");
}

const char* CouldNotWrite() {
  Error("Failed to extract zip file - Could not write extracted file");
  return "Could not write extracted file";
}

// Copies the open entry into a file beside its place and closes the entry; the file is moved
// into place only when the entry's data and checksum are good, so a damaged entry never
// replaces an existing file. The reason it failed, or null.
const char* WriteEntry(void* archive, const ZYRString& outputPath) {
  ZYRString path;
  if (HasRawPrefix(outputPath.GetStr())) {
    path.SetStr(outputPath.GetStr() + 4);
  } else {
    path.SetStr(outputPath);
    ResolveWritePath(path);
  }
  ZYRString partPath("raw:");
  partPath.Append(path);
  partPath.AppendAscii(".zyrpart");
  cFile part;
  if (!part.OpenToWrite(partPath.GetStr())) {
    unzCloseCurrentFile(archive);
    return CouldNotWrite();
  }
  char buffer[kZipChunkBytes];
  int read;
  while ((read = unzReadCurrentFile(archive, buffer, kZipChunkBytes)) > 0) part.WriteData(buffer, uint32_t(read));
  part.Close();
  // Closing checks the CRC of an entry read to its end.
  const bool good = unzCloseCurrentFile(archive) == UNZ_OK && read == 0;
  const char* partFile = partPath.GetStr() + 4;
  if (good && PlatformRenameFile(partFile, path.GetStr())) return nullptr;
  PlatformDeleteFile(partFile);
  return good ? CouldNotWrite() : "Its data is damaged";
}

// Extracts the current entry; the reason it was skipped, or null.
const char* ExtractEntry(void* archive, const ZYRString& folder, const char* password, char (&name)[kNameBytes]) {
  unz_file_info info;
  name[0] = 0;
  if (unzGetCurrentFileInfo(archive, &info, name, kNameBytes - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
    return "Could not read the entry";
  name[kNameBytes - 1] = 0;  // minizip leaves a name that fills the buffer unterminated
  if (LeavesTargetFolder(name)) return "Its name leads outside the target folder";
  // minizip opens bzip2 entries without a bzip2 decoder and then yields the packed bytes.
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
    return "Its compression method is not supported";
  // Without a password an encrypted entry would open and yield its encrypted bytes.
  const bool encrypted = info.flag & 1;
  if ((encrypted && !password) || unzOpenCurrentFilePassword(archive, encrypted ? password : nullptr) != UNZ_OK)
    return encrypted ? "It is password-protected and could not be decrypted" : "Could not open the entry";
  ZYRString outputPath(folder);
  outputPath.Append(name);
  const uint32_t bytes = outputPath.GetNumBytes();
  const bool isFolder = bytes && outputPath.GetStr()[bytes - 1] == '/';
  if (!isFolder) return WriteEntry(archive, outputPath);
  unzCloseCurrentFile(archive);
  return nullptr;
}

void ReportSkipped(const char* name, const char* reason) {
  ZYRString message;
  message.Format("Skipped zip entry \"%s\" - %s", name, reason);
  Warning(message.GetStr());
}

}  // namespace

bool PlatformExtractZip(const char* zipPath, const char* targetFolder, const char* password,
                        std::atomic<float>* progress, const std::atomic<uint8_t>* stop) {
  SetProgress(progress, 0);
  ZYRString path(zipPath);
  ZYRString message;
  if (!GetRealPath(path)) {
    message.Format("Failed to extract zip file - Could not find file at path: %s", zipPath ? zipPath : "");
    Error(message.GetStr());
    return false;
  }
  if (IsStopRequested(stop)) return false;
  SetProgress(progress, 1);
  Archive archive(unzOpen64(path.GetStr()));
  if (!archive) {
    message.Format("Failed to extract zip file - Could not open the zip file: %s", path.GetStr());
    Error(message.GetStr());
    return false;
  }
  unz_global_info global;
  if (unzGetGlobalInfo(archive.get(), &global) != UNZ_OK) {
    Error("Failed to extract zip file - File may be corrupt");
    return false;
  }
  ZYRString folder;
  BuildOutputFolder(folder, targetFolder);
  bool complete = true;
  char name[kNameBytes];
  for (uLong i = 0; i < global.number_entry; ++i) {
    SetProgress(progress, float(i) / float(global.number_entry) * 98.0f + 2.0f);
    if (const char* reason = ExtractEntry(archive.get(), folder, password, name)) {
      ReportSkipped(name, reason);
      complete = false;
    }
    if (i + 1 < global.number_entry && unzGoToNextFile(archive.get()) != UNZ_OK) {
      Error("Failed to extract zip file - Error moving to the next zip entry");
      complete = false;  // the remaining entries are lost
      break;
    }
    if (IsStopRequested(stop)) return false;
  }
  archive.reset();
  SetProgress(progress, 100);
  return complete;
}

ZipExtracter::~ZipExtracter() {
  Stop();
  if (IsRunning()) Join();
}

void ZipExtracter::StartExtract(const char* zipPath, const char* targetFolder, const char* password) {
  if (IsRunning()) return;
  m_sZipPath.SetStr(zipPath);
  m_sTargetFolder.SetStr(targetFolder);
  m_sPassword.SetStr(password);
  m_fProgress = 0;
  Start();
}

uint32_t ZipExtracter::Run() {
  if (!m_sZipPath.GetNumBytes()) return 0;
  PlatformExtractZip(m_sZipPath.GetStr(), m_sTargetFolder.GetStr(),
                     m_sPassword.GetNumBytes() ? m_sPassword.GetStr() : nullptr, &m_fProgress, &stopRequested);
  m_sZipPath.SetStr("");
  return 0;
}

}  // namespace zyr
