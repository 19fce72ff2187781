// The reports of the tween commands, verbatim: creating, playing, adding to a chain, setting a
// property or the duration, and the chain's own; silent commands stay silent.
#include <functional>
#include <string>

#include "tweens_fixture.h"

namespace {

using tweentest::Tweens;

// Gives tween commands unusable IDs, kinds, targets or durations and compares the complete text
// they report, line end included, so a changed word fails a test. SetUp makes one tween of each
// kind and an empty chain under fixed IDs that the tables repeat in their expected texts. A test
// hands its call to Reports() as a lambda; that runs it, checks that no tween, running instance or
// chain item came of it, and returns what was reported. The reports are taken out each time, so
// one call's text does not leak into the next comparison.
class TweenReports : public Tweens {
 protected:
  // GoogleTest calls only the overriding SetUp, so the base version has to be called from here or
  // it would not run at all.
  void SetUp() override {
    Tweens::SetUp();
    // IDs 11 to 16 stand for sprite, text, char, object, camera and custom, in that order. The
    // tables below use the bare numbers both as arguments and inside the expected texts, so
    // renumbering a tween here means editing those strings as well. The duration of 1 is a valid
    // one, which keeps the creation itself silent.
    zyr::CreateTweenSprite(11, 1);
    zyr::CreateTweenText(12, 1);
    zyr::CreateTweenChar(13, 1);
    zyr::CreateTweenObject(14, 1);
    zyr::CreateTweenCamera(15, 1);
    zyr::CreateTweenCustom(16, 1);
    // Chain 21 has to stay empty for the whole of each test, because Reports() takes an end time
    // of 0 as the sign that nothing was added to it.
    zyr::CreateTweenChain(21);
    // The sprite and the text get whatever IDs they are issued, so rows cannot name them by number
    // as they do the tweens. Neither may turn out to be 7, which the tables use as the ID of a
    // target that does not exist.
    sprite_ = Sprite();
    text_ = TextOf("ab");
    // This empties the reports before the test starts and proves that the preparation caused none.
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tables do not run on a
    // half-made set of tweens.
    ASSERT_EQ(TakeReports(), "");
  }

  // Runs the call and returns its reports; the registries keep their counts.
  std::string Reports(const std::function<void()>& call) {
    // The count is read afresh for each call instead of being fixed at six, because a test may add
    // tweens of its own first, as the creating test does with 3000000000.
    const uint32_t tweens = zyr::tweenRegistry.GetItemCount();
    call();
    // Fatal assertions can only be used in functions returning void, and this one returns the
    // text, so the checks here are the non-fatal kind and the reports are handed back even when
    // one of them fails.
    EXPECT_EQ(zyr::tweenRegistry.GetItemCount(), tweens);
    EXPECT_EQ(RunningCount(), 0);
    // The end time gives an added item away: the prepared tweens last 1 s, so one put into the
    // chain with a delay of 0 would raise it from 0 to 1.
    EXPECT_FLOAT_EQ(zyr::GetTweenChainEndTime(21), 0);
    return TakeReports();
  }

