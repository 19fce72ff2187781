// Model files through the import library, which reads them in a process of its own: a damaged
// file that crashes the library, aborts it, overflows its stack or takes memory or time without
// bound ends the load with its report naming what happened, and the program goes on; valid files
// of unusual form load; a file that no reader of its extension claims is refused, and the
// sample COLLADA documents load.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "object_fixture.h"
#include "scene3d/assimpimport.h"
#include "support/memory_ceiling.h"
#include "support/test_inputs.h"

namespace {

using scene3dtest::kModels;
using scene3dtest::Objects;

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Imports may take 128 MB and 5 seconds: the damaged files reach either limit soon, the sound
// ones stay far below both.
class ImportedModels : public Objects {
 protected:
  static constexpr uint64_t kMemoryLimit = uint64_t(128) << 20;
  ImportedModels() { zyr::SetModelImportLimits(kMemoryLimit, 5000); }
  ~ImportedModels() override { zyr::SetModelImportLimits(0, 0); }

  // The load's one report, or empty when it loaded meshes without one.
  std::string Load(const std::string& file, bool withChildren) {
    const uint32_t id = withChildren ? zyr::LoadObjectWithChildren(file.c_str()) : zyr::LoadObject(file.c_str());
    const std::string messages = TakeMessages();
    const uint32_t parts = zyr::GetObjectNumMeshes(id) + zyr::GetObjectNumChildren(id);
    EXPECT_EQ(parts > 0, messages.empty()) << parts << " meshes and child objects with " << messages;
    zyr::DeleteObjectWithChildren(id);
    return messages;
  }

  // Whether the messages are one line, the load's error report of the file.
  static bool Refused(const std::string& messages, const std::string& file) {
    const std::string start = Line("Failed to load object \"" + file + "\" - ");
    return messages.starts_with(start.substr(0, start.size() - 1)) && messages.find('\n') == messages.size() - 1;
  }
};

// A triangle as a triangle list and as a polygon list.
const std::string kSoundDocument = R"(<?xml version="1.0"?>
<COLLADA version="1.4.1">
 <library_geometries><geometry id="g"><mesh>
  <source id="pos"><float_array id="pos-a" count="9">0 0 0 1 0 0 0 1.5e0 -0</float_array>
   <technique_common><accessor source="#pos-a" count="3" stride="3">
    <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
   </accessor></technique_common></source>
  <vertices id="v"><input semantic="POSITION" source="#pos"/></vertices>
  <triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p></triangles>
  <polylist count="1"><input semantic="VERTEX" source="#v" offset="0"/><vcount>3</vcount><p>2 1 0</p></polylist>
 </mesh></geometry></library_geometries>
 <library_visual_scenes><visual_scene id="s"><node id="n"><instance_geometry url="#g"/></node></visual_scene>
 </library_visual_scenes>
 <scene><instance_visual_scene url="#s"/></scene>
</COLLADA>
)";

// A glTF 2 triangle, its buffer (three positions, three indices) held in the file or in a
// binary file's second chunk.
std::string GltfTriangle(bool binary) {
  const std::string buffer = binary ? R"({"byteLength":44})"
                                    : R"({"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAA)"
                                      R"(AAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA=","byteLength":44})";
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
         R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],"buffers":[)" + buffer +
         R"(],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],)"
         R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
         R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}]})";
}

void AppendWord(std::string& bytes, uint32_t word) { bytes.append(reinterpret_cast<const char*>(&word), 4); }

// A binary glTF file of the JSON and the binary chunk, followed by bytes that its length leaves
// out.
std::string Glb(std::string json, const std::string& bin, const std::string& trailing = "") {
  json.append((4 - json.size() % 4) % 4, ' ');
  std::string chunks;
  AppendWord(chunks, uint32_t(json.size()));
  chunks += "JSON" + json;
  if (!bin.empty()) {
    AppendWord(chunks, uint32_t(bin.size()));
    chunks += "BIN";
    chunks += '\0';
    chunks += bin;
  }
  std::string file = "glTF";
  AppendWord(file, 2);
  AppendWord(file, uint32_t(12 + chunks.size()));
  return file + chunks + trailing;
}

// The triangle's buffer: positions (0 0 0) (1 0 0) (0 1 0), indices 0 1 2 and two bytes of padding.
std::string TriangleBuffer() {
  std::string bin;
  for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) bin.append(reinterpret_cast<const char*>(&f), 4);
  for (uint16_t i : {0, 1, 2, 0}) bin.append(reinterpret_cast<const char*>(&i), 2);
  return bin;
}

