// Vertex objects: creation by vertex size, fills by copy and in place, partial updates and their bounds.
#include "gl_fixture.h"

namespace {

using zyr::OpenGL2Vertices;
using zyr::RendererVertices;

// Fixture that owns at most one vertex object at a time. The tests pass the address of `vertices`
// to CreateVertices, which fills or replaces it, so a test that deletes the object itself must
// also set the pointer to null, or TearDown would delete it a second time.
class OpenGL2VertexBuffers : public zyrtest::GLRendererTest {
 protected:
  // The object goes first, while the base fixture's renderer is still there to delete it; a
  // skipped test does not touch the renderer at all.
  void TearDown() override {
    if (!IsSkipped() && vertices) renderer().DeleteVertices(vertices);
    GLRendererTest::TearDown();
  }

  // The cast is unchecked and holds only because this renderer creates OpenGL2Vertices records.
  // Call it again after CreateVertices, which may have put another object behind the pointer.
  OpenGL2Vertices* Record() { return static_cast<OpenGL2Vertices*>(vertices); }

  // Reads `count` floats back from GL, so a test compares what the buffer really holds. It binds
  // the buffer with a direct GL call that the renderer's own boundVertexBuffer and
  // boundIndexBuffer do not see, and leaves it bound.
  static std::vector<float> BufferFloats(GLenum target, GLuint buffer, size_t count) {
    std::vector<float> values(count);
    glBindBuffer(target, buffer);
    glGetBufferSubData(target, 0, GLsizeiptr(count * sizeof(float)), values.data());
    return values;
  }
  // The size is in bytes, not elements. Like BufferFloats it leaves the buffer bound behind the
  // renderer's back.
  static GLint BufferSize(GLenum target, GLuint buffer) {
    GLint size = 0;
    glBindBuffer(target, buffer);
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    return size;
  }

  RendererVertices* vertices = nullptr;
};

TEST_F(OpenGL2VertexBuffers, TheSameVertexSizeKeepsTheObjectAnotherReplacesIt) {
  const float data[8] = {};
  ASSERT_EQ(renderer().CreateVertices(8, &vertices), 0);
  RendererVertices* first = vertices;
  ASSERT_EQ(renderer().SetVertices(vertices, data, 4), 0);
  // Kept by value because the record holding it is replaced further down, and the GL name is
  // needed afterwards to ask whether the buffer still exists.
  const GLuint buffer = Record()->vertexBuffer;

  // Asking for 8 bytes again is a no-op: same pointer, same four vertices, same live buffer.
  EXPECT_EQ(renderer().CreateVertices(8, &vertices), 0);
  EXPECT_EQ(vertices, first);
  EXPECT_EQ(Record()->vertexCount, 4u);
  EXPECT_EQ(glIsBuffer(buffer), GL_TRUE);

  // A size of 12 differs from 8, so the old object and its GL buffer go and an empty record takes
  // their place. No buffer exists until the first fill, hence the name 0.
  EXPECT_EQ(renderer().CreateVertices(12, &vertices), 0);
  EXPECT_EQ(Record()->vertexSize, 12u);
  EXPECT_EQ(Record()->vertexCount, 0u);
  EXPECT_EQ(Record()->vertexBuffer, 0u);
  EXPECT_EQ(glIsBuffer(buffer), GL_FALSE);
  // The renderer must forget the deleted name too: GL may hand the same name out again, and a
  // stale record would then pass for a buffer already bound.
  EXPECT_EQ(renderer().boundVertexBuffer, 0u);
}

TEST_F(OpenGL2VertexBuffers, IndicesAreSixteenOrThirtyTwoBitsWide) {
  const uint16_t narrow[6] = {0, 1, 2, 2, 1, 3};
  const uint32_t wide[6] = {0, 1, 2, 2, 1, 3};
  ASSERT_EQ(renderer().CreateVertices(8, &vertices), 0);
  // The byte counts follow from the width: 6 x 2 = 12, 6 x 4 = 24, 3 x 2 = 6. The last case
  // returns to narrow indices on the same object, so it also shows that the 32-bit flag is cleared
  // and the buffer shrinks.
  struct Case {
    bool wide;
    uint32_t count, flags;
    GLint bytes;
  } cases[] = {{false, 6, 0, 12}, {true, 6, OpenGL2Vertices::kIndices32, 24}, {false, 3, 0, 6}};
  for (const Case& c : cases) {
    const int result = c.wide ? renderer().SetIndicesInt(vertices, wide, c.count)
                              : renderer().SetIndices(vertices, narrow, c.count);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Record()->flags, c.flags);
    EXPECT_EQ(Record()->indexCount, c.count);
    EXPECT_EQ(BufferSize(GL_ELEMENT_ARRAY_BUFFER, Record()->indexBuffer), c.bytes);
  }
  // BufferSize bound the index buffer directly, so the renderer's state is reset before TearDown
  // uses it again.
  renderer().ResetInternalState();
}

