// Graphical start-up on the recording renderer, its failures, clean-up, and the app name and
// write folder commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/apperrors.h"
#include "frame/enginestartup.h"
#include "core/registries.h"
#include "rendererselect.h"
#include "shaderconstants.h"
#include "startup_shell_fixture.h"
#include "support/recording_renderer.h"
#include "zyrshader.h"

namespace fs = std::filesystem;

namespace {

// The test cases fill this by position, so {true, false} fails SetupWindow and {false, true} fails
// Setup.
struct Script {
  bool failSetupWindow = false;
  bool failSetup = false;
};
// Global because the renderer is made inside InitGraphics by a lambda without captures, so a test
// has no other way to hand it over.
Script script;
std::vector<std::string> deletedRendererCalls;  // the call log of the last renderer deleted

class ScriptedRenderer : public zyrtest::RecordingRenderer {
 public:
  // The renderer is gone when CleanUp returns, so its log is copied out here, while the base that
  // holds it still exists.
  ~ScriptedRenderer() override { deletedRendererCalls = Calls(); }
  int SetupWindow(void* instance, void* window, uint32_t width, uint32_t height) override {
    RecordingRenderer::SetupWindow(instance, window, width, height);
    // The call is recorded even when it fails; true becomes 1, which start-up takes as failure.
    return script.failSetupWindow;
  }
  int Setup() override {
    RecordingRenderer::Setup();
    return script.failSetup;
  }
};

// Takes over an engine string: it is copied and then freed, so the pointer must not be used
// afterwards.
std::string TakeText(char* text) {
  std::string copy = text;
  zyr::DeleteString(text);
  return copy;
}

class GraphicalStartup : public zyrtest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    script = {};
    // These replace the factories ShellTest::SetUp has just installed. TearDown goes in reverse:
    // it puts those back, and ShellTest then restores the ones from before the test.
    previous = zyr::SetRendererFactories({nullptr, []() -> zyr::Renderer* { return new ScriptedRenderer; }});
    window = zyr::createWindow(nullptr, 640, 480, "ZYR", 0, 0, false);
  }
  void TearDown() override {
    zyr::CleanUp();
    zyr::SetRendererFactories(previous);
    ShellTest::TearDown();
  }

  zyrtest::RecordingRenderer* Recorder() const {
    return static_cast<zyrtest::RecordingRenderer*>(zyr::GetRenderer());
  }

  zyr::RendererFactories previous;
  winapi::HWND window = nullptr;
};

// The calls of `wanted` appear in this order among the renderer's calls.
bool InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& wanted) {
  auto at = calls.begin();
  for (const std::string& call : wanted) {
    // Other calls may lie between the wanted ones. The search starts again at the last match, not
    // after it, so the wanted calls must differ from one another.
    at = std::find(at, calls.end(), call);
    if (at == calls.end()) return false;
  }
  return true;
}

TEST_F(GraphicalStartup, BindsTheRendererToTheWindow) {
  zyr::InitGraphics(window, 0, 0);  // Vulkan cannot be made here: OpenGL 2 takes over
  ASSERT_NE(Recorder(), nullptr);
  // The last error text also carries this notice, though the start-up succeeded.
  EXPECT_EQ(TakeText(zyr::GetLastError()), "Using OpenGL2");
  EXPECT_EQ(zyr::PlatformGetWindowHandle(), window);
  EXPECT_TRUE(InOrder(Recorder()->Calls(),
                      {"Init()", "SetupWindow(640, 480)", "Setup()", "SetAntialiasMode(0)", "SetVSync(1)"}));
  EXPECT_EQ(zyr::GetErrorMode(), 1);
  const float* sun = zyr::engineConstants.dLightDir.GetValues();
  // An exact comparison, so the engine's start value must be these same floats.
  EXPECT_EQ(std::vector<float>(sun, sun + 3), (std::vector<float>{-0.3714f, -0.7428f, 0.5571f}));
}

