// Model files before the import library: damaged COLLADA files that took the program down end the
// load with its report and the program goes on, every rule of the COLLADA check refuses its damage
// in a small document, glTF files that the library would read beyond their data are refused, a
// file that no reader of its extension claims never reaches the library's other readers, and the
// sample COLLADA documents that loaded still load.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "object_fixture.h"
#include "scene3d/colladacheck.h"
#include "scene3d/colladascan.h"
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

// A triangle as a triangle list and as a polygon list, skinned to one bone.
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
 <library_controllers><controller id="c"><skin source="#g">
  <source id="j"><Name_array id="j-a" count="1">Bone</Name_array><technique_common><accessor source="#j-a" count="1">
   <param name="JOINT" type="name"/></accessor></technique_common></source>
  <source id="m"><float_array id="m-a" count="16">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</float_array>
   <technique_common><accessor source="#m-a" count="1" stride="16"><param name="TRANSFORM" type="float4x4"/>
   </accessor></technique_common></source>
  <source id="w"><float_array id="w-a" count="1">1</float_array><technique_common><accessor source="#w-a" count="1">
   <param name="WEIGHT" type="float"/></accessor></technique_common></source>
  <joints><input semantic="JOINT" source="#j"/><input semantic="INV_BIND_MATRIX" source="#m"/></joints>
  <vertex_weights count="3">
   <input semantic="JOINT" source="#j" offset="0"/><input semantic="WEIGHT" source="#w" offset="1"/>
   <vcount>1 1 1</vcount><v>0 0 0 0 0 0</v></vertex_weights>
 </skin></controller></library_controllers>
</COLLADA>
)";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string Utf16(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) out += {c, '\0'};
  return out;
}