  // Filled in by SetUp; the table tests swap them in at run time for the targets written as 1 and
  // 2.
  uint32_t sprite_ = 0, text_ = 0;
};

// Puts the six kinds through the same refusals: ID 0, an ID in use, and a duration of 0 or below,
// first with an ID chosen by the caller and then, for the duration, with an issued one. A refused
// creation must leave the registry as it was, which Reports() checks by the count.
TEST_F(TweenReports, CreatingChecksTheIDThenItsUseThenTheDuration) {
  struct Case {
    // Both pointers are initialised from the same function name in each row. The pointer type
    // selects the overload: one float argument takes the form that issues an ID, an ID and a float
    // take the form where the caller chooses it.
    uint32_t (*issued)(float);
    void (*chosen)(uint32_t, float);
    const char* zero;
    const char* inUse;
    // Written for ID 31; for the issued form the number is exchanged below, so 31 must occur just
    // once in the text.
    const char* duration;
  } cases[] = {
      {zyr::CreateTweenSprite, zyr::CreateTweenSprite, "Failed to create sprite tween 0, ID must be greater than 0",
       "Failed to create sprite tween 3000000000 - ID already exists",
       "Failed to create sprite tween 31, duration must be greater than 0"},
      {zyr::CreateTweenText, zyr::CreateTweenText, "Failed to create text tween 0, ID must be greater than 0",
       "Failed to create text tween 3000000000 - ID already exists",
       "Failed to create text tween 31, duration must be greater than 0"},
      {zyr::CreateTweenChar, zyr::CreateTweenChar, "Failed to create text char tween 0, ID must be greater than 0",
       "Failed to create text char tween 3000000000 - ID already exists",
       "Failed to create text char tween 31, duration must be greater than 0"},
      {zyr::CreateTweenObject, zyr::CreateTweenObject, "Failed to create object tween 0, ID must be greater than 0",
       "Failed to create object tween 3000000000 - ID already exists",
       "Failed to create object tween 31, duration must be greater than 0"},
      {zyr::CreateTweenCamera, zyr::CreateTweenCamera, "Failed to create camera tween 0, ID must be greater than 0",
       "Failed to create camera tween 3000000000 - ID already exists",
       "Failed to create camera tween 31, duration must be greater than 0"},
      {zyr::CreateTweenCustom, zyr::CreateTweenCustom, "Failed to create custom tween 0, ID must be greater than 0",
       "Failed to create custom tween 3000000000 - ID already exists",
       "Failed to create custom tween 31, duration must be greater than 0"},
  };
  // One custom tween blocks this ID for all six kinds, which shows that the kinds share a single
  // range of IDs. The number is also above 2147483647, the largest signed 32-bit value, so a
  // report that printed the ID as signed would show -1294967296 and fail the comparison.
  zyr::CreateTweenCustom(3000000000u, 1);
  for (const Case& c : cases) {
    EXPECT_EQ(Reports([&] { c.chosen(0, 1); }), std::string(c.zero) + "\n");
    EXPECT_EQ(Reports([&] { c.chosen(3000000000u, 1); }), std::string(c.inUse) + "\n");
    EXPECT_EQ(Reports([&] { c.chosen(31, 0); }), std::string(c.duration) + "\n");
    // A negative duration gets the same report as 0. ID 31 is tried twice in each row and again in
    // the next, which works only because a refused creation leaves the ID free; otherwise the
    // report would be that it already exists.
    EXPECT_EQ(Reports([&] { c.chosen(31, -2); }), std::string(c.duration) + "\n");
    // The refused creation must not have replaced or removed the tween that held the ID: it is
    // still there and still a custom one.
    EXPECT_EQ(zyr::GetTweenCustomExists(3000000000u), 1);

    // The issued form reports the duration under the ID it took and returns that ID, unused.
    const uint32_t id = zyr::tweenRegistry.GetFreeID(zyr::cIdRegistry<zyr::Tween>::kMaxID);
    uint32_t returned = 0;
    std::string expected = c.duration;
    // Exchanges the two characters of 31 for the expected ID. If that were 1, the sprite text
    // would become "Failed to create sprite tween 1, duration must be greater than 0".
    expected.replace(expected.find("31"), 2, std::to_string(id));
    EXPECT_EQ(Reports([&] { returned = c.issued(0); }), expected + "\n");
    // The caller gets a nonzero ID even though creation failed, so the return value does not tell
    // success from failure; GetTweenExists does.
    EXPECT_EQ(returned, id);
    EXPECT_EQ(zyr::GetTweenExists(returned), 0);
  }
}

// Each kind with a target has three rows, for a missing tween, a tween of another kind and a
// missing target; custom tweens are played without a target and have two. The text is compared to
// the letter, also where the wording changes within a kind: a char tween is a "char tween" in its
// first two reports and a "text char tween" in the third.
TEST_F(TweenReports, PlayingChecksTheTweenThenItsKindThenTheTarget) {
  struct Case {
    // The lambdas bring the commands to one signature. The char version adds character index 0,
    // the custom version ignores the target, and all pass a delay of 0.
    std::function<void(uint32_t tween, uint32_t target)> play;
    // Tween 99 does not exist. Numbers other than 1 and 2 are passed on unchanged as targets: 7
    // for one that is missing, 0 where the command takes none.
    uint32_t tween, target;  // target 1: the sprite, 2: the text
    const char* report;
  } cases[] = {
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenSprite(t, s, 0); }, 99, 1,
       "Failed to play sprite tween 99, tween ID does not exist"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenSprite(t, s, 0); }, 12, 1,
       "Failed to play sprite tween 12, tween ID is not a sprite tween"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenSprite(t, s, 0); }, 11, 7,
       "Failed to play sprite tween 11 on sprite 7, sprite ID does not exist"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenText(t, s, 0); }, 99, 2,
       "Failed to play text tween 99, tween ID does not exist"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenText(t, s, 0); }, 11, 2,
       "Failed to play text tween 11, tween ID is not a text tween"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenText(t, s, 0); }, 12, 7,
       "Failed to play text tween 12 on text 7, text ID does not exist"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenChar(t, s, 0, 0); }, 99, 2,
       "Failed to play char tween 99, tween ID does not exist"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenChar(t, s, 0, 0); }, 11, 2,
       "Failed to play char tween 11, tween ID is not a char tween"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenChar(t, s, 0, 0); }, 13, 7,
       "Failed to play text char tween 13 on text 7, text ID does not exist"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenObject(t, s, 0); }, 99, 1,
       "Failed to play object tween 99, tween ID does not exist"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenObject(t, s, 0); }, 11, 1,
       "Failed to play object tween 11, tween ID is not an object tween"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenObject(t, s, 0); }, 14, 7,
       "Failed to play object tween 14 on object 7, object ID does not exist"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenCamera(t, s, 0); }, 99, 1,
       "Failed to play camera tween 99, tween ID does not exist"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenCamera(t, s, 0); }, 11, 1,
       "Failed to play camera tween 11, tween ID is not an camera tween"},
      {[](uint32_t t, uint32_t s) { zyr::PlayTweenCamera(t, s, 0); }, 15, 7,
       "Failed to play camera tween 15 on camera 7, camera ID does not exist"},
      {[](uint32_t t, uint32_t) { zyr::PlayTweenCustom(t, 0); }, 99, 0,
       "Failed to play custom tween 99, tween ID does not exist"},
      {[](uint32_t t, uint32_t) { zyr::PlayTweenCustom(t, 0); }, 11, 0,
       "Failed to play custom tween 11, tween ID is not a custom tween"},
  };
  for (const Case& c : cases) {
    // Because 1 and 2 are exchanged here, a row cannot ask for a target whose real ID is 1 or 2.
    const uint32_t target = c.target == 1 ? sprite_ : c.target == 2 ? text_ : c.target;
    // Reports() also sees to it that a refused play started no instance.
    EXPECT_EQ(Reports([&] { c.play(c.tween, target); }), std::string(c.report) + "\n");
  }
}