// Every failure is reported, leaves no renderer, and one that had the window releases it.
TEST_F(GraphicalStartup, FailuresLeaveNoRenderer) {
  struct Case {
    int mode;
    Script script;
    const char* message;
    bool cleanedUp;
  };
  // The first two rows expect no CleanUp() in the log: mode 1 wants Vulkan alone, whose factory is
  // null. The mode 2 rows do get a ScriptedRenderer, which fails at one step or the other.
  const Case cases[] = {
      {7, {}, "Unknown render mode parameter", false},
      {1, {}, "Failed to initialise Vulkan", false},
      {2, {true, false}, "Failed to setup renderer window", true},
      {2, {false, true}, "Failed to setup renderer", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    script = c.script;
    // Without this, a row that makes no renderer would be judged by the log of the row before.
    deletedRendererCalls.clear();
    zyr::InitGraphics(window, c.mode, 0);
    EXPECT_EQ(zyr::GetRenderer(), nullptr);
    EXPECT_EQ(TakeText(zyr::GetLastError()), c.message);
    // The flag is compared as a number: exactly one CleanUp() when true, none when false.
    EXPECT_EQ(std::count(deletedRendererCalls.begin(), deletedRendererCalls.end(), "CleanUp()"), c.cleanedUp);
    zyr::Sync();  // frames run on without a renderer
  }
}

TEST_F(GraphicalStartup, CleanUpClosesFilesAndFoldersAndEndsTheRenderer) {
  zyr::InitGraphics(window, 2, 0);
  // The file and the folder are left open, so the zero counts below are the work of CleanUp.
  ASSERT_NE(zyr::OpenToWrite("/open.txt"), 0u);
  ASSERT_NE(zyr::OpenRawFolder(folders.ReadFolder().c_str()), 0u);
  deletedRendererCalls.clear();
  zyr::CleanUp();
  EXPECT_EQ(zyr::GetRenderer(), nullptr);
  // It must be the last call, as the renderer has ended after it.
  EXPECT_EQ(deletedRendererCalls.back(), "CleanUp()");
  EXPECT_EQ(zyr::fileRegistry.GetItemCount(), 0u);
  EXPECT_EQ(zyr::folderRegistry.GetItemCount(), 0u);
  EXPECT_EQ(zyr::ZYRShader::GetFirst(), nullptr);
}

// The 2D line batch's vertex object goes before the renderer that made it.
TEST_F(GraphicalStartup, CleanUpDeletesTheLineBatchsVertexObject) {
  zyr::InitGraphics(window, 2, 0);
  zyr::DrawLine(0, 0, 50, 50, 255, 255, 255);
  zyr::Render();
  const std::string created = "CreateVertices(28, ";
  std::string lines;
  // Takes the text between the prefix and the closing bracket: "CreateVertices(28, 5)" gives "5".
  // If several calls match, the last one counts.
  for (const std::string& call : Recorder()->Calls())
    if (call.rfind(created, 0) == 0) lines = call.substr(created.size(), call.size() - created.size() - 1);
  ASSERT_FALSE(lines.empty());
  zyr::CleanUp();
  // The log ends with the renderer, so finding the call in it proves that the deletion came first.
  EXPECT_NE(std::find(deletedRendererCalls.begin(), deletedRendererCalls.end(), "DeleteVertices(" + lines + ")"),
            deletedRendererCalls.end());
}

// Shaders hold programs of the renderer that built them: clean-up deletes them with it, so that
// the next renderer never meets programs it did not make. The next start-up builds its own.
TEST_F(GraphicalStartup, AStartUpAfterCleanUpBeginsWhereTheFirstDid) {
  zyr::InitGraphics(window, 2, 0);
  // Moved away from the start value, so that the 100 by 100 below shows a real reset.
  zyr::SetVirtualResolution(1080, 1920);
  const uint32_t shader = zyr::LoadShaderFromString("void main() { gl_Position = vec4(0.0); }\n",
                                                    "void main() { gl_FragColor = vec4(1.0); }\n");
  ASSERT_EQ(zyr::GetShaderExists(shader), 1);
  zyr::CleanUp();
  EXPECT_EQ(zyr::GetShaderExists(shader), 0);
  EXPECT_EQ(zyr::ZYRShader::g_pDefaultColor, nullptr);

  zyr::InitGraphics(window, 2, 0);
  EXPECT_EQ(zyr::GetVirtualWidth(), 100);
  EXPECT_EQ(zyr::GetVirtualHeight(), 100);
  // Asked again because the second start-up builds shaders of its own, and none of them may answer
  // to the old number.
  EXPECT_EQ(zyr::GetShaderExists(shader), 0);
  // This log belongs to the new renderer alone, so the default shader was asked for again.
  EXPECT_TRUE(InOrder(Recorder()->Calls(), {"Init()", "LoadDefaultShaderColor()"}));
  EXPECT_NE(zyr::ZYRShader::g_pDefaultColor, nullptr);
}

// Nothing in the engine calls these; each stores the main window as start-up does.
TEST_F(GraphicalStartup, WindowHandleUpdatesStoreTheMainWindow) {
  for (void (*update)(void*) : {zyr::UpdateWindowHandle, zyr::UpdateWindowHandle2}) {
    update(window);
    EXPECT_EQ(zyr::PlatformGetWindowHandle(), window);
    // Besides testing null, this clears the handle, so the second function cannot pass on the
    // value the first one stored.
    update(nullptr);
    EXPECT_EQ(zyr::PlatformGetWindowHandle(), nullptr);
  }
}

using AppName = zyrtest::ShellTest;

TEST_F(AppName, BecomesAWriteFolderLevelWithMedia) {
  // Taken before any name is set. Each name is added to this base and replaces the one before: the
  // second case gives "a_b_c/" directly under it, not under "my_app_1/".
  const std::string base = TakeText(zyr::GetWritePath());
  struct Case {
    const char* name;
    const char* level;
  };
  // A dot, colon, slash or backslash becomes an underscore, so a name makes one folder level and
  // never two.
  const Case cases[] = {{"my.app:1", "my_app_1/"}, {"a/b\\c", "a_b_c/"}, {"Nebulox", "Nebulox/"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zyr::SetAppName(c.name);
    EXPECT_EQ(TakeText(zyr::GetWritePath()), base + c.level);
    EXPECT_EQ(TakeText(zyr::GetFolder()), "media/");
    EXPECT_TRUE(fs::is_directory(base + c.level + "media"));
  }
  // An empty name is refused and the last accepted one stays in force.
  zyr::SetAppName("");
  EXPECT_EQ(TakeText(zyr::GetLastError()), "Failed to set app name, must have a length greater than 0.");
  EXPECT_EQ(TakeText(zyr::GetWritePath()), base + "Nebulox/");
}

TEST_F(AppName, WritePathTakenAsGivenOrRebuilt) {
  zyr::SetAppName("Game");
  const std::string built = TakeText(zyr::GetWritePath());
  // Ends in a slash because the path is handed back exactly as it was given.
  const std::string elsewhere = (folders.DataHome() / "elsewhere/").string();
  zyr::SetWritePath(elsewhere.c_str());
  EXPECT_EQ(TakeText(zyr::GetWritePath()), elsewhere);

  // A single folder name of 300 characters is over the 255 bytes that common file systems allow,
  // so creating it fails.
  const std::string tooLong = "/" + std::string(300, 'x') + "/";
  zyr::SetWritePath(tooLong.c_str());
  EXPECT_EQ(TakeText(zyr::GetLastError()), "Failed to create write path: " + tooLong);
  // A failed change keeps the path that was set before it.
  EXPECT_EQ(TakeText(zyr::GetWritePath()), elsewhere);

  // An empty path is no error: it brings back the path built from the company and app names.
  zyr::SetWritePath("");
  EXPECT_EQ(TakeText(zyr::GetWritePath()), built);
}

}  // namespace