// The memory ceiling of the tests' support fails exactly under AddressSanitizer.
constexpr bool kAddressSanitizer = !zyrtest::kMemoryCeilingWorks;

TEST_F(ImportedModels, DamagedFilesEndTheLoadWithItsReportAndTheProgramGoesOn) {
  const struct {
    const char* input;
    // The library reads or writes past a block of its memory: AddressSanitizer ends the import
    // there; elsewhere the library may go on unharmed, and the file load.
    bool pastABlock;
  } cases[] = {
      // Crashes, aborts and overflows of the library.
      {"gltf-escaped-member-name-hides-skin-without-inverse-bind-matrices.gltf", false},
      {"gltf-escaped-member-name-hides-accessor-past-its-view.gltf", true},
      {"gltf1-accessor-longer-than-its-buffer-view.gltf", false},
      {"collada-vertex-weights-fewer-than-positions.dae", true},
      {"collada-vertex-weights-count-zero.dae", false},
      {"collada-node-instances-itself.dae", false},
      {"collada-matrix-element-animated-with-whole-matrices.dae", true},
      {"collada-matrix-animation-two-matrices-per-key.dae", true},
      {"collada-bind-pose-array-of-one-float.dae", false},
      {"collada-short-bind-poses.dae", false},
      // Memory and time without bound.
      {"x-mesh-claims-200-million-vertices.x", false},
      {"collada-zip-archive-manifest-inflates-to-256MiB.dae", false},
      {"collada-3000-sets-each-reading-3000-position-inputs.dae", false},
      {"collada-bad-index-list.dae", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string file = "raw:" + zyrtest::TestInput(c.input).string();
    for (const bool withChildren : {false, true}) {
      const std::string messages = Load(file, withChildren);
      const bool mayLoad = c.pastABlock && !kAddressSanitizer;
      EXPECT_TRUE(Refused(messages, file) || (mayLoad && messages.empty())) << messages;
    }
  }
  // A binary file whose chunk claims 4 GB, which the library allocated.
  const std::string longChunk =
      RawFile("chunk.glb", Glb(GltfTriangle(true), TriangleBuffer()).replace(12, 4, "\x70\x05\xFF\xFF", 4));
  EXPECT_TRUE(Refused(Load(longChunk, true), longChunk));
  // The program goes on, and loads a sound model.
  EXPECT_EQ(Load(RawFile("sound.dae", kSoundDocument), true), "");
}

TEST_F(ImportedModels, HowTheImportEndedIsReported) {
  const struct {
    const char* input;
    const char* ending;
    const char* reason;
  } cases[] = {
      {"gltf1-accessor-longer-than-its-buffer-view.gltf", "aborts", "the import library aborted"},
      {"collada-vertex-weights-count-zero.dae", "reads at a null pointer", "the import library crashed (signal 11)"},
      {"collada-node-instances-itself.dae", "overflows its stack", "the import library crashed (signal 11)"},
      {"collada-bad-index-list.dae", "fills its memory", "the import needed more than 128 MB of memory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending);
    const std::string file = "raw:" + zyrtest::TestInput(c.input).string();
    EXPECT_EQ(Load(file, true), Line("Failed to load object \"" + file + "\" - " + c.reason));
  }
  EXPECT_EQ(Load("missing.dae", true),
            Line("Failed to load object \"missing.dae\" - Unable to open file \"missing.dae\"."));
  // Quadratic work, whose memory grows with its time: its first second is far from its end.
  zyr::SetModelImportLimits(8 * kMemoryLimit, 1000);
  const std::string slow =
      "raw:" + zyrtest::TestInput("collada-3000-sets-each-reading-3000-position-inputs.dae").string();
  EXPECT_EQ(Load(slow, false), Line("Failed to load object \"" + slow + "\" - the import took longer than 1 seconds"));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(ImportedModels, ValidFilesOfUnusualFormLoad) {
  const struct {
    const char* form;
    const char* name;
    std::string bytes;
  } cases[] = {
      {"the sound document", "model.dae", kSoundDocument},
      {"a long comment before the root", "model.dae",
       Replaced(kSoundDocument, "<COLLADA", "<!--" + std::string(300, '-').replace(0, 1, " ") + " --><COLLADA")},
      {"character data in an array", "model.dae",
       Replaced(kSoundDocument, ">0 0 0 1 0 0 0 1.5e0 -0<", "><![CDATA[0 0 0 1 0 0 0 1.5e0 -0]]><")},
      {"a comment in an array", "model.dae",
       Replaced(kSoundDocument, ">0 0 0 1 0 0 0 1.5e0 -0<", "><!-- x -->0 0 0 1 0 0 0 1.5e0 -0<")},
      {"a document type", "model.dae", Replaced(kSoundDocument, "<COLLADA", "<!DOCTYPE COLLADA><COLLADA")},
      {"an empty polygon list", "model.dae",
       Replaced(kSoundDocument, "</mesh>", R"(<polylist count="0"><input semantic="VERTEX" source="#v" offset="0"/>)"
                                           "</polylist></mesh>")},
      {"a gap among the input offsets", "model.dae",
       Replaced(kSoundDocument, R"(offset="0"/><p>0 1 2</p>)", R"(offset="1"/><p>9 0 9 1 9 2</p>)")},
      {"an index with a sign", "model.dae", Replaced(kSoundDocument, "<p>0 1 2</p>", "<p>+0 1 2</p>")},
      {"a character reference in an array", "model.dae", Replaced(kSoundDocument, "<p>0 1 2</p>", "<p>&#48; 1 2</p>")},
      {"an escaped member name", "model.gltf",
       Replaced(GltfTriangle(false), R"("bufferViews")", R"("\u0062ufferViews")")},
      {"an escaped value", "model.gltf", Replaced(GltfTriangle(false), R"("VEC3")", R"("VEC\u0033")")},
      {"a binary file", "model.glb", Glb(GltfTriangle(true), TriangleBuffer())},
      {"bytes after a binary file's chunks", "model.glb",
       Glb(GltfTriangle(true), TriangleBuffer(), std::string(8, '\0'))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(Load(RawFile(c.name, c.bytes), false), "");
    EXPECT_EQ(Load(RawFile(c.name, c.bytes), true), "");
  }
}

TEST_F(ImportedModels, AFileThatNoReaderOfItsExtensionClaimsIsRefused) {
  // The library would look for a reader by the contents among all it has: glTF 1 and 2 share
  // their extensions.
  const std::string md5 = kModels + "MD5/SimpleCube.md5mesh", off = kModels + "invalid/OutOfMemory.off";
  if (!std::filesystem::exists(md5) || !std::filesystem::exists(off))
    GTEST_SKIP() << "assimp-testmodels is not installed";
  const struct {
    const char* name;
    std::string bytes;
    const char* reader;
  } cases[] = {
      {"model.gltf", kSoundDocument, "COLLADA"},
      {"model.gltf", ReadBytes(off), "OFF"},
      {"model.glb", ReadBytes(md5).substr(0, 1075), "MD5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reader);
    const std::string file = RawFile(c.name, c.bytes);
    EXPECT_EQ(Load(file, true), Line("Failed to load object \"" + file + "\" - its contents are not of the " +
                                     std::filesystem::path(c.name).extension().string() + " format"));
  }
}

TEST_F(Objects, TheSampleColladaModelsStillLoad) {
  const struct {
    const char* file;  // of the Collada folder of the sample models
    uint32_t meshes;   // in the flat load
  } cases[] = {
      {"box_nested_animation.dae", 1}, {"COLLADA.dae", 2}, {"COLLADA_triangulate.dae", 2}, {"Cinema4D.dae", 1},
      {"ConcavePolygon.dae", 1}, {"anims_with_full_rotations_between_keys.DAE", 1}, {"cameras.dae", 1},
      {"cube_UTF8BOM.dae", 1}, {"cube_emptyTags.dae", 1}, {"cube_triangulate.dae", 1}, {"cube_tristrips.dae", 1},
      {"cube_with_2UVs.DAE", 1}, {"cube_xmlspecialchars.dae", 1}, {"duck.dae", 1}, {"duck_triangulate.dae", 1},
      {"earthCylindrical.DAE", 1}, {"kwxport_test_vcolors.dae", 3}, {"lights.dae", 1}, {"regr01.dae", 6},
      {"sphere.dae", 1}, {"sphere_triangulate.dae", 1}, {"teapot_instancenodes.DAE", 1}, {"teapots.DAE", 3},
  };
  if (!std::filesystem::exists(kModels + "Collada")) GTEST_SKIP() << "assimp-testmodels is not installed";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = "raw:" + kModels + "Collada/" + c.file;
    EXPECT_EQ(zyr::GetObjectNumMeshes(zyr::LoadObject(file.c_str())), c.meshes);
    const uint32_t tree = zyr::LoadObjectWithChildren(file.c_str());
    EXPECT_GT(zyr::GetObjectNumMeshes(tree) + zyr::GetObjectNumChildren(tree), 0u);
    EXPECT_EQ(TakeMessages().find("Failed to load"), std::string::npos);
  }
}

}  // namespace
