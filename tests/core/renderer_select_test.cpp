// Choosing the renderer by render mode with replaced makers, the render-mode query, and the
// commands and clip space that follow the installed renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/apperrors.h"
#include "frame/clipspace.h"
#include "rendererselect.h"
#include "support/message_sink.h"
#include "support/recording_renderer.h"
#include "zyr.h"

namespace {

using zyr::kRendererOpenGL2;
using zyr::kRendererVulkan;
using zyr::Renderer;
using zyrtest::RecordingRenderer;

// Small maker functions take the place of the renderer factories, and the tests check which
// renderer ChooseRenderer installs, which messages come in which order, and how commands behave
// with and without a renderer. Makers and callbacks are plain functions without state of their
// own, so they record into the variables here, which the fixture resets before each test. The
// selection tests set a pair of makers, choose a mode, look at the installed renderer and then
// delete it.
std::vector<std::string> messages;  // "E text" for errors, "W text" for warnings and info
// Stays at -1 until the Init of a failing renderer has run.
int errorModeDuringInit = -1;
bool installedDuringInit = false;
int made = 0;

// A renderer whose Init fails as a machine without the API makes it fail.
class FailingRenderer : public RecordingRenderer {
 public:
  // The identifier lets the failing renderer stand for either API. The text is kept as a pointer
  // and not copied, so it must outlive the renderer; the makers pass literals.
  FailingRenderer(int identifier, const char* failure) : RecordingRenderer(identifier), failure_(failure) {}
  // The error mode and the installed pointer are noted from inside Init because both may have
  // changed again by the time ChooseRenderer returns. The result 3 marks the failure.
  int Init() override {
    errorModeDuringInit = zyr::GetErrorMode();
    installedDuringInit = zyr::GetRenderer() == this;
    zyr::ReportMessage("Error", __FILE__, __LINE__, "%s", failure_);
    return 3;
  }

 private:
  const char* failure_;
};

Renderer* MakeVulkan() {
  ++made;
  return new RecordingRenderer(kRendererVulkan);
}
Renderer* MakeOpenGL2() {
  ++made;
  return new RecordingRenderer(kRendererOpenGL2);
}
// Here the making succeeds and Init fails, which yields a message of its own. A null factory
// differs: there is nothing to try and no such message.
Renderer* MakeFailingVulkan() {
  ++made;
  return new FailingRenderer(kRendererVulkan, "Vulkan DLL not found");
}
Renderer* MakeFailingOpenGL2() {
  ++made;
  return new FailingRenderer(kRendererOpenGL2, "OpenGL2 init failed");
}

class RendererSelect : public testing::Test {
 protected:
  // Error mode, callbacks and factories are global to the engine, so each test starts from known
  // values. The earlier factories are kept for the destructor, and the empty pair makes every test
  // name its own makers.
  RendererSelect() {
    messages.clear();
    made = 0;
    errorModeDuringInit = -1;
    installedDuringInit = false;
    zyr::SetErrorMode(1);
    zyr::SetErrorCallback([](const char* m) { messages.push_back(std::string("E ") + m); });
    zyr::SetWarningCallback([](const char* m) { messages.push_back(std::string("W ") + m); });
    previous_ = zyr::SetRendererFactories({});
  }
  // The renderer goes first, while the test's callbacks are still set, and this also covers a test
  // that stopped before its own DeleteRenderer.
  ~RendererSelect() override {
    zyr::DeleteRenderer();
    zyr::SetRendererFactories(previous_);
    zyr::SetErrorCallback(nullptr);
    zyr::SetWarningCallback(nullptr);
    zyr::SetErrorMode(1);
  }

  static int Identifier() { return zyr::GetRenderer() ? zyr::GetRenderer()->GetIdentifier() : -1; }