TEST_F(OpenGL2VertexBuffers, NullObjectsAndDataAreRefused) {
  const float data[4] = {};
  ASSERT_EQ(renderer().CreateVertices(4, &vertices), 0);
  // The updates pass a count of 0, so a null argument is refused even when there is nothing to
  // copy.
  const int results[] = {
      renderer().SetVertices(nullptr, data, 1),        renderer().SetVertices(vertices, nullptr, 1),
      renderer().SetIndices(vertices, nullptr, 1),     renderer().SetIndicesInt(nullptr, nullptr, 1),
      renderer().UpdateVertices(vertices, nullptr, 0, 0), renderer().UpdateIndices(nullptr, data, 0, 0),
      renderer().DeleteVertices(nullptr),              renderer().CreateVertices(4, nullptr),
      renderer().UnmapVertices(nullptr, 1),
  };
  for (int result : results) EXPECT_EQ(result, zyr::kRendererNullArgument);
  // MapVertices returns a pointer and has no error code to give, so null is its refusal.
  EXPECT_EQ(renderer().MapVertices(nullptr, 1), nullptr);
  EXPECT_EQ(Reports(), std::vector<std::string>{});
}

// An update must lie within the buffer; the check counts in 64 bits so that a first element near
// the top of the range is not taken for a small one.
TEST_F(OpenGL2VertexBuffers, UpdatesBeyondTheEndAreRefusedAndLeaveTheBuffer) {
  std::vector<float> initial(12);
  for (size_t i = 0; i < initial.size(); ++i) initial[i] = float(i);
  const std::vector<float> update(5, -1.0f);
  // Vertices 7 + 5 = 12 end exactly at the end and are accepted. In 32 bits 0xFFFFFFFF + 2 and
  // 0xFFFFFFFE + 3 would both wrap to 1 and pass as less than 12. The messages print the offset as
  // signed, hence -1 and -2.
  struct Case {
    bool indices;
    uint32_t first, count;
    int result;
    const char* report;
  } cases[] = {
      {false, 10, 5, zyr::kRendererVerticesBeyondEnd,
       "E Vertex data update for offset 10 with 5 vertices exceeds total number of vertices 12"},
      {false, 0xFFFFFFFF, 2, zyr::kRendererVerticesBeyondEnd,
       "E Vertex data update for offset -1 with 2 vertices exceeds total number of vertices 12"},
      {false, 7, 5, 0, nullptr},
      {true, 8, 5, zyr::kRendererIndicesBeyondEnd,
       "E Index data update for offset 8 with 5 indices exceeds total number of indices 12"},
      {true, 0xFFFFFFFE, 3, zyr::kRendererIndicesBeyondEnd,
       "E Index data update for offset -2 with 3 indices exceeds total number of indices 12"},
      {true, 0, 5, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.indices ? "indices " : "vertices ") << c.first << " + " << c.count);
    ASSERT_EQ(renderer().CreateVertices(4, &vertices), 0);
    ASSERT_EQ(renderer().SetVertices(vertices, initial.data(), 12), 0);
    // The float bits are stored as 32-bit indices, so both buffers start with the same 48 bytes
    // and one comparison serves both. With 4-byte vertices, one element is one float in either
    // buffer.
    ASSERT_EQ(renderer().SetIndicesInt(vertices, reinterpret_cast<const uint32_t*>(initial.data()), 12), 0);
    const int result = c.indices ? renderer().UpdateIndices(vertices, update.data(), c.first, c.count)
                                 : renderer().UpdateVertices(vertices, update.data(), c.first, c.count);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Reports(), c.report ? std::vector<std::string>{c.report} : std::vector<std::string>{});

    std::vector<float> expected = initial;
    // A refused update leaves `expected` equal to `initial`, so even a partial write before the
    // refusal would show.
    if (c.result == 0) std::fill_n(expected.begin() + c.first, c.count, -1.0f);
    const GLuint buffer = c.indices ? Record()->indexBuffer : Record()->vertexBuffer;
    EXPECT_EQ(BufferFloats(c.indices ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER, buffer, 12), expected);
    // Each case needs a fresh object: CreateVertices with the same size would keep the old one.
    // The reset comes first because BufferFloats changed the binding directly.
    renderer().ResetInternalState();
    renderer().DeleteVertices(vertices);
    vertices = nullptr;
  }
}

