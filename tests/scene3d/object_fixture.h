// 3D objects over the recording renderer: the mesh fixture, with every object deleted at the end.
#pragma once

#include <string>

#include "mesh_fixture.h"
#include "scene3d/cobject3d.h"
#include "support/temp_folder.h"
#include "zyr.h"

namespace scene3dtest {

// The sample models of the assimp-testmodels package, and among them a skinned one (40 nodes,
// 3 animations).
inline const std::string kModels = "/usr/share/assimp/models/";
inline const std::string kSkinned = kModels + "X/Testwuson.X";

class Objects : public Meshes {
 protected:
  ~Objects() override { zyr::DeleteAllObjects(); }

  // A file in a temporary folder, named the way the engine opens it.
  std::string RawFile(const std::string& name, const std::string& bytes) {
    return "raw:" + folder.Write(name, bytes).string();
  }

  zyrtest::TempFolder folder;
};

}  // namespace scene3dtest