// The object and camera rows aim at ID 7 throughout, which their last row shows to be missing.
// Their earlier rows therefore hold two faults at once and fix the order of the checks: the chain
// is reported before the target, and so are a missing tween and a tween of the wrong kind. Custom
// tweens have no target and so no fourth row.
TEST_F(TweenReports, AddingToAChainChecksTheChainTweenKindAndTarget) {
  struct Case {
    std::function<void(uint32_t chain, uint32_t tween, uint32_t target)> add;
    // Chain 21 exists and chain 98 does not. Only the report about a missing chain names the
    // chain's ID; the others say just "chain", so they would read the same for another chain.
    uint32_t chain, tween, target;  // target 1: the sprite, 2: the text
    const char* report;
  } cases[] = {
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainSprite(c, t, s, 0); }, 98, 11, 1,
       "Failed to add sprite tween 11 to chain 98, chain ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainSprite(c, t, s, 0); }, 21, 99, 1,
       "Failed to add sprite tween 99 to chain, tween ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainSprite(c, t, s, 0); }, 21, 12, 1,
       "Failed to add sprite tween 12 to chain, tween ID is not a sprite tween"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainSprite(c, t, s, 0); }, 21, 11, 7,
       "Failed to add sprite tween 11 to chain with sprite 7, sprite ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainText(c, t, s, 0); }, 98, 12, 2,
       "Failed to add text tween 12 to chain 98, chain ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainText(c, t, s, 0); }, 21, 99, 2,
       "Failed to add text tween 99 to chain, tween ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainText(c, t, s, 0); }, 21, 11, 2,
       "Failed to add text tween 11 to chain, tween ID is not a text tween"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainText(c, t, s, 0); }, 21, 12, 7,
       "Failed to add text tween 12 to chain with text 7, text ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainChar(c, t, s, 0, 0); }, 98, 13, 2,
       "Failed to add char tween 13 to chain 98, chain ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainChar(c, t, s, 0, 0); }, 21, 99, 2,
       "Failed to add char tween 99 to chain, tween ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainChar(c, t, s, 0, 0); }, 21, 11, 2,
       "Failed to add char tween 11 to chain, tween ID is not a char tween"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainChar(c, t, s, 0, 0); }, 21, 13, 7,
       "Failed to add char tween 13 to chain with text 7, text ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainObject(c, t, s, 0); }, 98, 14, 7,
       "Failed to add object tween 14 to chain 98, chain ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainObject(c, t, s, 0); }, 21, 99, 7,
       "Failed to add object tween 99 to chain, tween ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainObject(c, t, s, 0); }, 21, 11, 7,
       "Failed to add object tween 11 to chain, tween ID is not an object tween"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainObject(c, t, s, 0); }, 21, 14, 7,
       "Failed to add object tween 14 to chain with object 7, object ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainCamera(c, t, s, 0); }, 98, 15, 7,
       "Failed to add camera tween 15 to chain 98, chain ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainCamera(c, t, s, 0); }, 21, 99, 7,
       "Failed to add camera tween 99 to chain, tween ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainCamera(c, t, s, 0); }, 21, 11, 7,
       "Failed to add camera tween 11 to chain, tween ID is not a camera tween"},
      {[](uint32_t c, uint32_t t, uint32_t s) { zyr::AddTweenChainCamera(c, t, s, 0); }, 21, 15, 7,
       "Failed to add camera tween 15 to chain with camera 7, camera ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t) { zyr::AddTweenChainCustom(c, t, 0); }, 98, 16, 0,
       "Failed to add custom tween 16 to chain 98, chain ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t) { zyr::AddTweenChainCustom(c, t, 0); }, 21, 99, 0,
       "Failed to add custom tween 99 to chain, tween ID does not exist"},
      {[](uint32_t c, uint32_t t, uint32_t) { zyr::AddTweenChainCustom(c, t, 0); }, 21, 11, 0,
       "Failed to add custom tween 11 to chain, tween ID is not a custom tween"},
  };
  for (const Case& c : cases) {
    const uint32_t target = c.target == 1 ? sprite_ : c.target == 2 ? text_ : c.target;
    // A refused item must not lengthen chain 21, which Reports() checks through its end time.
    EXPECT_EQ(Reports([&] { c.add(c.chain, c.tween, target); }), std::string(c.report) + "\n");
  }
}

