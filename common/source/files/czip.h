// Zip archives: writers that build an archive entry by entry under a zip ID, and extraction of
// a whole archive into a folder, at once or on the background extractor.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/zyrstring.h"
#include "core/zyrthread.h"

namespace zyr {

// The bytes that writing or extracting an entry moves at a time.
inline constexpr uint32_t kZipChunkBytes = 16000;

// One archive open for writing. Deleting the writer finishes and closes its archive.
class cZipWriter {
 public:
  cZipWriter() = default;
  ~cZipWriter();
  cZipWriter(const cZipWriter&) = delete;
  cZipWriter& operator=(const cZipWriter&) = delete;

  void* archive = nullptr;  // minizip's zipFile; null when the archive could not be created
};

// "raw:" paths as they stand, others in the write folder; missing folders are made and an
// existing file is replaced.
void PlatformCreateZip(cZipWriter& writer, const char* path);
// level -1 (zlib's default) to 9; sources of already compressed kinds are stored instead.
bool PlatformAddZipFile(cZipWriter& writer, const char* sourcePath, const char* entryName, int level);
void PlatformCloseZip(cZipWriter& writer);

// Extracts every entry into targetFolder ("raw:" as given, else in the write folder). Entries
// that could land outside the folder, or that cannot be opened, read or written, are skipped
// with a warning each. True only when every entry was extracted. progress (0..100) and stop
// may be null; stop is read between entries.
bool PlatformExtractZip(const char* zipPath, const char* targetFolder, const char* password,
                        std::atomic<float>* progress, const std::atomic<uint8_t>* stop);

// Extracts one archive at a time in the background.
class ZipExtracter : public ZYRThread {
 public:
  ZipExtracter() = default;
  // Stops and joins here: the run reads this class's texts, which the base destructor outlives.
  ~ZipExtracter() override;

  // Does nothing while a run is going on. An empty password means none.
  void StartExtract(const char* zipPath, const char* targetFolder, const char* password);
  float GetProgress() const { return m_fProgress; }

 protected:
  uint32_t Run() override;

 private:
  // Written by the main thread only while no run is going on; emptied by the run as it ends.
  ZYRString m_sZipPath;
  ZYRString m_sTargetFolder;
  ZYRString m_sPassword;
  std::atomic<float> m_fProgress{0};
};

// Finishes and closes every archive open for writing and empties the zip registry (master reset).
void CloseAllZips();

}  // namespace zyr
