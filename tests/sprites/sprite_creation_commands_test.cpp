// Sprite creation and lifetime commands: every creation message in its order of checks, issued
// IDs and their restart, what each creating form builds, dummy sprites drawn only on request,
// deletion, the unknown-sprite message, and fixing to the screen.
#include "sprite_commands_fixture.h"

namespace {

using spritetest::SpriteCommands;
using zyr::cSprite;

// Sprite 5 is made first to serve as the taken ID and as a known population of one. Cases that
// break two rules at once show which check comes first: CreateSprite(5, 7) complains about the
// image, not the ID, and CloneSprite(5, 9) about the source. Image 0 means no image, so
// CreateSprite(0, 0) gets as far as the ID check.
TEST_F(SpriteCommands, CreationFailuresReportTheFirstFailingCheckAndMakeNothing) {
  zyr::CreateSprite(5, 0);
  ASSERT_EQ(TakeReports(), "");
  struct Case {
    const char* call;
    // A plain function pointer accepts only lambdas without captures, so a case cannot use locals
    // of the test and has to spell out its IDs.
    void (*run)();
    const char* report;
  } cases[] = {
      {"CreateSprite(unknown image)", [] { EXPECT_EQ(zyr::CreateSprite(7), 0u); },
       "Failed to create sprite, Image 7 does not exist\n"},
      {"CreateSprite(0, unknown image)", [] { zyr::CreateSprite(0, 7); },
       "Failed to create sprite 0, Image 7 does not exist\n"},
      {"CreateSprite(taken, unknown image)", [] { zyr::CreateSprite(5, 7); },
       "Failed to create sprite 5, Image 7 does not exist\n"},
      {"CreateSprite(0, 0)", [] { zyr::CreateSprite(0, 0); }, "Failed to create sprite 0, ID must be greater than 0\n"},
      {"CreateSprite(taken, 0)", [] { zyr::CreateSprite(5, 0); }, "Failed to create sprite 5, ID already exists\n"},
      {"LoadSprite(0)", [] { zyr::LoadSprite(0, "Button.png"); },
       "Failed to create sprite 0, ID must be greater than 0\n"},
      {"LoadSprite(taken)", [] { zyr::LoadSprite(5, "Button.png"); }, "Failed to create sprite 5, ID already exists\n"},
      {"CloneSprite(unknown)", [] { EXPECT_EQ(zyr::CloneSprite(9), 0u); },
       "Failed to clone sprite, Sprite 9 does not exist\n"},
      {"CloneSprite(taken, unknown)", [] { zyr::CloneSprite(5, 9); },
       "Failed to clone sprite, Sprite 9 does not exist\n"},
      {"CloneSprite(taken, 5)", [] { zyr::CloneSprite(5, 5); }, "Failed to clone sprite, Sprite 5 already exists\n"},
      {"CloneSprite(0, 5)", [] { zyr::CloneSprite(0, 5); }, "Failed to clone sprite, ID must be greater than 0\n"},
      {"CreateDummySprite(0)", [] { zyr::CreateDummySprite(0); },
       "Failed to create sprite 0, ID must be greater than 0\n"},
      {"CreateDummySprite(taken)", [] { zyr::CreateDummySprite(5); },
       "Failed to create sprite 5, ID already exists\n"},
  };
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(TakeReports(), c.report) << c.call;
    // The registry and the linked list of sprite objects are checked separately. An object that
    // was built but then refused by the registry would show up only in the list.
    EXPECT_EQ(zyr::spriteRegistry.GetItemCount(), 1u) << c.call;
    EXPECT_EQ(cSprite::GetFirstSprite()->GetNextSprite(), nullptr) << c.call;
  }
}

