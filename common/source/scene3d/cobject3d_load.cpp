// Loading a model file into an object: the choice of reader by extension, the OBJ and ".zyo"
// readers' share, and the save command's reports.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/apperrors.h"
#include "files/cfile.h"
#include "scene3d/assimpimport.h"
#include "scene3d/cmesh.h"
#include "scene3d/cobject3d.h"
#include "scene3d/objectfilereader.h"
#include "zyr.h"

namespace zyr {
namespace {

// The import library reads many more formats: it is given only those that the engine supports
// and tests.
constexpr const char* kAssimpFormats[] = {".dae", ".fbx", ".glb", ".gltf", ".x"};
constexpr const char* kModelFormats = ".obj, .zyo, .dae, .fbx, .glb, .gltf and .x";

// The comparison is exact, so the extension must arrive with its dot and in lower case, as in
// ".fbx".
bool ReadThroughAssimp(const std::string& extension) {
  return std::find(std::begin(kAssimpFormats), std::end(kAssimpFormats), extension) != std::end(kAssimpFormats);
}

}  // namespace

// A null name or a height that is not finite returns before anything in the object changes. The
// height reaches the OBJ and Assimp readers only; a ".zyo" file is loaded without it.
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
  // LoadWithAssimp appends names from textureCount onwards, so without this reset a second load
  // would add to the names of the first.
  textureCount = 0;
  const std::string extension = LowerExtension(fileName);
  if (extension == ".obj") {
    LoadObj(fileName, height);
  } else if (extension == ".zyo") {
    LoadZyo(fileName);
  } else if (ReadThroughAssimp(extension)) {
    LoadWithAssimp(fileName, withChildren != 0, height);
  } else {
    ReportMessage("Error", __FILE__, __LINE__,
                  "Failed to load object \"%s\" - unsupported file format, the formats read are %s", fileName,
                  kModelFormats);
  }
}

// The file is read in full before DeleteMeshes runs, so a missing or empty file leaves the
// object's present meshes in place.
void cObject3D::LoadObj(const char* fileName, float height) {
  cFile file;
  if (!file.OpenToRead(fileName)) {
    ReportMessage("Warning", __FILE__, __LINE__, "Failed to load object \"%s\", file not found", fileName);
    return;
  }
  const uint32_t size = file.GetSize();
  // The extra byte holds the terminator written at text[read], which ends the last line when the
  // file has no final line feed.
  std::unique_ptr<char[]> text(new char[size_t(size) + 1]);
  const int read = size ? file.ReadData(text.get(), size) : 0;
  file.Close();
  if (read <= 0) {
    ReportMessage("Warning", __FILE__, __LINE__, "Failed to load object \"%s\", file contains no data", fileName);
    return;
  }
  // Lines are cut at every line feed, in place; the reader trims them.
  text[read] = 0;
  // The pointers lead into text, which must stay alive until LoadOBJ returns. The text "v\nf\n"
  // gives three lines: "v", "f" and an empty one after the last line feed.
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
  // The object takes over each mesh here; release() keeps contents from deleting it at the end of
  // the method.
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