TEST(ColladaCheck, EachDamageIsRefusedWithWhatIsWrong) {
  const struct {
    const char* damage;
    std::string from, to, reason;  // reason after "damaged COLLADA document, "
  } cases[] = {
      {"none", "", "", ""},
      {"an array longer than its count", R"("pos-a" count="9")", R"("pos-a" count="12")",
       R"(the float_array "pos-a" holds 9 values where its count says 12)"},
      {"bind poses shorter than their accessor", R"("m-a" count="16")", R"("m-a" count="08")",
       R"(the float_array "m-a" holds 16 values where its count says 8)"},
      {"an array without a count", R"("w-a" count="1")", R"("w-a")", R"(the float_array "w-a" has no count)"},
      {"a word among floats", "1.5e0 -0<", "1.5e0 nan<",
       R"(the float_array "pos-a" holds a value that is not a number)"},
      {"markup among floats", "1.5e0 -0<", "1.5e0<!-- -->-0<",
       R"(the <float_array> "pos-a" holds markup among its values)"},
      {"an accessor past its array", R"(source="#pos-a" count="3")", R"(source="#pos-a" count="4")",
       R"(the accessor of the source "pos" reads past the end of its array)"},
      {"a matrix wider than its stride", R"(count="1" stride="16")", R"(count="1" stride="9")",
       R"(the accessor of the source "m" reads past the end of its array)"},
      {"an accessor of a missing array", R"(source="#w-a")", R"(source="#x-a")",
       R"(the source "w" reads the array "#x-a", which the document does not hold)"},
      {"names where positions belong", R"(<float_array id="pos-a" count="9">0 0 0 1 0 0 0 1.5e0 -0</float_array>)",
       R"(<Name_array id="pos-a" count="9">a b c d e f g h i</Name_array>)",
       R"(an input of a <vertices> reads "#pos", which holds no numbers)"},
      {"an index past its source", "<p>0 1 2</p>", "<p>0 1 3</p>",
       "an index list of a <triangles> holds a value that is not an index of its inputs"},
      {"stray bytes in an index list", "<p>0 1 2</p>", "<p>0 \xC3\xA9\x37 2</p>",
       "an index list of a <triangles> holds a value that is not an index of its inputs"},
      {"fewer indices than the count", R"(<triangles count="1">)", R"(<triangles count="2">)",
       "a <triangles> holds 3 indices where its count says 6"},
      {"vertex counts past the index list", "<vcount>3</vcount>", "<vcount>4</vcount>",
       "the vertex counts of a <polylist> do not match its count and index list"},
      {"a negative joint index", "<v>0 0 0 0 0 0</v>", "<v>-1 0 0 0 0 0</v>",
       "an index list of a <vertex_weights> holds a value that is not an index of its inputs"},
      {"more joints than bind poses",
       R"(count="1">Bone</Name_array><technique_common><accessor source="#j-a" count="1">)",
       R"(count="2">Bone Tip</Name_array><technique_common><accessor source="#j-a" count="2">)",
       "the inputs of a <joints> hold different numbers of items"},
      {"an input of a missing source", R"(semantic="WEIGHT" source="#w")", R"(semantic="WEIGHT" source="#x")",
       R"(an input of a <vertex_weights> reads "#x", which the document does not hold)"},
      {"an offset past the inputs", R"(source="#w" offset="1")", R"(source="#w" offset="7")",
       "an input of a <vertex_weights> has no offset among its inputs"},
      {"a mismatched end tag", "</mesh>", "</mash>", "the end tag </mash> closes no open element of that name"},
      {"an unclosed root", "</COLLADA>", "", "the element <COLLADA> is not closed"},
      {"text after the root", "</COLLADA>", "</COLLADA>}", "text stands outside the root element"},
      {"a document type", "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\"?><!DOCTYPE c>",
       "it holds a document type or another declaration"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    const std::string document = c.from.empty() ? kSoundDocument : Replaced(kSoundDocument, c.from, c.to);
    const std::string expected = c.reason.empty() ? "" : "damaged COLLADA document, " + c.reason;
    EXPECT_EQ(zyr::FindColladaDamage(document), expected);
    EXPECT_EQ(zyr::FindColladaDamage(Utf16(document)), expected);
  }
}

TEST(ColladaCheck, NestingIsRefusedBeyondItsLimitWithoutRecursion) {
  // A megabyte of open elements: the check's stack is its own and stops at the limit.
  std::string deep = "<COLLADA>";
  while (deep.size() < (1 << 20)) deep += "<node>";
  EXPECT_EQ(zyr::FindColladaDamage(deep), "damaged COLLADA document, its elements are nested too deeply");
  std::string limit = "<COLLADA>";
  for (size_t depth = 1; depth < zyr::kMaxXmlDepth; ++depth) limit += "<node>";
  for (size_t depth = 1; depth < zyr::kMaxXmlDepth; ++depth) limit += "</node>";
  EXPECT_EQ(zyr::FindColladaDamage(limit + "</COLLADA>"), "");
}

TEST_F(Objects, DamagedColladaFilesEndTheLoadWithItsReport) {
  const struct {
    const char* input;  // of tests/inputs
    const char* reason;
  } cases[] = {
      // The import library asserted and aborted the program.
      {"collada-short-bind-poses.dae",
       R"(the float_array "Armature_Cube-skin-bind_poses-array" holds 16 values where its count says 8)"},
      // The import library grew to 14 GB before failing.
      {"collada-bad-index-list.dae", "an index list of a <polylist> holds a value that is not an index of its inputs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string file = "raw:" + zyrtest::TestInput(c.input).string();
    for (const bool withChildren : {false, true}) {
      const uint32_t id = withChildren ? zyr::LoadObjectWithChildren(file.c_str()) : zyr::LoadObject(file.c_str());
      EXPECT_EQ(zyr::GetObjectNumMeshes(id), 0u);
      EXPECT_EQ(TakeMessages(), Line("Failed to load object \"" + file + "\" - damaged COLLADA document, " + c.reason));
    }
  }
  // The program goes on, and loads the sound model that the second file was damaged from.
  const std::string sound = kModels + "Collada/box_nested_animation.dae";
  if (!std::filesystem::exists(sound)) GTEST_SKIP() << "assimp-testmodels is not installed";
  EXPECT_EQ(zyr::GetObjectNumAnimations(zyr::LoadObjectWithChildren(("raw:" + sound).c_str())), 1);
}

// A binary glTF file of the JSON alone.
std::string Glb(std::string json) {
  json.append((4 - json.size() % 4) % 4, ' ');
  const uint32_t words[] = {2, uint32_t(20 + json.size()), uint32_t(json.size())};
  std::string file = "glTF";
  file.append(reinterpret_cast<const char*>(words), sizeof words);
  return file + "JSON" + json;
}

TEST_F(Objects, GltfFilesTheLibraryWouldReadBeyondTheirDataAreRefused) {
  const std::string skin = kModels + "glTF2/simple_skin/simple_skin.gltf";
  if (!std::filesystem::exists(skin)) GTEST_SKIP() << "assimp-testmodels is not installed";
  const std::string sound = ReadBytes(skin);
  // The format lets a skin leave them out; the import library then ended the program.
  const std::string noBindMatrices = Replaced(sound, "\"inverseBindMatrices\" : 4,", "");
  const std::string skinReason = "a skin has no inverse bind matrices, which the import library cannot do without";
  // The rotation keys' accessor, 12 of them, the last 192 bytes of its view: the library copied 13.
  const std::string longKeys = Replaced(sound, "\"count\" : 12,\n    \"type\" : \"VEC4\"",
                                        "\"count\" : 13,\n    \"type\" : \"VEC4\"");
  const struct {
    const char* damage;
    const char* name;
    std::string bytes;
    std::string reason;  // empty: it loads
  } cases[] = {
      {"none", "skin.gltf", sound, ""},
      {"a skin without inverse bind matrices", "skin.gltf", noBindMatrices, skinReason},
      {"the same in a binary file", "skin.glb", Glb(noBindMatrices), skinReason},
      {"an accessor longer than its view", "skin.gltf", longKeys, "an accessor does not lie inside its buffer view"},
      // The library allocated the 4 GB that the chunk's length said.
      {"a binary chunk longer than the file", "skin.glb", Glb(sound).replace(12, 4, "\x70\x05\xFF\xFF", 4),
       "its chunks do not match its length"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    const std::string file = RawFile(c.name, c.bytes);
    const uint32_t id = zyr::LoadObjectWithChildren(file.c_str());
    EXPECT_EQ(zyr::GetObjectNumMeshes(id), c.reason.empty() ? 1u : 0u);
    EXPECT_EQ(TakeMessages(), c.reason.empty() ? "" : Line("Failed to load object \"" + file + "\" - " + c.reason));
  }
}

TEST_F(Objects, AFileThatNoReaderOfItsExtensionClaimsIsRefused) {
  // The library would look for a reader by the contents among all it has.
  const std::string md5 = kModels + "MD5/SimpleCube.md5mesh", off = kModels + "invalid/OutOfMemory.off";
  if (!std::filesystem::exists(md5) || !std::filesystem::exists(off))
    GTEST_SKIP() << "assimp-testmodels is not installed";
  const struct {
    const char* name;
    std::string bytes;
    const char* before;
  } cases[] = {
      {"model.gltf", ReadBytes(zyrtest::TestInput("collada-short-bind-poses.dae")), "the COLLADA reader aborted"},
      {"model.gltf", ReadBytes(off), "the OFF reader took memory without bound"},
      {"model.glb", ReadBytes(md5).substr(0, 1075), "the MD5 reader read half a mesh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    const std::string file = RawFile(c.name, c.bytes);
    const uint32_t id = zyr::LoadObjectWithChildren(file.c_str());
    EXPECT_EQ(zyr::GetObjectNumMeshes(id), 0u);
    EXPECT_EQ(TakeMessages(), Line("Failed to load object \"" + file + "\" - its contents are not of the " +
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