// The four forms that choose an ID themselves draw on one shared counter, so their IDs run on
// without gaps whichever form is called.
TEST_F(SpriteCommands, IssuedIDsStartAbove100000AndStartAgainAfterDeletingAll) {
  EXPECT_EQ(zyr::CreateSprite(0), 100001u);
  EXPECT_EQ(zyr::LoadSprite("Button.png"), 100002u);
  EXPECT_EQ(zyr::CreateDummySprite(), 100003u);
  EXPECT_EQ(zyr::CloneSprite(100001), 100004u);
  // An explicit ID above the counter moves the counter up, so the next issued ID is 200001 and not
  // 100005.
  zyr::CreateSprite(200000, 0);
  EXPECT_EQ(zyr::CreateSprite(0), 200001u);
  // Six sprites exist by now, but the dummy is not in the draw list, which leaves five entries.
  EXPECT_EQ(EntriesRendered(), 5);

  // Deleting all has to empty three places: the registry, the list of sprite objects and the draw
  // list. It also sets the ID counter back, so 100001 is issued again.
  zyr::DeleteAllSprites();
  for (uint32_t id : {100001u, 100002u, 100003u, 100004u, 200000u, 200001u}) EXPECT_EQ(zyr::GetSpriteExists(id), 0) << id;
  EXPECT_EQ(cSprite::GetFirstSprite(), nullptr);
  EXPECT_EQ(EntriesRendered(), 0);
  EXPECT_EQ(zyr::CreateSprite(0), 100001u);
  EXPECT_EQ(TakeReports(), "");
}

TEST_F(SpriteCommands, EachFormBuildsItsSpriteUnderItsID) {
  zyr::cImage* image = RegisterImage(3, 16, 8);
  const uint32_t shown = zyr::CreateSprite(3);
  const uint32_t plain = zyr::CreateSprite(0);
  zyr::LoadSprite(40, "Button.png");
  // The position is set before cloning, so the clone's 12 and 34 can only have come from the
  // source.
  zyr::SetSpritePosition(shown, 12, 34);
  const uint32_t clone = zyr::CloneSprite(shown);

  for (uint32_t id : {shown, plain, 40u, clone}) EXPECT_EQ(zyr::GetSpritePtr(id)->GetID(), id);
  EXPECT_EQ(zyr::GetSpritePtr(shown)->GetImage(), image);
  EXPECT_EQ(zyr::GetSpriteImageID(shown), 3u);
  EXPECT_EQ(zyr::GetSpritePtr(plain)->GetImage(), nullptr);
  // The loaded image belongs to the sprite and is never registered.
  zyr::cImage button("Button.png");
  // The same file is loaded a second time on its own to learn the expected width, so the test does
  // not depend on the picture's dimensions.
  ASSERT_NE(zyr::GetSpritePtr(40)->GetImage(), nullptr);
  EXPECT_EQ(zyr::GetSpriteWidth(40), float(button.GetWidth()));
  EXPECT_EQ(zyr::GetSpriteImageID(40), 0u);
  EXPECT_EQ(zyr::GetSpritePtr(clone)->GetImage(), image);
  EXPECT_EQ(zyr::GetSpriteX(clone), 12);
  EXPECT_EQ(zyr::GetSpriteY(clone), 34);
  EXPECT_EQ(TakeReports(), "");
}

// A failed load still returns a usable ID, so a caller cannot detect the failure from the return
// value. Only the report tells, and its wording is left open here.
TEST_F(SpriteCommands, ALoadSpriteWhoseFileFailsIsStillMade) {
  const uint32_t id = zyr::LoadSprite("no such file.png");
  EXPECT_NE(id, 0u);
  EXPECT_EQ(zyr::GetSpriteExists(id), 1);
  EXPECT_NE(TakeReports(), "");  // the loader's own report
}

TEST_F(SpriteCommands, ADummySpriteIsDrawnOnlyByDrawSprite) {
  const uint32_t dummy = zyr::CreateDummySprite();
  zyr::SetSpriteSize(dummy, 50, 50);
  zyr::SetSpritePosition(dummy, 100, 100);
  // The dummy is made visible explicitly, so its absence from the frame cannot be put down to its
  // being hidden.
  zyr::SetSpriteVisible(dummy, 1);
  EXPECT_EQ(zyr::GetSpriteExists(dummy), 1);
  // Clearing the recorded draws first makes the counts below cover only what this test draws from
  // here on.
  renderer->ClearRecords();
  EXPECT_EQ(EntriesRendered(), 0);
  EXPECT_EQ(renderer->Draws().size(), 0u);

  zyr::DrawSprite(dummy);
  EXPECT_EQ(renderer->Draws().size(), 1u);
  // Its clone is an ordinary sprite.
  zyr::CloneSprite(dummy);
  // The count is one and not two because the dummy itself still stays out of the draw list.
  EXPECT_EQ(EntriesRendered(), 1);
}

