// The .zyo object reader: what each file gives the object and the one message it reports,
// meshes with their attributes, and the checks that keep a mesh whose data does not fit out.
#include "files/filepaths.h"
#include "mesh_fixture.h"
#include "scene3d/objectfilereader.h"
#include "support/temp_folder.h"

namespace {

using scene3dtest::Meshes;
using zyr::cMesh;
using zyr::ObjectFileContents;
using zyr::ObjectFileReader;

// Each test feeds the reader a text through Read, then compares three things: the returned bool,
// the values left in contents, and the messages collected by the base fixture.
class ObjectFile : public Meshes {
 protected:
  // Starts from fresh contents, so flags and meshes from the case before cannot pass for results
  // of this one. Without the reset, the mesh count of 1 in the refusal table would depend on how
  // many cases ran earlier.
  bool Read(const std::string& text) {
    contents = ObjectFileContents();
    return ObjectFileReader::LoadText("thing.zyo", text.data(), uint32_t(text.size()), nullptr, contents);
  }
  // The file name here has to match the one Read passes in, since the reader quotes it in its
  // report.
  static std::string Failed(const std::string& what) { return Line("Failed to load object \"thing.zyo\", " + what); }

  // Holds what the latest read produced. The path test at the end hands it to LoadFile directly,
  // without the reset that Read does.
  ObjectFileContents contents;
};

// A mesh that passes all checks: 3 vertices of 3 components need 9 floats, and the indices 0, 1, 2
// are below 3. The refusal table puts it before each bad mesh as the one that must survive, so it
// has to stay valid.
constexpr const char* kTriangle =
    "Mesh { VertexCount { 3 } IndexCount { 3 } Indices { 0, 1, 2 }\n"
    "  VertexAttrib { Name { \"position\" } Components { 3 } Data { 0,0,0, 1,0,0, 0,1,0 } } }\n";

// The expected text is the entire output of a read, so a second message after the first error
// fails the case just as a wrong one does.
TEST_F(ObjectFile, MessageTable) {
  const std::string eof = Failed("unexpected end of file reached, possibly missing a closing bracket }");
  // The two sides of the length limit: 30 letters pass as an unknown chunk, 31 are refused, and
  // the report then quotes the first 30.
  const std::string name30(30, 'n'), name31(31, 'n');
  const struct {
    std::string text;
    bool ok;
    // Kept apart from ok because a message does not imply failure: vertex data placed directly
    // under Object is reported, yet the read returns true.
    std::string messages;
  } cases[] = {
      {"Object { }", true, ""},
      {"", false, Failed("no object data chunk found")},
      {"  # only a comment", false, Failed("no object data chunk found")},
      {"Object {", false, Failed("no object data chunk found")},
      {"Object { " + name30 + " { } }", true, ""},
      {"Object { " + name31 + " { } }", false,
       Failed("file is incorrectly formatted, chunk name beginning \"" + name30 + "\" is too long (max 30)")},
      {"Object { Posi}tion { 1, 2, 3 } }", false,
       Failed("file is incorrectly formatted, chunk name beginning \"Posi\" contains an unexpected close bracket }")},
      {"Object { Position", false, Failed("unexpected end of file, perhaps a missing bracket?")},
      {"Object { Position { 1, 2 } }", false,
       Failed("file format error, not enough float values in float array \"Position\"")},
      {"Object { Position { 1, 2, 3, 4 } }", false,
       Failed("file format error, too many float values in float array \"Position\"")},
      {"Object { RotationQuat { 1, 0, 0 } }", false,
       Failed("file format error, not enough float values in float array \"RotationQuat\"")},
      {"Object { Mesh { IndexCount { 2 } Indices { 1, 2, 3 } } }", false,
       Failed("file format error, too many integer values in integer array \"Indices\"")},
      {"Object { Mesh { VertexCount { 2 } VertexAttrib { Data { 1 } } } }", false,
       Failed("file format error, not enough float values in float array \"VertexAttrib:Data\"")},
      {"Object { Position { 1, 2, 3 }", false, eof},
      {"Object { Position { 1, 2", false, eof},
      {"Object { Mesh { VertexCount { 3", false, eof},
      {"Object { Mesh { VertexAttrib { Name { \"uv", false, eof},
      {"Object { Other { { } \"}\" ", false, eof},
      {"Object { Other { } Position { 1, 2, 3 } }", true, ""},
      {"Object { VertexAttrib { Data { 1 } } " + std::string(kTriangle) + "}", true,
       Line("ZYO format has changed to require a Mesh tag around vertex data")},
      {"Object { Position { 1, 2, 3 } } # the end, no newline", true, ""},
      {"Scene { Object { Position { 1, 2, 3 } } }", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Read(c.text), c.ok);
    // Taken in each case, even where nothing is expected, so that no text is left over to join the
    // output of the next case.
    EXPECT_EQ(TakeMessages(), c.messages);
  }
}

TEST_F(ObjectFile, ObjectValues) {
  EXPECT_TRUE(Read("Object { }"));
  EXPECT_FALSE(contents.hasPosition || contents.hasRotation);
  EXPECT_TRUE(contents.meshes.empty());

  // An empty place between commas counts as 0, and blanks inside a number are dropped: "0 .5" is
  // read as 0.5 and "1 0" as 10. The comments after # end with their line, so the values on the
  // next line still count.
  EXPECT_TRUE(
      Read("# an object\nObject {\n  Position { 1, , 3 }  # y empty\n  RotationQuat { 0.5, 0 .5, -0.5, 1 0 }\n}"));
  EXPECT_TRUE(contents.hasPosition && contents.hasRotation);
  EXPECT_EQ(std::vector<float>(contents.position, contents.position + 3), (std::vector<float>{1, 0, 3}));
  // The four values are kept in file order and are not normalized, which is why the 10 comes back
  // as it was written.
  EXPECT_EQ(std::vector<float>(contents.rotation, contents.rotation + 4), (std::vector<float>{0.5f, 0.5f, -0.5f, 10}));
}

TEST_F(ObjectFile, MeshesWithTheirAttributes) {
  // The second mesh covers the lenient side of the format: type names in either case, blanks in a
  // name, and an unknown chunk that is passed over. Its "int" attribute has two values for three
  // vertices and still does not fail the mesh.
  EXPECT_TRUE(
      Read(std::string("Object {\n") + kTriangle +
           "Mesh { VertexCount { 3 }\n"
           "  VertexAttrib { Name { \"position\" } Type { \"FLOAT\" } Components { 3 } Data { 1,2,3, 4,5,6, 0,0,0 } }\n"
           "  VertexAttrib { Name { \" my tint \" } Type { \"ubyte\" } Normalize { \"Yes\" } Components { 2 }\n"
           "                 Data { 257, -1, 3, 4, 5, 6 } }\n"
           "  VertexAttrib { Name { \"normal\" } Type { \"int\" } Data { 1, 2 } Unknown { } }\n"
           "  VertexAttrib { Name { \"uv\" } Components { 2 } Data { 0.5,0.25, 1,1, 0,0 } } }\n"
           "}"));
  EXPECT_EQ(TakeMessages(), "");
  // An assertion rather than an expectation, because the lines below index both meshes.
  ASSERT_EQ(contents.meshes.size(), 2u);
  const cMesh& triangle = *contents.meshes[0];
  EXPECT_EQ(triangle.vertexCount, 3u);
  EXPECT_EQ(std::vector<uint32_t>(triangle.indices, triangle.indices + 3), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_EQ(triangle.vertexBufferCount, 1);

  const cMesh& mesh = *contents.meshes[1];
  // With the "normal" attribute gone the later ones move up, so "uv", written fourth, is found at
  // index 2.
  ASSERT_EQ(mesh.attributeCount, 3);  // the "int" attribute is left out
  EXPECT_STREQ(mesh.attributes[0].name, "position");
  // Index 5 is the third component of the second vertex: 1 * 3 + 2.
  EXPECT_EQ(mesh.attributes[0].Floats()[5], 6);
  EXPECT_STREQ(mesh.attributes[1].name, "mytint");
  EXPECT_EQ(mesh.attributes[1].normalize, 1);
  // Values are stored by their low eight bits: 257 becomes 1 and -1 becomes 255. The second vertex
  // follows at byte 2, so two-component byte data has no padding in Bytes().
  EXPECT_EQ(std::vector<uint8_t>(mesh.attributes[1].Bytes(), mesh.attributes[1].Bytes() + 4),
            (std::vector<uint8_t>{1, 255, 3, 4}));
  // The name table counts attributes from 1, so the attribute at index 1 is stored as 2. The slots
  // below count from 0 and use -1 for an attribute the mesh lacks.
  EXPECT_EQ(mesh.attributeNames.GetItem("mytint"), 2u);
  EXPECT_EQ(mesh.slots[cMesh::kPosition], 0);
  EXPECT_EQ(mesh.slots[cMesh::kUV], 2);
  EXPECT_EQ(mesh.slots[cMesh::kNormal], -1);
  EXPECT_EQ(mesh.attributes[2].Floats()[1], 0.25f);
}

// Without a Components chunk an attribute has 4 components, so 1000000000 vertices ask for
// 4000000000 values. Data that fitted when it was read is checked again against the final layout:
// four values suit VertexCount 1, but a later VertexCount of 2 or a Components of 2 gets the mesh
// refused.
TEST_F(ObjectFile, MeshesWhoseDataDoesNotFitAreRefused) {
  const struct {
    std::string mesh;
    std::string message;
  } cases[] = {
      {"Mesh { VertexCount { -1 } }", "file format error, invalid value count -1 for array \"VertexCount\""},
      {"Mesh { IndexCount { -3 } }", "file format error, invalid value count -3 for array \"IndexCount\""},
      {"Mesh { IndexCount { 2000000000 } Indices { 1 } }",
       "file format error, invalid value count 2000000000 for array \"Indices\""},
      {"Mesh { VertexCount { 1000000000 } VertexAttrib { Data { 1 } } }",
       "file format error, invalid value count 4000000000 for array \"VertexAttrib:Data\""},
      {"Mesh { VertexCount { 1 } VertexAttrib { Name { \"position\" } Data { 1, 2, 3, 4 } } VertexCount { 2 } }",
       "vertex attribute \"position\" does not hold data for 2 vertices"},
      {"Mesh { VertexCount { 1 } VertexAttrib { Name { \"position\" } Data { 1, 2, 3, 4 } Components { 2 } } }",
       "vertex attribute \"position\" does not hold data for 1 vertices"},
      {"Mesh { VertexCount { 1 } VertexAttrib { Name { \"position\" } } }",
       "vertex attribute \"position\" does not hold data for 1 vertices"},
      {"Mesh { VertexCount { 3 } IndexCount { 3 } }", "the mesh's \"Indices\" do not hold 3 indices"},
      {"Mesh { VertexCount { 3 } Indices { } IndexCount { 3 } }", "the mesh's \"Indices\" do not hold 3 indices"},
      {"Mesh { VertexCount { 3 } IndexCount { 3 } Indices { 0, 1, 3 } }",
       "mesh index 3 is not below the vertex count 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mesh);
    // The good mesh comes before the one under test and Position after it, so the checks below can
    // tell what was read before the refusal from what would follow it.
    EXPECT_FALSE(Read(std::string("Object { ") + kTriangle + c.mesh + " Position { 1, 2, 3 } }"));
    EXPECT_EQ(TakeMessages(), Failed(c.message));
    EXPECT_EQ(contents.meshes.size(), 1u);  // the meshes before stay, the refused one is not added
    // Position is valid in itself; it stays unset because reading stops at the refused mesh.
    EXPECT_FALSE(contents.hasPosition);
  }
}

TEST_F(ObjectFile, FilesAreReadByThePathRules) {
  zyrtest::TempReadWriteFolders folders;
  zyr::SetCompanyName("");
  zyr::SetFolder("");
  zyr::PlatformCreateWritePath();
  folders.WriteRead("ship.zyo", "Object { Position { 1, 2, 3 } }");
  EXPECT_TRUE(ObjectFileReader::LoadFile("ship.zyo", nullptr, contents));
  EXPECT_EQ(contents.position[2], 3);
  EXPECT_FALSE(ObjectFileReader::LoadFile("missing.zyo", nullptr, contents));
  // This also shows that the successful load above reported nothing, as its text would stand
  // before this line.
  EXPECT_EQ(TakeMessages(), Line("Failed to load object \"missing.zyo\", file not found"));
}

}  // namespace
