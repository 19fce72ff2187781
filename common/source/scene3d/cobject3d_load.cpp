// Loading a model file into an object: the choice of reader by extension, the OBJ and ".zyo"
// readers' share, and the save command's reports.
#include <assimp/BaseImporter.h>
#include <assimp/Importer.hpp>
#include <assimp/importerdesc.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/apperrors.h"
#include "files/cfile.h"
#include "files/filepaths.h"
#include "scene3d/cmesh.h"
#include "scene3d/colladacheck.h"
#include "scene3d/cobject3d.h"
#include "scene3d/gltfcheck.h"
#include "scene3d/objectfilereader.h"
#include "zyr.h"

namespace zyr {
namespace {

// The text from the last "." lower-cased; empty without a ".".
std::string LowerExtension(const char* fileName) {
  const char* dot = std::strrchr(fileName, '.');
  std::string extension = dot ? dot : "";
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// The import library reads many more formats, some of them unsafely from a damaged file (a
// crash, memory without bound): it is given only those that the engine supports and tests.
constexpr const char* kAssimpFormats[] = {".dae", ".fbx", ".glb", ".gltf", ".x"};
constexpr const char* kModelFormats = ".obj, .zyo, .dae, .fbx, .glb, .gltf and .x";

bool ReadThroughAssimp(const std::string& extension) {
  return std::find(std::begin(kAssimpFormats), std::end(kAssimpFormats), extension) != std::end(kAssimpFormats);
}

// When no reader of the file's extension claims it, the library looks for a reader by the file's
// contents among all it has, which would reach the formats kept away from it.
bool ClaimedByItsFormat(const char* realPath, const std::string& extension) {
  const Assimp::Importer importer;
  for (size_t i = 0; i < importer.GetImporterCount(); ++i) {
    const aiImporterDesc* info = importer.GetImporterInfo(i);
    std::istringstream extensions(info ? info->mFileExtensions : "");
    for (std::string listed; extensions >> listed;)
      if ("." + listed == extension && importer.GetImporter(i)->CanRead(realPath, importer.GetIOHandler(), false))
        return true;
  }
  return false;
}

// Why the import library must not read the file, or empty. A file that cannot be found goes on
// to the library, which reports it.
std::string AssimpRefusal(const char* fileName, const std::string& extension) {
  ZYRString path(fileName);
  if (!GetRealPath(path)) return {};
  const bool collada = extension == ".dae", gltf = extension == ".gltf" || extension == ".glb";
  std::string bytes;
  cFile file;
  if ((collada || gltf) && file.OpenToRead(fileName)) {
    bytes.resize(file.GetSize());
    bytes.resize(size_t(std::max(0, bytes.empty() ? 0 : file.ReadData(bytes.data(), uint32_t(bytes.size())))));
  }
  // The glTF readers read a binary file's chunks while they decide whether to claim it.
  if (const std::string damage = gltf ? FindGltfChunkDamage(bytes) : ""; !damage.empty()) return damage;
  if (!ClaimedByItsFormat(path.GetStr(), extension)) return "its contents are not of the " + extension + " format";
  if (collada) return FindColladaDamage(bytes);
  return gltf ? FindGltfDamage(bytes) : "";
}

}  // namespace

void cObject3D::LoadObject(const char* fileName, int withChildren, float height) {
  if (!fileName) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load object, no file name given");
    return;
  }
  if (!std::isfinite(height)) {
    ReportMessage("Error", __FILE__, __LINE__, "Failed to load object \"%s\" - the height must be a finite number",
                  fileName);
    return;
  }
  textureCount = 0;
  const std::string extension = LowerExtension(fileName);
  if (extension == ".obj") {
    LoadObj(fileName, height);
  } else if (extension == ".zyo") {
    LoadZyo(fileName);
  } else if (ReadThroughAssimp(extension)) {
    const std::string refusal = AssimpRefusal(fileName, extension);
    if (refusal.empty())
      LoadWithAssimp(fileName, withChildren != 0, height);
    else
      ReportMessage("Error", __FILE__, __LINE__, "Failed to load object \"%s\" - %s", fileName, refusal.c_str());
  } else {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Failed to load object \"%s\" - unsupported file format, the formats read are %s", fileName,
                  kModelFormats);
  }
}

void cObject3D::LoadObj(const char* fileName, float height) {
  cFile file;
  if (!file.OpenToRead(fileName)) {
    ReportMessage("Warning", __FILE__, __LINE__, "Failed to load object \"%s\", file not found", fileName);
    return;
  }
  const uint32_t size = file.GetSize();
  std::unique_ptr<char[]> text(new char[size_t(size) + 1]);
  const int read = size ? file.ReadData(text.get(), size) : 0;
  file.Close();
  if (read <= 0) {
    ReportMessage("Warning", __FILE__, __LINE__, "Failed to load object \"%s\", file contains no data", fileName);
    return;
  }
  // Lines are cut at every line feed, in place; the reader trims them.
  text[read] = 0;
  std::vector<char*> lines{text.get()};
  for (int i = 0; i < read; ++i)
    if (text[i] == '\n') {
      text[i] = 0;
      lines.push_back(text.get() + i + 1);
    }
  DeleteMeshes();
  cMesh* mesh = new cMesh(this);
  mesh->LoadOBJ(uint32_t(lines.size()), lines.data(), height, fileName);
  AddMesh(mesh, true);
}

void cObject3D::LoadZyo(const char* fileName) {
  DeleteMeshes();
  ObjectFileContents contents;
  const bool read = ObjectFileReader::LoadFile(fileName, this, contents);
  if (contents.hasPosition) SetNodePosition(contents.position[0], contents.position[1], contents.position[2]);
  if (contents.hasRotation)
    SetNodeRotation(contents.rotation[0], contents.rotation[1], contents.rotation[2], contents.rotation[3]);
  for (std::unique_ptr<cMesh>& mesh : contents.meshes) AddMesh(mesh.release(), false);
  if (read) CreateCollisionData();
}

void cObject3D::SaveObject(const char* fileName) {
  if (!std::strchr(fileName, '.'))
    Error("Failed to save object, no file extension found");
  else
    Error("Failed to save object, unrecognised fileextension. Only .DAE and .OBJ are currently supported");
}

}  // namespace zyr
