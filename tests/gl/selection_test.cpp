// The makers installed at start: OpenGL 2 for mode 2 and as the fall-back of mode 0, where a
// machine without a usable Vulkan device (CPU devices are refused here) reports no error.
#include "gl_fixture.h"

#include "rendererselect.h"
#include "support/scoped_env.h"

namespace {

using OpenGL2Selection = zyrtest::GLTest;

TEST_F(OpenGL2Selection, ModesTwoAndZeroMakeTheOpenGL2RendererByDefault) {
  const zyrtest::ScopedEnv noCpuDevices("ZYR_VULKAN_ALLOW_CPU", nullptr);
  struct Case {
    int mode;
    const char* lastReport;
  } cases[] = {{2, nullptr}, {0, "W Using OpenGL2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(zyr::ChooseRenderer(c.mode), 1);
    EXPECT_NE(dynamic_cast<zyr::OpenGL2Renderer*>(zyr::GetRenderer()), nullptr);
    EXPECT_EQ(zyr::GetRenderer()->flipYForImages, 1);
    const std::vector<std::string> reports = Reports();
    if (c.lastReport) {
      ASSERT_FALSE(reports.empty());
      EXPECT_EQ(reports.back(), c.lastReport);
    } else {
      EXPECT_TRUE(reports.empty());
    }
    for (const std::string& report : reports) EXPECT_NE(report[0], 'E') << report;
    zyr::DeleteRenderer();
  }
}

}  // namespace
