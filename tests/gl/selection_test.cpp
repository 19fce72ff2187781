// The makers installed at start: OpenGL 2 for mode 2 and as the fall-back of mode 0.
#include "gl_fixture.h"

#include "rendererselect.h"

namespace {

using OpenGL2Selection = zyrtest::GLTest;

TEST_F(OpenGL2Selection, ModesTwoAndZeroMakeTheOpenGL2RendererByDefault) {
  struct Case {
    int mode;
    std::vector<std::string> reports;
  } cases[] = {{2, {}}, {0, {"W Using OpenGL2"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(zyr::ChooseRenderer(c.mode), 1);
    EXPECT_NE(dynamic_cast<zyr::OpenGL2Renderer*>(zyr::GetRenderer()), nullptr);
    EXPECT_EQ(zyr::GetRenderer()->flipYForImages, 1);
    EXPECT_EQ(Reports(), c.reports);
    zyr::DeleteRenderer();
  }
}

}  // namespace
