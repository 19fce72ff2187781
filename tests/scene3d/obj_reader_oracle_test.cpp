// Every OBJ file of the Assimp test models, read by the engine and by tinyobjloader: the same
// triangles (each face fanned from its first corner) with the same positions, normals and
// texture coordinates, and as many vertices as distinct face corners.
#include <tiny_obj_loader.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "mesh_fixture.h"
#include "obj_lines.h"

namespace {

using scene3dtest::Meshes;
using scene3dtest::ObjLines;
using zyr::cMesh;

constexpr const char* kModelFolder = "/usr/share/assimp/models";

// The files the engine's reader refuses, with the reason it gives.
const std::map<std::string, std::string> kRefused = {
    {"OBJ/box_UTF16BE.obj", "no vertex position data found"},  // not 8-bit text
    {"OBJ/point_cloud.obj", "no polygon data found"},         {"OBJ/testline.obj", "no polygon data found"},
    {"OBJ/testpoints.obj", "no polygon data found"},          {"invalid/empty.obj", "no vertex position data found"},
    {"invalid/malformed.obj", "position index out of range"},  // refused by tinyobjloader too
};

// tinyobjloader keeps only the first 168 corners of this file's face of 936; the engine keeps
// every corner: 934 triangles, and 2 for each of the five quads.
constexpr const char* kLongFace = "OBJ/box_longline.obj";
constexpr uint32_t kLongFaceIndices = 3 * (934 + 10);

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ObjReaderOracle : public Meshes {};

TEST_F(ObjReaderOracle, AssimpTestModelsAgreeWithTinyObjLoader) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kModelFolder)) {
    if (entry.path().extension() == ".obj") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 20u) << "assimp-testmodels is not installed";

  for (const auto& path : files) {
    const std::string name = std::filesystem::relative(path, kModelFolder).string();
    SCOPED_TRACE(name);
    ObjLines lines(ReadFile(path));
    cMesh mesh(nullptr);
    mesh.LoadOBJ(lines.Count(), lines.Lines(), 0, name.c_str());
    const std::string messages = TakeMessages();
    if (kRefused.count(name)) {
      EXPECT_EQ(messages, Line("Failed to load object \"" + name + "\", " + kRefused.at(name)));
      EXPECT_EQ(mesh.vertexCount, 0u);
      continue;
    }
    ASSERT_EQ(messages, "");
    if (name == kLongFace) {
      EXPECT_EQ(mesh.indexCount, kLongFaceIndices);
      continue;
    }

    tinyobj::ObjReaderConfig config;
    config.triangulate = false;
    config.vertex_color = false;
    config.mtl_search_path = path.parent_path().string();
    tinyobj::ObjReader reader;
    ASSERT_TRUE(reader.ParseFromFile(path.string(), config)) << reader.Error();
    const tinyobj::attrib_t& attrib = reader.GetAttrib();

    // Corners in the engine's index order, and the distinct ones.
    std::vector<tinyobj::index_t> corners;
    std::set<std::tuple<int, int, int>> distinct;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
      size_t at = 0;
      for (const unsigned count : shape.mesh.num_face_vertices) {
        const tinyobj::index_t* face = &shape.mesh.indices[at];
        at += count;
        if (count < 3) continue;
        for (unsigned k = 0; k < count; ++k)
          distinct.insert({face[k].vertex_index, face[k].texcoord_index, face[k].normal_index});
        for (unsigned k = 2; k < count; ++k) corners.insert(corners.end(), {face[0], face[k - 1], face[k]});
      }
    }
    ASSERT_EQ(mesh.indexCount, corners.size());
    EXPECT_EQ(mesh.vertexCount, distinct.size());
    const zyr::cVertexAttrib* position = mesh.GetAttribute(cMesh::kPosition);
    const zyr::cVertexAttrib* normal = mesh.GetAttribute(cMesh::kNormal);
    const zyr::cVertexAttrib* uv = mesh.GetAttribute(cMesh::kUV);
    EXPECT_EQ(normal != nullptr, !attrib.normals.empty());
    EXPECT_EQ(uv != nullptr, !attrib.texcoords.empty());
    for (size_t i = 0; i < corners.size(); ++i) {
      const uint32_t v = mesh.indices[i];
      const tinyobj::index_t c = corners[i];
      const float* p = position->Floats() + v * 3;
      const float* q = &attrib.vertices[size_t(c.vertex_index) * 3];
      ASSERT_TRUE(p[0] == q[0] && p[1] == q[1] && p[2] == -q[2]) << "corner " << i;
      if (normal && c.normal_index >= 0) {
        const float* n = normal->Floats() + v * 3;
        const float* m = &attrib.normals[size_t(c.normal_index) * 3];
        const float length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        if (length > 0.00001f) {
          ASSERT_NEAR(n[0], m[0] / length, 1e-6f) << "corner " << i;
          ASSERT_NEAR(n[2], -m[2] / length, 1e-6f) << "corner " << i;
        }
      }
      if (uv && c.texcoord_index >= 0) {
        const float* t = uv->Floats() + v * 2;
        const float* s = &attrib.texcoords[size_t(c.texcoord_index) * 2];
        ASSERT_TRUE(t[0] == s[0] && t[1] == 1 - s[1]) << "corner " << i;
      }
    }
  }
}

}  // namespace