  zyrtest::MessageSink sink;
  zyr::RendererFactories previous_;
};

TEST_F(RendererSelect, RenderModeChoosesMakesAndReports) {
  using Factory = zyr::RendererFactory;
  // Mode 0 tries Vulkan, then OpenGL2, and names the one it took. Modes 1 and 2 try a single API,
  // stay silent on success and never fall back, so mode 1 with a failing Vulkan ends with no
  // renderer although OpenGL2 would work.
  struct Case {
    int mode;
    Factory vulkan, openGL2;
    int identifier;  // -1: no renderer
    std::vector<std::string> messages;
  } cases[] = {
      {0, MakeVulkan, MakeOpenGL2, kRendererVulkan, {"W Using Vulkan"}},
      {0, MakeFailingVulkan, MakeOpenGL2, kRendererOpenGL2, {"E Vulkan DLL not found", "W Using OpenGL2"}},
      {0, nullptr, MakeOpenGL2, kRendererOpenGL2, {"W Using OpenGL2"}},
      {0, MakeFailingVulkan, MakeFailingOpenGL2, -1,
       {"E Vulkan DLL not found", "E OpenGL2 init failed", "E No supported renderer found"}},
      {0, nullptr, nullptr, -1, {"E No supported renderer found"}},
      {1, MakeVulkan, MakeOpenGL2, kRendererVulkan, {}},
      {1, MakeFailingVulkan, MakeOpenGL2, -1, {"E Vulkan DLL not found", "E Failed to initialise Vulkan"}},
      {2, MakeVulkan, MakeOpenGL2, kRendererOpenGL2, {}},
      {2, MakeVulkan, MakeFailingOpenGL2, -1, {"E OpenGL2 init failed", "E Failed to initialise OpenGL2"}},
      {2, MakeVulkan, nullptr, -1, {"E Failed to initialise OpenGL2"}},
      {3, MakeVulkan, MakeOpenGL2, -1, {"E Unknown render mode parameter"}},
      {7, MakeVulkan, MakeOpenGL2, -1, {"E Unknown render mode parameter"}},
      {-1, MakeVulkan, MakeOpenGL2, -1, {"E Unknown render mode parameter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " case " << (&c - cases));
    messages.clear();
    zyr::SetRendererFactories({c.vulkan, c.openGL2});
    EXPECT_EQ(zyr::ChooseRenderer(c.mode), c.identifier >= 0 ? 1 : 0);
    // After a failed Init no renderer may stay installed, which Identifier shows as -1.
    EXPECT_EQ(Identifier(), c.identifier);
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(zyr::GetErrorMode(), 1);
    zyr::DeleteRenderer();
  }
}

TEST_F(RendererSelect, UnknownModeMakesNothing) {
  zyr::SetRendererFactories({MakeVulkan, MakeOpenGL2});
  zyr::ChooseRenderer(7);
  // The other test sees only that no renderer results; the count shows that the mode is checked
  // before a maker is called.
  EXPECT_EQ(made, 0);
}

TEST_F(RendererSelect, InitRunsOnTheInstalledRenderer) {
  zyr::SetRendererFactories({MakeFailingVulkan, MakeOpenGL2});
  zyr::ChooseRenderer(0);
  // Only the failing Init sets this flag. The OpenGL2 renderer that wins afterwards leaves it
  // alone, so true can come from nothing but the Vulkan attempt.
  EXPECT_TRUE(installedDuringInit);
}

// The Vulkan attempt of mode 0 runs in error mode 1, so its failure is never thrown; the mode
// the caller had is back afterwards, whichever renderer won.
TEST_F(RendererSelect, Mode0TriesVulkanInErrorMode1AndRestoresTheMode) {
  struct Case {
    // Rows with modes 0 and 2 prove the restoring, since a mode left at 1 would differ from the
    // caller's. The row with mode 1 could not show that.
    int errorMode;
    zyr::RendererFactory vulkan;
    int identifier;
  } cases[] = {
      {0, MakeFailingVulkan, kRendererOpenGL2}, {0, MakeVulkan, kRendererVulkan},
      {1, MakeFailingVulkan, kRendererOpenGL2}, {2, MakeFailingVulkan, kRendererOpenGL2},
      {2, MakeVulkan, kRendererVulkan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "error mode " << c.errorMode << " identifier " << c.identifier);
    messages.clear();
    zyr::SetRendererFactories({c.vulkan, MakeOpenGL2});
    zyr::SetErrorMode(c.errorMode);
    EXPECT_NO_THROW(zyr::ChooseRenderer(0));
    EXPECT_EQ(zyr::GetErrorMode(), c.errorMode);
    EXPECT_EQ(Identifier(), c.identifier);
    // With MakeVulkan no failing Init runs, so the recorded mode would be left over from an
    // earlier row.
    if (c.vulkan == MakeFailingVulkan) {
      EXPECT_EQ(errorModeDuringInit, 1);
    }
    // "Using Vulkan" is reported before the caller's mode is back, so even mode 0 shows it.
    if (c.identifier == kRendererVulkan) {
      EXPECT_EQ(messages, std::vector<std::string>{"W Using Vulkan"});
    }
    zyr::SetErrorMode(1);
    zyr::DeleteRenderer();
  }
}

TEST_F(RendererSelect, RenderModeActiveAnswersForTheInstalledRenderer) {
  // An unknown mode is reported only while a renderer is installed: mode 5 gives an error with
  // OpenGL2, but without a renderer it answers 1 in silence.
  struct Case {
    int installed;  // -1: none
    int mode;
    int active;
    std::vector<std::string> messages;
  } cases[] = {
      {kRendererOpenGL2, 0, 1, {}}, {kRendererOpenGL2, 1, 1, {}}, {kRendererOpenGL2, 2, 0, {}},
      {kRendererVulkan, 0, 0, {}},  {kRendererVulkan, 1, 0, {}},  {kRendererVulkan, 2, 1, {}},
      {kRendererOpenGL2, 5, 1, {"E Unknown render mode parameter"}},
      {-1, 0, 1, {}}, {-1, 2, 1, {}}, {-1, 5, 1, {}},
  };
  zyr::SetRendererFactories({MakeVulkan, MakeOpenGL2});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "installed " << c.installed << " mode " << c.mode);
    // The wanted identifier is turned into the render mode that installs it, 1 for Vulkan and 2
    // for OpenGL2. For -1 nothing is chosen, so the query runs with no renderer.
    if (c.installed >= 0) zyr::ChooseRenderer(c.installed == kRendererVulkan ? 1 : 2);
    // Drops whatever the choosing reported, so that only messages from the query are compared.
    messages.clear();
    EXPECT_EQ(zyr::PlatformIsRenderModeActive(c.mode), c.active);
    EXPECT_EQ(messages, c.messages);
    zyr::DeleteRenderer();
  }
}

TEST_F(RendererSelect, CommandsWithoutRendererDoNothing) {
  zyr::ResetRenderState();
  zyr::SetAntialiasMode(1);
  zyr::SetPresentMode(1);
  char* name = zyr::GetRendererName();
  EXPECT_STREQ(name, "None");
  // The caller must release the name with DeleteString, even when it is only the word for no
  // renderer.
  zyr::DeleteString(name);
  EXPECT_EQ(zyr::GetDepthImagesSupported() + zyr::GetRendererInvertsY() + zyr::GetDepthZeroToOne() +
                zyr::GetReversedDepth() + zyr::GetMaxVaryingFloats(),
            0);
}

TEST_F(RendererSelect, CommandsForwardToTheRenderer) {
  // Installs a renderer for the length of this scope without going through the factories, which
  // the fixture has emptied.
  zyrtest::InstalledRecordingRenderer renderer(kRendererVulkan);
  zyr::ResetRenderState();
  zyr::SetAntialiasMode(2);
  zyr::SetPresentMode(1);
  EXPECT_EQ(renderer->Last("ResetInternalState"), "ResetInternalState()");
  EXPECT_EQ(renderer->Last("SetAntialiasMode"), "SetAntialiasMode(2)");
  EXPECT_EQ(renderer->Last("SetPresentMode"), "SetPresentMode(1)");
  char* name = zyr::GetRendererName();
  EXPECT_STREQ(name, "Vulkan");
  zyr::DeleteString(name);
  EXPECT_EQ(zyr::GetRendererInvertsY(), 1);
  EXPECT_EQ(zyr::GetDepthZeroToOne(), 1);
  EXPECT_EQ(zyr::GetReversedDepth(), 1);
  // Compared with the renderer's own field and not with a number, so the test holds when that
  // default changes.
  EXPECT_EQ(zyr::GetMaxVaryingFloats(), int(renderer->maxVaryingFloats));
}

TEST_F(RendererSelect, ClipSpaceFollowsTheRendererElseTheStoredConventions) {
  // Only depthZeroToOne is set, a mixture that neither renderer below gives, so an answer shows
  // where it came from.
  zyr::SetClipSpace({false, true, false});
  {
    zyrtest::InstalledRecordingRenderer renderer(kRendererVulkan);
    const zyr::ClipSpace vulkan = zyr::GetClipSpace();
    EXPECT_TRUE(vulkan.invertY && vulkan.depthZeroToOne && vulkan.reversedDepth);
    // The field changes after the renderer is installed, so the next answer must be asked from it
    // anew and not kept from before.
    renderer->reversedDepth = 0;
    EXPECT_FALSE(zyr::GetClipSpace().reversedDepth);
  }
  {
    zyrtest::InstalledRecordingRenderer renderer(kRendererOpenGL2);
    const zyr::ClipSpace openGL2 = zyr::GetClipSpace();
    EXPECT_FALSE(openGL2.invertY || openGL2.depthZeroToOne || openGL2.reversedDepth);
  }
  // Both renderers are gone, and the stored conventions answer again, unchanged by what was
  // installed meanwhile.
  EXPECT_TRUE(zyr::GetClipSpace().depthZeroToOne);
  // The fixture does not restore the stored conventions, so they are put back to their defaults
  // here for later tests.
  zyr::SetClipSpace({});
}

}  // namespace
