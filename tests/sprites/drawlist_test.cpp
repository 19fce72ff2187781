// The draw list against the recording renderer: batches keyed on shader, root image and the render
// state bits that matter, the 12,001-quad limit, lone draws between batches, the depth order with
// its ties, the passes behind and in front of the 3D depth (also after sprites moved between them),
// the next frame's order after a change, the arrays' growth and shrinking, skipped sprites, the
// statistics, a steady state without allocations, and batches written in place into a renderer's
// own vertex buffer.
#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "rendererselect.h"
#include "sprites/spritevertex.h"
#include "sprites_fixture.h"

namespace {

// Allocations made while counting is on.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

}  // namespace

[[gnu::noinline]] void* operator new(size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Out of line, so that no call site sees the free of a pointer it got from new.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using spritetest::Sprites;
using zyr::cImage;
using zyr::cSprite;
using zyr::spriteMgr;

class DrawList : public Sprites {
 protected:
  // A sprite in the draw list, 10 x 10 at (x, 100), at the depth.
  cSprite* Add(cImage* image, int depth = 10, float x = 100) {
    sprites_.push_back(std::make_unique<cSprite>(image));
    cSprite* sprite = sprites_.back().get();
    sprite->SetSize(10, 10);
    sprite->SetPosition(x, 100);
    sprite->SetDepth(depth);
    spriteMgr.AddSprite(sprite);
    return sprite;
  }

  // Indices of each draw, and the image of stage 0 it bound.
  std::vector<uint32_t> DrawCounts() const {
    std::vector<uint32_t> counts;
    for (const zyrtest::RecordedDraw& draw : renderer->Draws()) counts.push_back(draw.count);
    return counts;
  }
  std::vector<const cImage*> DrawImages() const {
    std::vector<const cImage*> images;
    for (const zyrtest::RecordedDraw& draw : renderer->Draws()) images.push_back(draw.images.empty() ? nullptr : draw.images[0]);
    return images;
  }

  void TearDown() override {
    spriteMgr.ClearAll();
    sprites_.clear();
    Sprites::TearDown();
  }

  std::vector<std::unique_ptr<cSprite>> sprites_;
};

TEST_F(DrawList, SpritesSharingShaderImageAndStateBatchUpTo12001Quads) {
  cImage* image = Image(4, 4);
  for (int i = 0; i < 12002; ++i) Add(image);
  spriteMgr.DrawAll(0, 0);
  EXPECT_EQ(DrawCounts(), (std::vector<uint32_t>{12001 * 6, 6}));
  EXPECT_EQ(zyr::GetDrawListBatchCount(), 2);
  EXPECT_EQ(zyr::GetDrawListQuadCount(), 12002);
  EXPECT_EQ(zyr::GetDrawListEntryCount(), 12002);
  EXPECT_EQ(spriteMgr.GetQuadCapacity(), 15000);
}

TEST_F(DrawList, SubImagesOfOneAtlasShareABatch) {
  cImage* atlas = Image(64, 64);
  atlas->AddSubImageDef("a", 0, 0, 8, 8);
  atlas->AddSubImageDef("b", 8, 0, 8, 8);
  cImage a, b;
  a.LoadSubImage(atlas, "a", false);
  b.LoadSubImage(atlas, "b", false);
  Add(&a);
  Add(&b);
  spriteMgr.DrawAll(0, 0);
  EXPECT_EQ(DrawCounts(), (std::vector<uint32_t>{12}));
  EXPECT_EQ(DrawImages(), (std::vector<const cImage*>{atlas}));
}

TEST_F(DrawList, BlendFactorsSplitABatchOnlyWhileBlending) {
  struct Case {
    const char* name;
    int firstMode, secondMode;
    size_t draws;
  } cases[] = {
      {"alpha and additive", 1, 2, 2},
      {"opaque, one with other blend factors", 0, 0, 1},
      {"alpha and alpha", 1, 1, 1},
  };
  cImage* image = Image(4, 4);
  for (const Case& c : cases) {
    renderer->ClearRecords();
    cSprite* first = Add(image);
    cSprite* second = Add(image);
    first->SetTransparency(c.firstMode);
    second->SetTransparency(3);  // custom factors written into the state, then the case's mode
    second->SetTransparency(c.secondMode);
    spriteMgr.DrawAll(0, 0);
    EXPECT_EQ(renderer->Draws().size(), c.draws) << c.name;
    spriteMgr.ClearSprites();
  }
}

TEST_F(DrawList, ASecondImageStageIsDrawnAloneBetweenBatches) {
  cImage* image = Image(4, 4);
  Add(image);
  Add(image)->SetAdditionalImage(Image(2, 2), 1);
  Add(image);
  spriteMgr.DrawAll(0, 0);
  EXPECT_EQ(DrawCounts(), (std::vector<uint32_t>{6, 4, 6}));  // a batch, a lone strip, a batch
  EXPECT_EQ(zyr::GetDrawListBatchCount(), 2);
}

TEST_F(DrawList, GreaterDepthsFirstAndEqualDepthsOlderFirst) {
  cImage* images[5] = {Image(1, 1), Image(1, 1), Image(1, 1), Image(1, 1), Image(1, 1)};
  Add(images[0], 1);
  Add(images[1], -1);
  Add(images[2], 7);
  Add(images[3], 7);
  Add(images[4], 7);
  spriteMgr.DrawAll(0, 0);
  EXPECT_EQ(DrawImages(), (std::vector<const cImage*>{images[2], images[3], images[4], images[0], images[1]}));
}

TEST_F(DrawList, BackAndFrontPassesSplitAtThe3DDepth) {
  cImage* back = Image(1, 1);
  cImage* front = Image(1, 1);
  Add(back, 5001);
  Add(front, 5000);
  spriteMgr.DrawAll(zyr::global3DDepth, 2);
  EXPECT_EQ(DrawImages(), (std::vector<const cImage*>{back}));
  spriteMgr.DrawAll(zyr::global3DDepth, 1);
  EXPECT_EQ(DrawImages(), (std::vector<const cImage*>{back, front}));
  EXPECT_EQ(zyr::GetDrawListEntryCount(), 2);  // the front pass adds to the back pass
}

// The back pass of a frame finds a sprite that went behind the 3D depth since the last frame,
// however it got there: its depth or z changed, or it joined the list with that depth.
TEST_F(DrawList, TheBackPassFindsASpriteThatWentBehindSinceTheLastFrame) {
  using Step = std::function<void(cSprite*)>;
  const Step none = [](cSprite*) {};
  const struct {
    const char* name;
    Step beforeFrame, afterFrame;
  } cases[] = {
      {"depth", none, [](cSprite* sprite) { sprite->SetDepth(5001); }},
      {"z", none, [](cSprite* sprite) { sprite->SetZ(0.6f); }},
      {"joined",
       [](cSprite* sprite) {
         spriteMgr.RemoveSprite(sprite);
         sprite->SetDepth(5001);
       },
       [](cSprite* sprite) { spriteMgr.AddSprite(sprite); }},
  };
  for (const auto& [name, beforeFrame, afterFrame] : cases) {
    SCOPED_TRACE(name);
    cImage* front = Image(1, 1);
    cImage* back = Image(1, 1);
    Add(front);
    cSprite* moved = Add(back);
    beforeFrame(moved);
    spriteMgr.DrawAll(zyr::global3DDepth, 2);
    EXPECT_TRUE(renderer->Draws().empty());
    spriteMgr.DrawAll(zyr::global3DDepth, 1);
    renderer->ClearRecords();
    afterFrame(moved);
    spriteMgr.DrawAll(zyr::global3DDepth, 2);
    EXPECT_EQ(DrawImages(), (std::vector<const cImage*>{back}));
    spriteMgr.ClearAll();
    sprites_.clear();
    renderer->ClearRecords();
  }
}

// A frame draws in the order of the last one until a change between them breaks it: then in the
// new order, for sprites and for the other kinds alike (an emitter counts no depth changes). The
// front sprite made first puts the list out of depth order from the start.
TEST_F(DrawList, AChangeBetweenFramesReordersTheNextFrame) {
  using Change = std::function<void(cSprite* a, cSprite* b, cSprite* c, uint32_t emitter)>;
  const struct {
    const char* name;
    Change change;
    std::string order;
  } cases[] = {
      {"none", [](cSprite*, cSprite*, cSprite*, uint32_t) {}, "abcp"},
      {"depth", [](cSprite*, cSprite* b, cSprite*, uint32_t) { b->SetDepth(5002); }, "bacp"},
      {"z", [](cSprite*, cSprite*, cSprite* c, uint32_t) { c->SetZ(0.5002f); }, "cabp"},
      {"hidden", [](cSprite*, cSprite* b, cSprite*, uint32_t) { b->SetVisible(false); }, "acp"},
      {"emitter behind", [](cSprite*, cSprite*, cSprite*, uint32_t emitter) { zyr::SetParticlesDepth(emitter, 5001); },
       "abpc"},
      {"emitter deepest", [](cSprite*, cSprite*, cSprite*, uint32_t emitter) { zyr::SetParticlesDepth(emitter, 6000); },
       "pabc"},
  };
  for (const bool frontFirst : {false, true}) {
    for (const auto& [name, change, order] : cases) {
      SCOPED_TRACE(std::string(name) + (frontFirst ? ", front sprite first" : ""));
      cImage* images[3] = {Image(1, 1), Image(1, 1), Image(1, 1)};
      cSprite* c = frontFirst ? Add(images[2], 10) : nullptr;
      cSprite* a = Add(images[0], 5001);
      cSprite* b = Add(images[1], 5001);
      if (!frontFirst) c = Add(images[2], 10);
      const uint32_t emitter = zyr::CreateParticles(500, 500);  // imageless: its draw binds no image
      zyr::SetParticlesDepth(emitter, 10);
      zyr::UpdateParticles(emitter, 0.25f);
      for (int frame = 0; frame < 2; ++frame) {
        if (frame) change(a, b, c, emitter);
        renderer->ClearRecords();
        spriteMgr.DrawAll(zyr::global3DDepth, 2);
        spriteMgr.DrawAll(zyr::global3DDepth, 1);
      }
      std::string drawn;
      for (const cImage* image : DrawImages())
        drawn += image == images[0] ? 'a' : image == images[1] ? 'b' : image == images[2] ? 'c' : 'p';
      EXPECT_EQ(drawn, order);
      zyr::DeleteParticles(emitter);
      spriteMgr.ClearAll();
      sprites_.clear();
    }
  }
}

// Frames drawn in the order of the last keep the arrays' rules: they shrink after more than 100
// (sort) and 101 (quads) passes that used less than half, and grow again on demand.
TEST_F(DrawList, ArraysShrinkAfterRepeatedUnderUseAndGrowOnDemand) {
  cImage* image = Image(4, 4);
  for (int i = 0; i < 40; ++i) Add(image);
  spriteMgr.DrawAll(0, 0);
  EXPECT_EQ(spriteMgr.GetSortCapacity(), 60);
  EXPECT_EQ(spriteMgr.GetQuadCapacity(), 60);
  for (size_t i = 10; i < sprites_.size(); ++i) sprites_[i]->SetVisible(false);
  int sortShrunk = 0, quadsShrunk = 0;
  for (int pass = 1; pass <= 102; ++pass) {
    spriteMgr.DrawAll(0, 0);
    if (!sortShrunk && spriteMgr.GetSortCapacity() == 15) sortShrunk = pass;
    if (!quadsShrunk && spriteMgr.GetQuadCapacity() == 15) quadsShrunk = pass;
  }
  EXPECT_EQ(sortShrunk, 101);
  EXPECT_EQ(quadsShrunk, 102);
  for (auto& sprite : sprites_) sprite->SetVisible(true);
  renderer->ClearRecords();
  spriteMgr.DrawAll(0, 0);
  EXPECT_EQ(spriteMgr.GetSortCapacity(), 60);
  EXPECT_EQ(spriteMgr.GetQuadCapacity(), 60);
  EXPECT_EQ(DrawCounts(), (std::vector<uint32_t>{240}));
}

// A frame's count of sprites drawn covers the passes behind and in front of the 3D scene.
TEST_F(DrawList, SpritesDrawnCountsTheSpritesOfOneFrame) {
  cImage* image = Image(1, 1);
  Add(image, 5001);
  Add(image, 5000);
  Add(image, 10);
  Add(image)->SetVisible(false);
  for (int frame = 0; frame < 2; ++frame) {
    zyr::Render();
    EXPECT_EQ(zyr::GetSpritesDrawn(), 3u) << frame;
  }
}

TEST_F(DrawList, HiddenAndOffScreenSpritesTakeNoSlot) {
  cImage* image = Image(4, 4);
  Add(image);
  Add(image)->SetVisible(false);
  Add(image, 10, -100);  // wholly left of the screen
  Add(image, 10, -12.07f);  // its bounding circle still reaches the screen
  spriteMgr.UpdateAll(0);
  spriteMgr.DrawAll(0, 0);
  EXPECT_EQ(zyr::GetDrawListSpriteCount(), 4);
  EXPECT_EQ(zyr::GetDrawListEntryCount(), 2);
  EXPECT_EQ(DrawCounts(), (std::vector<uint32_t>{12}));
}

TEST_F(DrawList, RemovedSpritesLeaveTheList) {
  cImage* image = Image(4, 4);
  cSprite* first = Add(image);
  cSprite* second = Add(image);
  spriteMgr.RemoveSprite(first);
  EXPECT_FALSE(first->GetManaged());
  spriteMgr.RemoveSprite(second);
  spriteMgr.RemoveSprite(nullptr);
  EXPECT_EQ(spriteMgr.GetFirstEntry(), nullptr);
  spriteMgr.DrawAll(0, 0);
  EXPECT_TRUE(renderer->Draws().empty());
}

// Draws without keeping anything, so that allocations in a frame are the engine's alone.
class QuietRenderer : public zyrtest::RecordingRenderer {
 public:
  int CreateVertices(uint32_t, zyr::RendererVertices** vertices) override {
    if (!*vertices) *vertices = &vertices_;
    return 0;
  }
  int SetVertices(zyr::RendererVertices*, const void*, uint32_t) override { return 0; }
  int SetIndices(zyr::RendererVertices*, const uint16_t*, uint32_t) override { return 0; }
  int DeleteVertices(zyr::RendererVertices*) override { return 0; }
  int BindPipeline(void*, zyr::ZYRShader*, const zyr::ZYRRenderState*, const zyr::ZYRVertexLayout*,
                   zyr::RendererPipeline** pipeline) override {
    *pipeline = &pipeline_;
    return 0;
  }
  int DeletePipeline(zyr::RendererPipeline*) override { return 0; }
  int BindShaderConstants(void*, zyr::ZYRShader*, zyr::cArray<zyr::ZYRShaderConstantValue>*,
                          zyr::cArray<zyr::ZYRShaderConstantValue>*, zyr::cSparseArray<cImage>*,
                          zyr::RendererBinding** binding) override {
    *binding = &binding_;
    return 0;
  }
  int DeleteShaderConstants(zyr::RendererBinding*) override { return 0; }
  int DrawVertices(void*, zyr::RendererVertices*, int32_t) override {
    ++draws;
    return 0;
  }
  int draws = 0;

 private:
  zyr::RendererVertices vertices_;
  zyr::RendererPipeline pipeline_;
  zyr::RendererBinding binding_;
};

zyr::Renderer* MakeQuietRenderer() { return new QuietRenderer; }

TEST(DrawListSteadyState, AFrameLikeTheLastAllocatesNothing) {
  const zyr::RendererFactories previous = zyr::SetRendererFactories({MakeQuietRenderer, MakeQuietRenderer});
  zyr::ChooseRenderer(2);
  zyr::SetRendererFactories(previous);
  auto* renderer = static_cast<QuietRenderer*>(zyr::GetRenderer());
  renderer->SetupWindow(nullptr, nullptr, 1000, 1000);
  renderer->Setup();
  displaytest::ResetDisplay({zyr::kRendererOpenGL2, 1000, 1000, 1000, 1000});
  zyr::ZYRShader::InitGlobals(0, 1000, 1000);
  {
    cImage image, second;
    image.CreateColorImage(1, 2, 3, 255);
    second.CreateColorImage(1, 2, 3, 128);
    std::vector<std::unique_ptr<cSprite>> sprites;
    for (int i = 0; i < 3000; ++i) {
      sprites.push_back(std::make_unique<cSprite>(&image));
      sprites.back()->SetPosition(float(i % 900), float(i % 700));
      sprites.back()->SetDepth(i % 50);
      sprites.back()->SetAngle(float(i));
      spriteMgr.AddSprite(sprites.back().get());
    }
    sprites[100]->SetAdditionalImage(&second, 1);  // a lone draw among the batches
    sprites[200]->SetImage(&second);
    for (int frame = 0; frame < 2; ++frame) {
      spriteMgr.UpdateAll(0.016f);
      spriteMgr.DrawAll(0, 0);
    }
    renderer->draws = 0;
    allocations = 0;
    counting = true;
    for (auto& sprite : sprites) sprite->SetPosition(sprite->GetX() + 1, sprite->GetY());
    spriteMgr.UpdateAll(0.016f);
    spriteMgr.DrawAll(zyr::global3DDepth, 2);
    spriteMgr.DrawAll(zyr::global3DDepth, 1);
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(renderer->draws, 3);
    spriteMgr.ClearAll();
  }
  zyr::ZYRShader::DeleteAll();
  renderer->CleanUp();
  zyr::DeleteRenderer();
}

// A recorder that hands out a buffer of its own while map is set, filled with bytes no quad
// writes, and records it on unmap as SetVertices would.
class MappingRenderer : public zyrtest::RecordingRenderer {
 public:
  void* MapVertices(zyr::RendererVertices*, uint32_t count) override {
    if (!map) return nullptr;
    buffer_.assign(size_t(count) * zyr::kSpriteVertexBytes, 0xFF);
    return buffer_.data();
  }
  int UnmapVertices(zyr::RendererVertices* vertices, uint32_t used) override {
    ++unmaps;
    return SetVertices(vertices, buffer_.data(), used);
  }
  bool map = false;
  int unmaps = 0;

 private:
  std::vector<uint8_t> buffer_;
};

zyr::Renderer* MakeMappingRenderer() { return new MappingRenderer; }

TEST(DrawListInPlace, BatchesWrittenIntoTheRenderersBufferDrawAsTheCopiedOnes) {
  zyrtest::InstalledRecordingRenderer installed(MakeMappingRenderer, 1000, 1000);
  auto* renderer = static_cast<MappingRenderer*>(&*installed);
  displaytest::ResetDisplay({zyr::kRendererOpenGL2, 1000, 1000, 1000, 1000});
  zyr::ZYRShader::InitGlobals(0, 1000, 1000);
  {
    cImage first, second;
    first.CreateColorImage(1, 2, 3, 255);
    second.CreateColorImage(4, 5, 6, 255);
    // Runs of each image break the batches; one sprite past the quad limit starts one more, and
    // a second image stage draws one sprite alone.
    std::vector<std::unique_ptr<cSprite>> sprites;
    for (int i = 0; i < 12100; ++i) {
      sprites.push_back(std::make_unique<cSprite>(i < 12002 || i % 20 < 10 ? &first : &second));
      cSprite* sprite = sprites.back().get();
      sprite->SetPosition(float(i % 900), float(i % 700));
      sprite->SetColor(uint32_t(i % 256), 20, 30, 255);
      sprite->SetFlip(i % 2, i % 3 == 0);
      spriteMgr.AddSprite(sprite);
    }
    sprites[12050]->SetAdditionalImage(&second, 1);
    auto frame = [&] {
      renderer->ClearRecords();
      spriteMgr.DrawAll(zyr::global3DDepth, 2);
      spriteMgr.DrawAll(zyr::global3DDepth, 1);
      return renderer->Draws();
    };
    frame();  // the first frame sorts; the next ones walk the list in order
    const std::vector<zyrtest::RecordedDraw> copied = frame();
    renderer->map = true;
    const std::vector<zyrtest::RecordedDraw> written = frame();
    ASSERT_EQ(written.size(), copied.size());
    EXPECT_EQ(renderer->unmaps, zyr::GetDrawListBatchCount());
    EXPECT_GT(renderer->unmaps, 5);
    for (size_t i = 0; i < copied.size(); ++i) {
      EXPECT_EQ(written[i].count, copied[i].count) << "draw " << i;
      EXPECT_EQ(written[i].vertexData, copied[i].vertexData) << "draw " << i;
    }
    spriteMgr.ClearAll();
  }
}

}  // namespace