// Runs each property setter three times: on a missing tween, on one of another kind and on one of
// its own kind. The setters have the same shape but their texts are separate strings, so a row per
// setter is what catches a report that names the wrong property or kind.
TEST_F(TweenReports, EveryPropertyReportsAnUnknownIDAndAnotherKind) {
  struct Case {
    // The lambdas capture nothing and so convert to a plain function pointer. They pass 1 and 2 as
    // the ends and 0 as the interpolation, since only the ID matters here.
    void (*set)(uint32_t tweenID);
    // The tween of the setter's own kind and one of another: 12, the text tween, for the sprite
    // setters, and 11, the sprite tween, for the rest. The number in the wrong-kind text has to
    // agree with the second.
    uint32_t own, other;
    // Written for ID 99, which the loop below passes for all rows; it also labels a failure of the
    // silent case, as it names the property.
    const char* unknown;
    const char* wrongKind;
  } cases[] = {
      {[](uint32_t id) { zyr::SetTweenSpriteX(id, 1, 2, 0); }, 11, 12,
       "Failed to set sprite tween X for ID 99, ID does not exist",
       "Failed to set sprite tween X for ID 12, tween ID is not a sprite tween"},
      {[](uint32_t id) { zyr::SetTweenSpriteY(id, 1, 2, 0); }, 11, 12,
       "Failed to set sprite tween Y for ID 99, ID does not exist",
       "Failed to set sprite tween Y for ID 12, tween ID is not a sprite tween"},
      {[](uint32_t id) { zyr::SetTweenSpriteXByOffset(id, 1, 2, 0); }, 11, 12,
       "Failed to set sprite tween X by offset for ID 99, ID does not exist",
       "Failed to set sprite tween X by offset for ID 12, tween ID is not a sprite tween"},
      {[](uint32_t id) { zyr::SetTweenSpriteYByOffset(id, 1, 2, 0); }, 11, 12,
       "Failed to set sprite tween Y by offset for ID 99, ID does not exist",
       "Failed to set sprite tween Y by offset for ID 12, tween ID is not a sprite tween"},
      {[](uint32_t id) { zyr::SetTweenSpriteAngle(id, 1, 2, 0); }, 11, 12,
       "Failed to set sprite tween Angle for ID 99, ID does not exist",
       "Failed to set sprite tween Angle for ID 12, tween ID is not a sprite tween"},
      {[](uint32_t id) { zyr::SetTweenSpriteSizeX(id, 1, 2, 0); }, 11, 12,
       "Failed to set sprite tween SizeX for ID 99, ID does not exist",
       "Failed to set sprite tween SizeX for ID 12, tween ID is not a sprite tween"},
      {[](uint32_t id) { zyr::SetTweenSpriteSizeY(id, 1, 2, 0); }, 11, 12,
       "Failed to set sprite tween SizeY for ID 99, ID does not exist",
       "Failed to set sprite tween SizeY for ID 12, tween ID is not a sprite tween"},
      {[](uint32_t id) { zyr::SetTweenSpriteRed(id, 1, 2, 0); }, 11, 12,
       "Failed to set sprite tween Red for ID 99, ID does not exist",
       "Failed to set sprite tween Red for ID 12, tween ID is not a sprite tween"},
      {[](uint32_t id) { zyr::SetTweenSpriteGreen(id, 1, 2, 0); }, 11, 12,
       "Failed to set sprite tween Green for ID 99, ID does not exist",
       "Failed to set sprite tween Green for ID 12, tween ID is not a sprite tween"},
      {[](uint32_t id) { zyr::SetTweenSpriteBlue(id, 1, 2, 0); }, 11, 12,
       "Failed to set sprite tween Blue for ID 99, ID does not exist",
       "Failed to set sprite tween Blue for ID 12, tween ID is not a sprite tween"},
      {[](uint32_t id) { zyr::SetTweenSpriteAlpha(id, 1, 2, 0); }, 11, 12,
       "Failed to set sprite tween Alpha for ID 99, ID does not exist",
       "Failed to set sprite tween Alpha for ID 12, tween ID is not a sprite tween"},
      {[](uint32_t id) { zyr::SetTweenTextX(id, 1, 2, 0); }, 12, 11,
       "Failed to set text tween X for ID 99, ID does not exist",
       "Failed to set text tween X for ID 11, tween ID is not a text tween"},
      {[](uint32_t id) { zyr::SetTweenTextY(id, 1, 2, 0); }, 12, 11,
       "Failed to set text tween Y for ID 99, ID does not exist",
       "Failed to set text tween Y for ID 11, tween ID is not a text tween"},
      {[](uint32_t id) { zyr::SetTweenTextAngle(id, 1, 2, 0); }, 12, 11,
       "Failed to set text tween Angle for ID 99, ID does not exist",
       "Failed to set text tween Angle for ID 11, tween ID is not a text tween"},
      {[](uint32_t id) { zyr::SetTweenTextSize(id, 1, 2, 0); }, 12, 11,
       "Failed to set text tween Size for ID 99, ID does not exist",
       "Failed to set text tween Size for ID 11, tween ID is not a text tween"},
      {[](uint32_t id) { zyr::SetTweenTextSpacing(id, 1, 2, 0); }, 12, 11,
       "Failed to set text tween Spacing for ID 99, ID does not exist",
       "Failed to set text tween Spacing for ID 11, tween ID is not a text tween"},
      {[](uint32_t id) { zyr::SetTweenTextLineSpacing(id, 1, 2, 0); }, 12, 11,
       "Failed to set text tween Line Spacing for ID 99, ID does not exist",
       "Failed to set text tween Line Spacing for ID 11, tween ID is not a text tween"},
      {[](uint32_t id) { zyr::SetTweenTextRed(id, 1, 2, 0); }, 12, 11,
       "Failed to set text tween Red for ID 99, ID does not exist",
       "Failed to set text tween Red for ID 11, tween ID is not a text tween"},
      {[](uint32_t id) { zyr::SetTweenTextGreen(id, 1, 2, 0); }, 12, 11,
       "Failed to set text tween Green for ID 99, ID does not exist",
       "Failed to set text tween Green for ID 11, tween ID is not a text tween"},
      {[](uint32_t id) { zyr::SetTweenTextBlue(id, 1, 2, 0); }, 12, 11,
       "Failed to set text tween Blue for ID 99, ID does not exist",
       "Failed to set text tween Blue for ID 11, tween ID is not a text tween"},
      {[](uint32_t id) { zyr::SetTweenTextAlpha(id, 1, 2, 0); }, 12, 11,
       "Failed to set text tween Alpha for ID 99, ID does not exist",
       "Failed to set text tween Alpha for ID 11, tween ID is not a text tween"},
      {[](uint32_t id) { zyr::SetTweenCharX(id, 1, 2, 0); }, 13, 11,
       "Failed to set char tween X for ID 99, ID does not exist",
       "Failed to set char tween X for ID 11, tween ID is not a char tween"},
      {[](uint32_t id) { zyr::SetTweenCharY(id, 1, 2, 0); }, 13, 11,
       "Failed to set char tween Y for ID 99, ID does not exist",
       "Failed to set char tween Y for ID 11, tween ID is not a char tween"},
      {[](uint32_t id) { zyr::SetTweenCharAngle(id, 1, 2, 0); }, 13, 11,
       "Failed to set char tween Angle for ID 99, ID does not exist",
       "Failed to set char tween Angle for ID 11, tween ID is not a char tween"},
      {[](uint32_t id) { zyr::SetTweenCharRed(id, 1, 2, 0); }, 13, 11,
       "Failed to set char tween Red for ID 99, ID does not exist",
       "Failed to set char tween Red for ID 11, tween ID is not a char tween"},
      {[](uint32_t id) { zyr::SetTweenCharGreen(id, 1, 2, 0); }, 13, 11,
       "Failed to set char tween Green for ID 99, ID does not exist",
       "Failed to set char tween Green for ID 11, tween ID is not a char tween"},
      {[](uint32_t id) { zyr::SetTweenCharBlue(id, 1, 2, 0); }, 13, 11,
       "Failed to set char tween Blue for ID 99, ID does not exist",
       "Failed to set char tween BLue for ID 11, tween ID is not a char tween"},
      {[](uint32_t id) { zyr::SetTweenCharAlpha(id, 1, 2, 0); }, 13, 11,
       "Failed to set char tween Alpha for ID 99, ID does not exist",
       "Failed to set char tween Alpha for ID 11, tween ID is not a char tween"},
      {[](uint32_t id) { zyr::SetTweenObjectX(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween X for ID 99, ID does not exist",
       "Failed to set object tween X for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenObjectY(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween Y for ID 99, ID does not exist",
       "Failed to set object tween Y for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenObjectZ(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween Z for ID 99, ID does not exist",
       "Failed to set object tween Z for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenObjectAngleX(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween AngleX for ID 99, ID does not exist",
       "Failed to set object tween AngleX for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenObjectAngleY(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween AngleY for ID 99, ID does not exist",
       "Failed to set object tween AngleY for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenObjectAngleZ(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween AngleZ for ID 99, ID does not exist",
       "Failed to set object tween AngleZ for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenObjectScaleX(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween ScaleX for ID 99, ID does not exist",
       "Failed to set object tween ScaleX for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenObjectScaleY(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween ScaleY for ID 99, ID does not exist",
       "Failed to set object tween ScaleY for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenObjectScaleZ(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween ScaleZ for ID 99, ID does not exist",
       "Failed to set object tween ScaleZ for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenObjectRed(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween Red for ID 99, ID does not exist",
       "Failed to set object tween Red for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenObjectGreen(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween Green for ID 99, ID does not exist",
       "Failed to set object tween Green for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenObjectBlue(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween Blue for ID 99, ID does not exist",
       "Failed to set object tween Blue for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenObjectAlpha(id, 1, 2, 0); }, 14, 11,
       "Failed to set object tween Alpha for ID 99, ID does not exist",
       "Failed to set object tween Alpha for ID 11, tween ID is not an object tween"},
      {[](uint32_t id) { zyr::SetTweenCameraX(id, 1, 2, 0); }, 15, 11,
       "Failed to set camera tween X for ID 99, ID does not exist",
       "Failed to set camera tween X for ID 11, tween ID is not a camera tween"},
      {[](uint32_t id) { zyr::SetTweenCameraY(id, 1, 2, 0); }, 15, 11,
       "Failed to set camera tween Y for ID 99, ID does not exist",
       "Failed to set camera tween Y for ID 11, tween ID is not a camera tween"},
      {[](uint32_t id) { zyr::SetTweenCameraZ(id, 1, 2, 0); }, 15, 11,
       "Failed to set camera tween Z for ID 99, ID does not exist",
       "Failed to set camera tween Z for ID 11, tween ID is not a camera tween"},
      {[](uint32_t id) { zyr::SetTweenCameraAngleX(id, 1, 2, 0); }, 15, 11,
       "Failed to set camera tween AngleX for ID 99, ID does not exist",
       "Failed to set camera tween AngleX for ID 11, tween ID is not a camera tween"},
      {[](uint32_t id) { zyr::SetTweenCameraAngleY(id, 1, 2, 0); }, 15, 11,
       "Failed to set camera tween AngleY for ID 99, ID does not exist",
       "Failed to set camera tween AngleY for ID 11, tween ID is not a camera tween"},
      {[](uint32_t id) { zyr::SetTweenCameraAngleZ(id, 1, 2, 0); }, 15, 11,
       "Failed to set camera tween AngleZ for ID 99, ID does not exist",
       "Failed to set camera tween AngleZ for ID 11, tween ID is not a camera tween"},
      {[](uint32_t id) { zyr::SetTweenCameraFOV(id, 1, 2, 0); }, 15, 11,
       "Failed to set camera tween FOV for ID 99, ID does not exist",
       "Failed to set camera tween FOV for ID 11, tween ID is not a camera tween"},
      {[](uint32_t id) { zyr::SetTweenCustomFloat1(id, 1, 2, 0); }, 16, 11,
       "Failed to set custom tween float1 for ID 99, ID does not exist",
       "Failed to set custom tween float1 for ID 11, tween ID is not a custom tween"},
      {[](uint32_t id) { zyr::SetTweenCustomFloat2(id, 1, 2, 0); }, 16, 11,
       "Failed to set custom tween float2 for ID 99, ID does not exist",
       "Failed to set custom tween float2 for ID 11, tween ID is not a custom tween"},
      {[](uint32_t id) { zyr::SetTweenCustomFloat3(id, 1, 2, 0); }, 16, 11,
       "Failed to set custom tween float3 for ID 99, ID does not exist",
       "Failed to set custom tween float3 for ID 11, tween ID is not a custom tween"},
      {[](uint32_t id) { zyr::SetTweenCustomFloat4(id, 1, 2, 0); }, 16, 11,
       "Failed to set custom tween float4 for ID 99, ID does not exist",
       "Failed to set custom tween float4 for ID 11, tween ID is not a custom tween"},
      {[](uint32_t id) { zyr::SetTweenCustomInteger1(id, 1, 2, 0); }, 16, 11,
       "Failed to set custom tween integer1 for ID 99, ID does not exist",
       "Failed to set custom tween integer1 for ID 11, tween ID is not a custom tween"},
      {[](uint32_t id) { zyr::SetTweenCustomInteger2(id, 1, 2, 0); }, 16, 11,
       "Failed to set custom tween integer2 for ID 99, ID does not exist",
       "Failed to set custom tween integer2 for ID 11, tween ID is not a custom tween"},
      {[](uint32_t id) { zyr::SetTweenCustomInteger3(id, 1, 2, 0); }, 16, 11,
       "Failed to set custom tween integer3 for ID 99, ID does not exist",
       "Failed to set custom tween integer3 for ID 11, tween ID is not a custom tween"},
      {[](uint32_t id) { zyr::SetTweenCustomInteger4(id, 1, 2, 0); }, 16, 11,
       "Failed to set custom tween integer4 for ID 99, ID does not exist",
       "Failed to set custom tween integer4 for ID 11, tween ID is not a custom tween"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Reports([&] { c.set(99); }), std::string(c.unknown) + "\n");
    EXPECT_EQ(Reports([&] { c.set(c.other); }), std::string(c.wrongKind) + "\n");
    // With the right kind the setter must stay silent. The properties pile up on the prepared
    // tweens from row to row, which does no harm because no tween is played in this test.
    EXPECT_EQ(Reports([&] { c.set(c.own); }), "") << c.unknown;
  }
  // The duration belongs to tweens of any kind, so only the ID is checked and there is no report
  // about a wrong kind.
  EXPECT_EQ(Reports([] { zyr::SetTweenDuration(99, 1); }),
            "Failed to change tween duration, tween 99 does not exist\n");
  // A duration below 0 is accepted without a word on an existing tween, although creating one with
  // it is refused. Such a tween applies its end values and finishes at the next step once its
  // delay is over.
  EXPECT_EQ(Reports([] { zyr::SetTweenDuration(14, -1); }), "");
}

// A chain is created without a duration, so only ID 0 and an ID in use can be refused. Playing is
// the one other chain command here that reports a missing chain.
TEST_F(TweenReports, ChainsReportOnlyCreatingAndPlaying) {
  EXPECT_EQ(Reports([] { zyr::CreateTweenChain(0); }), "Failed to create tween chain 0, ID must be greater than 0\n");
  EXPECT_EQ(Reports([] { zyr::CreateTweenChain(21); }), "Failed to create tween chain 21 - ID already exists\n");
  EXPECT_EQ(Reports([] { zyr::PlayTweenChain(98); }), "Failed to play tween chain 98, chain ID does not exist\n");
  // The remaining commands pass over a missing chain in silence, and the queries answer 0. The
  // queries are made inside the lambda so that a report from them would be caught as well.
  EXPECT_EQ(Reports([] {
              zyr::DeleteTweenChain(98);
              zyr::ClearTweenChain(98);
              zyr::PauseTweenChain(98);
              zyr::StopTweenChain(98);
              zyr::SetTweenChainTime(98, 1);
              zyr::UpdateTweenChain(98, 1);
              EXPECT_EQ(zyr::GetTweenChainPlaying(98), 0);
              EXPECT_EQ(zyr::GetTweenChainEndTime(98), 0);
            }),
            "");
}

// Commands on running instances do nothing when none matches, whatever the reason: nothing was
// played, the tween is of another kind, or the tween or target does not exist. No instance runs at
// any point of this test, so silence is expected throughout.
TEST_F(TweenReports, InstanceCommandsAndQueriesAreSilent) {
  EXPECT_EQ(Reports([&] {
              // For the sprite commands 11 is the right kind but not playing, 12 is of another
              // kind and 99 does not exist. For the text command it is 12 that fits; for the char,
              // object, camera and custom ones none of the three does.
              for (uint32_t tween : {11u, 12u, 99u}) {
                zyr::PauseTweenSprite(tween, sprite_);
                // Sprite 7 does not exist, and unlike playing on it, resuming on it is not
                // reported.
                zyr::ResumeTweenSprite(tween, 7);
                zyr::StopTweenSprite(tween, sprite_);
                zyr::UpdateTweenSprite(tween, sprite_, 1);
                EXPECT_EQ(zyr::GetTweenSpritePlaying(tween, sprite_), 0);
                zyr::PauseTweenChar(tween, text_, 0);
                zyr::ResumeTweenChar(tween, text_);
                zyr::UpdateTweenText(tween, text_, 1);
                zyr::StopTweenObject(tween, 7);
                zyr::UpdateTweenCamera(tween, 7, 1);
                zyr::UpdateTweenCustom(tween, 1);
                // The values of a custom tween read as 0 when the ID is missing or belongs to
                // another kind, so a 0 does not prove that a custom tween is there.
                EXPECT_EQ(zyr::GetTweenCustomFloat1(tween), 0);
                EXPECT_EQ(zyr::GetTweenCustomInteger4(tween), 0);
                // Gives 1011, 1012 and 1099, which are not in use. Deleting the tween itself would
                // change the registry count and fail the check in Reports().
                zyr::DeleteTween(tween + 1000);
              }
            }),
            "");
  // Pairs each query for one kind with the only prepared tween it may answer 1 for.
  struct Case {
    int (*exists)(uint32_t);
    uint32_t own;
  } kinds[] = {{zyr::GetTweenSpriteExists, 11}, {zyr::GetTweenTextExists, 12},   {zyr::GetTweenCharExists, 13},
               {zyr::GetTweenObjectExists, 14}, {zyr::GetTweenCameraExists, 15}, {zyr::GetTweenCustomExists, 16}};
  // Tries each query on all six prepared tweens, so one that ignored the kind would fail on the
  // five that are not its own.
  for (const Case& k : kinds)
    for (uint32_t id = 11; id <= 16; ++id) EXPECT_EQ(k.exists(id), id == k.own ? 1 : 0) << id;
  // The general query ignores the kind: the custom tween 16 counts, and only an ID not in use
  // gives 0.
  EXPECT_EQ(zyr::GetTweenExists(16), 1);
  EXPECT_EQ(zyr::GetTweenExists(99), 0);
}

}  // namespace
