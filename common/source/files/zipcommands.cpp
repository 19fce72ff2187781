// The zip commands: archives written under zip IDs, and extraction at once or in the background.
#include "core/apperrors.h"
#include "files/czip.h"
#include "core/registries.h"
#include "zyr.h"

namespace zyr {
namespace {

constexpr uint32_t kMaxZipID = 0x7FFFFFFF;

// The one background extractor behind the four functions at the end. It runs one extraction at a
// time.
ZipExtracter zipExtracter;

// Registered before the archive is made, so the ID is taken even when making it fails.
void CreateAs(uint32_t id, const char* path) {
  auto* writer = new cZipWriter;
  zipWriterRegistry.AddItem(writer, id);
  PlatformCreateZip(*writer, path);
}

}  // namespace

// Returns 0 for failure, so 0 is not usable as an ID here.
uint32_t CreateZip(const char* path) {
  const uint32_t id = zipWriterRegistry.GetFreeID(kMaxZipID);
  if (!id) {
    Error("Failed to create zip file - No free IDs found");
    return 0;
  }
  CreateAs(id, path);
  return id;
}

void CreateZip(uint32_t zipID, const char* path) {
  if (zipWriterRegistry.GetItem(zipID)) {
    ErrorWithID("Failed to create zip file %u - ID already exists", zipID);
    return;
  }
  CreateAs(zipID, path);
}

void AddZipEntry(uint32_t zipID, const char* sourcePath, const char* entryName) {
  cZipWriter* writer = zipWriterRegistry.GetItem(zipID);
  if (!writer) {
    ErrorWithID("Failed to add zip file entry to ID %u - ID does not exist", zipID);
    return;
  }
  PlatformAddZipFile(*writer, sourcePath, entryName, -1);
}

void CloseZip(uint32_t zipID) {
  if (!zipWriterRegistry.GetItem(zipID)) {
    ErrorWithID("Failed to close zip file %u - ID does not exist", zipID);
    return;
  }
  // The registry gives up the writer first, leaving the ID free, and the writer is then destroyed
  // here.
  delete zipWriterRegistry.RemoveItem(zipID);
}

void CloseAllZips() { DeleteAllRegistered(zipWriterRegistry); }

// Returns 1 only when every entry was extracted. A skipped entry gives 0, though the others are
// still written.
int ExtractZip(const char* zipPath, const char* targetFolder, const char* password) {
  return PlatformExtractZip(zipPath, targetFolder, password, nullptr, nullptr) ? 1 : 0;
}

// Does nothing while an earlier extraction is still running.
void ExtractZipASync(const char* zipPath, const char* targetFolder, const char* password) {
  zipExtracter.StartExtract(zipPath, targetFolder, password);
}

// Tells only that nothing is running, not that the extraction succeeded.
int GetZipExtractComplete() { return zipExtracter.IsRunning() ? 0 : 1; }

// Runs from 0 to 100: before the third of four entries it is 2 / 4 * 98 + 2 = 51.
float GetZipExtractProgress() { return zipExtracter.GetProgress(); }

// The stop flag is checked between entries, so files already extracted stay in place.
void CancelZipExtract() { zipExtracter.Stop(); }

}  // namespace zyr
