// The child imports the file with the engine's file access and sends the scene back in Assimp's
// own binary form ("assbin"), which holds all the engine uses of it (not the morph channels of
// animations); the parent reads that with nothing run on it. The child validated the scene, but a
// child whose memory the library damaged may still send one: its counts and names must fit in
// the bytes sent, which the library's reader trusts, and the faces must index their mesh's
// vertices, which the engine's mesh builders take as they stand.
#include "scene3d/assimpimport.h"

#include <assimp/BaseImporter.h>
#include <assimp/Importer.hpp>
#include <assimp/cexport.h>
#include <assimp/cimport.h>
#include <assimp/importerdesc.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <csignal>
#include <cstring>
#include <exception>
#include <sstream>
#include <vector>

#include "core/zyrstring.h"
#include "scene3d/assbinbounds.h"
#include "files/cfile.h"
#include "files/filepaths.h"
#include "scene3d/assimpfileio.h"
#include "zyr.h"

#include <winapi/host.h>

namespace zyr {
namespace {

using winapi::host::ChildProcessResult;
using winapi::host::ChildSend;

constexpr unsigned kFlagsWithChildren = 0x2EF9ECE;
constexpr unsigned kFlagsFlat = 0x2AF9FCE;
constexpr int kRemovePointsAndLines = 3;

// What an import may take: a floor that the models a game ships stay far below, and more in
// proportion to the file. Assimp took about 20 times a file's size in memory and a tenth of a
// second per megabyte (an 11 MB DirectX mesh: 207 MB and 1.2 s; a 5.7 MB binary glTF mesh:
// 125 MB and 0.7 s), so a file meets the limits only when the library is going astray.
constexpr uint64_t kMemoryFloor = uint64_t(1) << 30, kMemoryPerFileByte = 64;
constexpr uint64_t kTimeFloorMs = 10'000, kMsPerFileMegabyte = 1'000;

uint64_t fixedMemory = 0;
uint32_t fixedMs = 0;

// The child's exit statuses: the scene follows, or why the import failed. A sanitizer that
// stops the child ends it with 1.
enum : int { kSceneSent = 0, kImportFailed = 3 };

// The library gives a file to the one reader of its extension; where several share it (glTF 1 and
// 2) it asks them, and when none claims the file it asks every reader it has, which would reach
// the formats kept away from it. Asked here first, they may inflate a zip archive to look in.
bool ClaimedByItsFormat(const char* realPath, const std::string& extension) {
  const Assimp::Importer importer;
  std::vector<Assimp::BaseImporter*> readers;
  for (size_t i = 0; i < importer.GetImporterCount(); ++i) {
    const aiImporterDesc* info = importer.GetImporterInfo(i);
    std::istringstream extensions(info ? info->mFileExtensions : "");
    for (std::string listed; extensions >> listed;)
      if ("." + listed == extension) readers.push_back(importer.GetImporter(i));
  }
  return readers.size() == 1 || std::any_of(readers.begin(), readers.end(), [&](Assimp::BaseImporter* reader) {
           return reader->CanRead(realPath, importer.GetIOHandler(), true);
         });
}

int Failed(const ChildSend& send, const std::string& why) { return send(why) ? kImportFailed : EXIT_FAILURE; }

// In the child, which ends right after: nothing is released.
int ImportInChild(const char* fileName, bool withChildren, const ChildSend& send) {
  // A report of the file layer (a file gone between its check and its opening) stays here.
  SetErrorMode(0);
  const std::string extension = LowerExtension(fileName);
  try {
    ZYRString path(fileName);
    if (GetRealPath(path) && !ClaimedByItsFormat(path.GetStr(), extension))
      return Failed(send, "its contents are not of the " + extension + " format");
    aiPropertyStore* properties = aiCreatePropertyStore();
    aiSetImportPropertyInteger(properties, "PP_SBP_REMOVE", kRemovePointsAndLines);
    const aiScene* scene = aiImportFileExWithProperties(fileName, withChildren ? kFlagsWithChildren : kFlagsFlat,
                                                        GetAssimpFileIO(), properties);
    if (!scene) return Failed(send, aiGetErrorString());
    const aiExportDataBlob* blob = aiExportSceneToBlob(scene, "assbin", 0);
    if (!blob) return Failed(send, aiGetErrorString());
    return send({static_cast<const char*>(blob->data), blob->size}) ? kSceneSent : EXIT_FAILURE;
  } catch (const std::exception& e) {
    return Failed(send, e.what());
  } catch (...) {
    return Failed(send, "the import library failed");
  }
}

// Why a child that sent no scene ended.
std::string Failure(const ChildProcessResult& result, uint64_t memoryBytes, uint32_t ms) {
  using Ending = ChildProcessResult::Ending;
  ZYRString text;
  switch (result.ending) {
    case Ending::kNotStarted: return "the import process could not be started";
    case Ending::kTimedOut: text.Format("the import took longer than %g seconds", ms / 1000.0); break;
    case Ending::kOutOfMemory:
      text.Format("the import needed more than %llu MB of memory", static_cast<unsigned long long>(memoryBytes >> 20));
      break;
    case Ending::kSignalled:
      if (result.code == SIGABRT) return "the import library aborted";
      if (result.code == 0) return "the import library crashed";
      text.Format("the import library crashed (signal %d)", result.code);
      break;
    case Ending::kExited:
      if (result.code == kImportFailed) return result.output;
      text.Format("the import process ended with status %d", result.code);
      break;
  }
  return text.GetStr();
}

bool FacesInRange(const aiScene& scene) {
  for (uint32_t m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh& mesh = *scene.mMeshes[m];
    for (uint32_t f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      for (uint32_t i = 0; i < face.mNumIndices; ++i)
        if (face.mIndices[i] >= mesh.mNumVertices) return false;
    }
  }
  return true;
}

}  // namespace

const aiScene* ReadImportedScene(const std::string& blob, std::string& failure) {
  if (blob.size() > UINT32_MAX) {
    failure = "the imported scene is larger than 4 GB";
    return nullptr;
  }
  if (!AssbinWithinBounds(blob)) {
    failure = "the import process sent a damaged scene";
    return nullptr;
  }
  try {
    const aiScene* scene = aiImportFileFromMemory(blob.data(), unsigned(blob.size()), 0, "assbin");
    if (!scene) failure = aiGetErrorString();
    if (!scene || FacesInRange(*scene)) return scene;
    aiReleaseImport(scene);
    failure = "the import process sent a damaged scene";
  } catch (const std::exception& e) {
    failure = e.what();
  }
  return nullptr;
}

std::string LowerExtension(const char* fileName) {
  const char* dot = std::strrchr(fileName, '.');
  std::string extension = dot ? dot : "";
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

const aiScene* ImportModelScene(const char* fileName, bool withChildren, std::string& failure) {
  const uint64_t fileBytes = cFile::Exists(fileName) ? cFile::GetFileSize(fileName) : 0;
  const uint64_t memoryBytes = fixedMemory ? fixedMemory : kMemoryFloor + kMemoryPerFileByte * fileBytes;
  const uint32_t ms = fixedMs ? fixedMs : uint32_t(kTimeFloorMs + kMsPerFileMegabyte * (fileBytes >> 20));
  const ChildProcessResult result = winapi::host::RunInChildProcess(
      [&](const ChildSend& send) { return ImportInChild(fileName, withChildren, send); }, PathStateLock(), memoryBytes,
      ms);
  if (result.ending == ChildProcessResult::Ending::kExited && result.code == kSceneSent)
    return ReadImportedScene(result.output, failure);
  failure = Failure(result, memoryBytes, ms);
  return nullptr;
}

void SetModelImportLimits(uint64_t memoryBytes, uint32_t milliseconds) {
  fixedMemory = memoryBytes;
  fixedMs = milliseconds;
}

}  // namespace zyr
