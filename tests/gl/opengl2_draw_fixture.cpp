/*
 * Counts the OpenGL calls a renderer makes and gives tests the means to load shaders, build vertex
 * objects and images, draw, and read the window back. Calls reach the counter by two routes:
 * wrappers installed in the renderer's function table, and OpenGL 1.1 functions defined here that
 * forward to the library's. Both add to one shared total. SetUp installs the wrappers, the Make
 * and Keep helpers record what they create, and TearDown deletes those objects while the renderer
 * still exists. Functions near the end answer the renderer's questions about images and the camera
 * from the test's own data.
 */
#include "opengl2_draw_fixture.h"

#include <dlfcn.h>

#include <cstring>
#include <type_traits>

namespace zyrtest {

// Shared by the table wrappers and the forwarding functions below. Nothing here resets it, so a
// test takes the difference of two readings.
uint64_t GLCalls::total = 0;
zyr::CameraShaderConstants standInCamera{};

namespace {

// The table member is part of the type, so two functions with the same signature still get
// separate counters. Selecting a member of an lvalue yields a reference, which must be stripped
// before the function pointer specialisation below can match.
template <auto Member, class Fn = std::remove_reference_t<decltype(std::declval<zyr::OpenGL2Functions&>().*Member)>>
struct Counted;

template <auto Member, class R, class... A>
struct Counted<Member, R (*)(A...)> {
  // Static because Call has to be a plain function pointer with no object behind it; the wrapper
  // therefore forwards to the pointer saved by the latest Install.
  static inline R (*original)(A...) = nullptr;
  static inline uint64_t calls = 0;
  static R Call(A... args) {
    ++GLCalls::total;
    ++calls;
    return original(args...);
  }
  // The old pointer is saved before it is replaced. Installing twice on the same table would save
  // Call as its own original, and the next call would recurse without end.
  static void Install(zyr::OpenGL2Functions& gl) {
    original = gl.*Member;
    gl.*Member = &Call;
  }
};

// The comma fold runs Install once for each listed member, from left to right.
template <auto... Members>
void CountAll(zyr::OpenGL2Functions& gl) {
  (Counted<Members>::Install(gl), ...);
}

// The library's definition of an OpenGL 1.1 function that this program puts its own in front of.
template <class Fn>
Fn Next(const char* name) {
  // RTLD_NEXT searches the objects loaded after this one. An ordinary lookup could find this
  // program's own function of that name and make it call itself.
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void GLCalls::Count(zyr::OpenGL2Functions& gl) {
  using F = zyr::OpenGL2Functions;
  // A table function missing from this list still works but goes uncounted, so a new entry in the
  // table needs one here too.
  CountAll<&F::glBindFramebufferEXT, &F::glGenFramebuffersEXT, &F::glFramebufferTexture2DEXT,
           &F::glFramebufferRenderbufferEXT, &F::glCheckFramebufferStatusEXT, &F::glDeleteFramebuffersEXT,
           &F::glBindRenderbufferEXT, &F::glDeleteRenderbuffersEXT, &F::glGenRenderbuffersEXT,
           &F::glRenderbufferStorageEXT, &F::glGenerateMipmap, &F::glCreateShader, &F::glShaderSource,
           &F::glCompileShader, &F::glGetShaderiv, &F::glDeleteShader, &F::glAttachShader, &F::glBindAttribLocation,
           &F::glLinkProgram, &F::glGetProgramiv, &F::glGetUniformLocation, &F::glDisableVertexAttribArray,
           &F::glEnableVertexAttribArray, &F::glVertexAttribPointer, &F::glVertexAttrib4fv, &F::glCreateProgram,
           &F::glDeleteProgram, &F::glUseProgram, &F::glUniformMatrix2fv, &F::glUniformMatrix3fv,
           &F::glUniformMatrix4fv, &F::glUniform1i, &F::glUniform1f, &F::glUniform2f, &F::glUniform3f,
           &F::glUniform4f, &F::glUniform1fv, &F::glUniform2fv, &F::glUniform3fv, &F::glUniform4fv,
           &F::glGetShaderInfoLog, &F::glGetProgramInfoLog, &F::glGetActiveUniform, &F::glGetActiveAttrib,
           &F::glGetAttribLocation, &F::glGenBuffers, &F::glBindBuffer, &F::glBufferData, &F::glBufferSubData,
           &F::glDeleteBuffers, &F::glActiveTexture, &F::glBlendFuncSeparate>(gl);
}

// Reads the counter of the wrapper that Count installed. It is a running sum over the whole
// process, not a figure for the current test.
uint64_t GLCalls::Matrix4Uploads() { return Counted<&zyr::OpenGL2Functions::glUniformMatrix4fv>::calls; }

void DrawTest::SetUp() {
  GLRendererTest::SetUp();
  // A skip in the base SetUp returns only from that function, so it has to be checked again here
  // before the renderer is used.
  if (IsSkipped()) return;
  GLCalls::Count(renderer().gl);
  zyr::ZYRShader::InitGlobals(0, GLWindow::kWidth, GLWindow::kHeight);  // no renderer installed: constants only
  // The camera is a global, so one left by an earlier test would otherwise carry over into this
  // one.
  standInCamera = {};
  renderer().SetViewport(0, 0, GLWindow::kWidth, GLWindow::kHeight);
}

void DrawTest::TearDown() {
  // TearDown runs for skipped tests too. The deletions come before the base TearDown because they
  // go through the renderer.
  if (!IsSkipped()) {
    for (zyr::ZYRShader* shader : shaders_) {
      renderer().DeleteShader(shader);
      // DeleteShader is followed by deleting the object itself, so a shader may be passed to Keep
      // only once.
      delete shader;
    }
    for (zyr::RendererVertices* vertices : vertices_) renderer().DeleteVertices(vertices);
    for (zyr::RendererImage* image : images_) renderer().DeleteImage(image, 1);
  }
  GLRendererTest::TearDown();
}

zyr::ZYRShader* DrawTest::Keep(zyr::ZYRShader* shader) {
  // A null from a failed load is not recorded but is still returned, so the test can check for it.
  if (shader) shaders_.push_back(shader);
  return shader;
}

zyr::ZYRShader* DrawTest::Load(const char* vertexSource, const char* pixelSource) {
  return Keep(renderer().LoadShader(vertexSource, pixelSource, "test vertex", "test pixel"));
}

zyr::RendererVertices* DrawTest::MakeVertices(const std::vector<Vertex>& vertices,
                                              const std::vector<uint16_t>& indices) {
  zyr::RendererVertices* object = nullptr;
  renderer().CreateVertices(sizeof(Vertex), &object);
  renderer().SetVertices(object, vertices.data(), uint32_t(vertices.size()));
  // Without indices the object gets no index data, and a draw takes the vertices in their stored
  // order.
  if (!indices.empty()) renderer().SetIndices(object, indices.data(), uint32_t(indices.size()));
  vertices_.push_back(object);
  return object;
}

zyr::RendererImage* DrawTest::MakeImage(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba,
                                        uint32_t flags) {
  zyr::RendererImage* image = nullptr;
  // An empty vector becomes a null pointer, which makes an image without initial contents, as a
  // render target needs. Otherwise the vector must hold width x height x 4 bytes.
  renderer().CreateImage2D(zyr::kImageFormatRGBA8, width, height, rgba.empty() ? nullptr : rgba.data(), flags,
                           &image);
  images_.push_back(image);
  return image;
}

const zyr::ZYRVertexLayout* DrawTest::Layout(const zyr::ZYRShader* shader, uint8_t primitive) {
  // A deque keeps its elements in place as it grows, so layouts returned earlier stay valid until
  // the fixture is destroyed.
  zyr::ZYRVertexLayout& layout = layouts_.emplace_back();
  layout.attributeCount = uint8_t(shader->m_iNumAttributes);
  layout.offsets = new uint16_t[shader->m_iNumAttributes]();
  for (uint32_t i = 0; i < shader->m_iNumAttributes; ++i) {
    switch (shader->m_pAttributes[i].kind) {
      // With nine 4-byte floats in a Vertex, colour starts at byte 12, texture coordinates at byte
      // 28, and the stride is 36. Any other kind is fed from the position at byte 0.
      case zyr::ZYRShaderAttribute::kColor: layout.offsets[i] = offsetof(Vertex, r); break;
      case zyr::ZYRShaderAttribute::kUV: layout.offsets[i] = offsetof(Vertex, u); break;
      default: layout.offsets[i] = offsetof(Vertex, x); break;
    }
  }
  layout.stride = sizeof(Vertex);
  layout.primitive = primitive;
  return &layout;
}

int DrawTest::Bind(zyr::ZYRShader* shader, const zyr::ZYRRenderState& state, const zyr::ZYRVertexLayout* layout,
                   zyr::cArray<zyr::ZYRShaderConstantValue>* constants,
                   zyr::cArray<zyr::ZYRShaderConstantValue>* objectConstants, zyr::cSparseArray<zyr::cImage>* images) {
  // A non-zero result is an error and is returned at once, so constants are not bound after a
  // failed pipeline.
  if (const int result = renderer().BindPipeline(nullptr, shader, &state, layout, nullptr)) return result;
  return renderer().BindShaderConstants(nullptr, shader, constants, objectConstants, images, nullptr);
}

int DrawTest::Draw(zyr::ZYRShader* shader, const zyr::ZYRRenderState& state, zyr::RendererVertices* vertices,
                   uint8_t primitive, zyr::cSparseArray<zyr::cImage>* images) {
  // Each call makes a fresh layout, so a test that counts calls on repeated binds should hold on
  // to one layout and use Bind.
  if (const int result = Bind(shader, state, Layout(shader, primitive), nullptr, nullptr, images)) return result;
  return renderer().DrawVertices(nullptr, vertices, -1);
}

std::vector<uint8_t> DrawTest::Screen() {
  uint8_t* pixels = nullptr;
  renderer().GetDataFromScreen(&pixels, 0, 0, GLWindow::kWidth, GLWindow::kHeight);
  // The renderer hands over an array of four bytes per pixel, which is copied here and then
  // released with delete[].
  std::vector<uint8_t> screen(pixels, pixels + GLWindow::kWidth * GLWindow::kHeight * 4);
  delete[] pixels;
  return screen;
}

Rgba DrawTest::At(const std::vector<uint8_t>& screen, uint32_t x, uint32_t y) {
  // Rows lie one after another from the top, so pixel (1, 0) starts at byte 4 and pixel (0, 1) at
  // byte kWidth x 4.
  const uint8_t* pixel = &screen[(size_t(y) * GLWindow::kWidth + x) * 4];
  return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

std::vector<float> DrawTest::UniformFloats(const zyr::ZYRShader* shader, const char* name, uint32_t count) {
  const GLuint program = zyr::GetOpenGL2ShaderData(shader)->program;
  std::vector<float> values(count);
  // The program need not be in use for this query. The count must cover the whole uniform, as
  // OpenGL writes all its components; an unknown name leaves the zeros in place.
  glGetUniformfv(program, glGetUniformLocation(program, name), values.data());
  return values;
}

std::vector<Vertex> DrawTest::Quad(float z, const std::array<float, 4>& c) {
  // The strip runs bottom left, bottom right, top left, top right, so its first triangle is
  // counter-clockwise. v is 1 at the bottom and 0 at the top.
  return {{-1, -1, z, c[0], c[1], c[2], c[3], 0, 1},
          {1, -1, z, c[0], c[1], c[2], c[3], 1, 1},
          {-1, 1, z, c[0], c[1], c[2], c[3], 0, 0},
          {1, 1, z, c[0], c[1], c[2], c[3], 1, 0}};
}

}  // namespace zyrtest

// This program's images and camera take the place of the engine's.
namespace zyr {

// The cast undoes StandInImage::AsImage, so images given to the renderer must have been made that
// way.
RendererImage* GetImageRendererImage(cImage* image) {
  return reinterpret_cast<zyrtest::StandInImage*>(image)->rendererImage;
}

uint32_t GetImageID(cImage* image) { return image ? reinterpret_cast<zyrtest::StandInImage*>(image)->id : 0; }

ZYRShaderConstantValue* GetImageTextureBounds(cImage* image) {
  return &reinterpret_cast<zyrtest::StandInImage*>(image)->bounds;
}

CameraShaderConstants GetCurrentCameraShaderConstants() { return zyrtest::standInCamera; }

}  // namespace zyr

// The OpenGL 1.1 calls the renderer makes while it binds and draws, counted on their way to the
// library.
extern "C" {

// C linkage and the library's names make direct calls land here first, including those a test
// makes itself. The library's function is looked up on the first call and then kept. args carries
// its own parentheses, so "next args" expands to a call such as next(cap).
#define ZYR_COUNTED_GL(name, params, args)                                  \
  void name params {                                                        \
    static const auto next = zyrtest::Next<void(*) params>(#name);          \
    ++zyrtest::GLCalls::total;                                              \
    next args;                                                              \
  }

ZYR_COUNTED_GL(glEnable, (GLenum cap), (cap))
ZYR_COUNTED_GL(glDisable, (GLenum cap), (cap))
ZYR_COUNTED_GL(glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
ZYR_COUNTED_GL(glCullFace, (GLenum mode), (mode))
ZYR_COUNTED_GL(glFrontFace, (GLenum mode), (mode))
ZYR_COUNTED_GL(glDepthMask, (GLboolean flag), (flag))
ZYR_COUNTED_GL(glDepthFunc, (GLenum func), (func))
ZYR_COUNTED_GL(glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))
ZYR_COUNTED_GL(glDepthRange, (GLclampd nearValue, GLclampd farValue), (nearValue, farValue))
ZYR_COUNTED_GL(glBindTexture, (GLenum target, GLuint texture), (target, texture))
ZYR_COUNTED_GL(glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
ZYR_COUNTED_GL(glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),
               (mode, count, type, indices))

#undef ZYR_COUNTED_GL
}