// Vertices written into the mapped buffer become the object's contents, in a buffer sized for the
// mapped count, also after a fill by copy changed its size.
TEST_F(OpenGL2VertexBuffers, MappedVerticesBecomeTheContents) {
  const float data[8] = {};
  ASSERT_EQ(renderer().CreateVertices(8, &vertices), 0);
  // The buffer follows the mapped count and vertexCount the used count: mapping 6 and using 4
  // gives 48 bytes but 4 vertices. The last fill copies 4 vertices (32 bytes) and then maps 3,
  // which must bring the buffer down to 24.
  struct Fill {
    uint32_t copied, mapped, used;
  } fills[] = {{0, 6, 4}, {0, 6, 6}, {0, 3, 2}, {4, 3, 3}};
  for (const Fill& fill : fills) {
    SCOPED_TRACE(testing::Message() << fill.copied << " copied, " << fill.mapped << " mapped, " << fill.used << " used");
    if (fill.copied) ASSERT_EQ(renderer().SetVertices(vertices, data, fill.copied), 0);
    auto* out = static_cast<float*>(renderer().MapVertices(vertices, fill.mapped));
    ASSERT_NE(out, nullptr);
    // A vertex of 8 bytes is two floats, so only the used part is written and compared; the rest
    // of the mapped range has no defined contents.
    std::vector<float> written(fill.used * 2);
    for (size_t i = 0; i < written.size(); ++i) out[i] = written[i] = float(fill.mapped * 10 + i);
    // The buffer must be unmapped before it is read back, since GL refuses glGetBufferSubData on a
    // buffer mapped this way.
    EXPECT_EQ(renderer().UnmapVertices(vertices, fill.used), 0);
    EXPECT_EQ(Record()->vertexCount, fill.used);
    EXPECT_EQ(BufferSize(GL_ARRAY_BUFFER, Record()->vertexBuffer), GLint(fill.mapped * 8));
    EXPECT_EQ(BufferFloats(GL_ARRAY_BUFFER, Record()->vertexBuffer, written.size()), written);
  }
}

TEST_F(OpenGL2VertexBuffers, DeletingUnbindsTheBoundBuffers) {
  const float data[4] = {};
  const uint16_t indices[3] = {0, 1, 2};
  ASSERT_EQ(renderer().CreateVertices(4, &vertices), 0);
  ASSERT_EQ(renderer().SetVertices(vertices, data, 4), 0);
  ASSERT_EQ(renderer().SetIndices(vertices, indices, 3), 0);
  // Both fills must leave their buffers bound, otherwise the zero bindings checked after the
  // delete would prove nothing.
  ASSERT_NE(Integer(GL_ARRAY_BUFFER_BINDING), 0);
  ASSERT_NE(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);

  EXPECT_EQ(renderer().DeleteVertices(vertices), 0);
  vertices = nullptr;
  EXPECT_EQ(Integer(GL_ARRAY_BUFFER_BINDING), 0);
  EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), 0);
  EXPECT_EQ(renderer().boundVertexBuffer, 0u);
  EXPECT_EQ(renderer().boundIndexBuffer, 0u);
}

}  // namespace