TEST_F(SpriteCommands, DeletingTakesTheSpriteOutOfTheFrameAndIgnoresUnknownIDs) {
  const uint32_t kept = zyr::CreateSprite(0);
  const uint32_t gone = zyr::CreateSprite(0);
  zyr::DeleteSprite(gone);
  // A second deletion of the same ID and the deletion of an ID that was never used both pass
  // silently, unlike the other commands, which report an unknown sprite.
  zyr::DeleteSprite(gone);
  zyr::DeleteSprite(77);
  EXPECT_EQ(TakeReports(), "");
  EXPECT_EQ(zyr::GetSpriteExists(gone), 0);
  EXPECT_EQ(zyr::GetSpriteExists(kept), 1);
  EXPECT_EQ(EntriesRendered(), 1);
  // With a single entry left, the first one must be the kept sprite; the count alone would not
  // show which of the two had gone.
  EXPECT_EQ(zyr::spriteMgr.GetFirstEntry()->item, zyr::GetSpritePtr(kept));
}

TEST_F(SpriteCommands, DeletingDuringARegistryWalkLetsTheWalkGoOn) {
  for (int i = 0; i < 4; ++i) zyr::CreateSprite(0);
  int seen = 0;
  // GetFirst and GetNext take no position, so the registry itself remembers where the walk is.
  // Deleting the current item must leave that position usable, and the loop does not touch the
  // sprite pointer again after the deletion.
  for (cSprite* sprite = zyr::spriteRegistry.GetFirst(); sprite; sprite = zyr::spriteRegistry.GetNext()) {
    zyr::DeleteSprite(sprite->GetID());
    ++seen;
  }
  // Four visits for four sprites show that the deletions made the walk neither skip an item nor
  // end early.
  EXPECT_EQ(seen, 4);
  EXPECT_EQ(zyr::spriteRegistry.GetItemCount(), 0u);
}

TEST_F(SpriteCommands, AnUnknownSpriteIsReportedByItsUnsignedIDAndReadsAsZero) {
  EXPECT_EQ(zyr::GetSpritePtr(4294967295u), nullptr);
  EXPECT_EQ(TakeReports(), "Sprite 4294967295 does not exist\n");
  // GetSpriteExists is the way to ask about an ID without causing a report.
  EXPECT_EQ(zyr::GetSpriteExists(42), 0);
  EXPECT_EQ(TakeReports(), "");
  zyr::DrawSprite(42);
  zyr::FixSpriteToScreen(42, 1);
  EXPECT_EQ(zyr::GetSpriteX(42), 0);
  EXPECT_EQ(zyr::GetSpriteDepth(42), 0);
  EXPECT_EQ(zyr::GetSpriteVisible(42), 0);
  EXPECT_EQ(zyr::GetSpriteCurrentFrame(42), 0);
  EXPECT_EQ(zyr::GetSpriteColorAlpha(42), 0);
  EXPECT_EQ(zyr::GetSpritePixelFromX(42, 3), 0);
  std::string expected;
  // One message is expected for each of the eight calls above, from DrawSprite to
  // GetSpritePixelFromX, so adding or removing a call means changing this count.
  for (int i = 0; i < 8; ++i) expected += "Sprite 42 does not exist\n";
  EXPECT_EQ(TakeReports(), expected);
}

TEST_F(SpriteCommands, FixSpriteToScreenTakesAnyNonZeroMode) {
  const uint32_t id = zyr::CreateSprite(0);
  // The 0 comes last so that the sprite also has to return to the world after having been fixed.
  // The flag marks sprites in the world, so fixing clears it.
  for (int mode : {2, -1, 0}) {
    zyr::FixSpriteToScreen(id, mode);
    EXPECT_EQ((zyr::GetSpritePtr(id)->GetFlags() & zyr::kSpriteInWorld) == 0, mode != 0) << mode;
  }
}

}  // namespace
