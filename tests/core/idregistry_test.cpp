// ID registry and name registry: key hashing and buckets, the free-ID search, duplicate and
// string keys, null items, and the iteration that survives removal.
#include "core/cidregistry.h"
#include "core/cnameregistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using zyr::cIdRegistry;
using zyr::cNameRegistry;
using Registry = cIdRegistry<uint32_t>;

// Pins the behaviour of the ID and name registries, from hashing up to iteration. Fixed numbers
// check the helpers that hash a string, choose a bucket and size the bucket array; later tests use
// RegistryBucket to arrange collisions and predict walk order. The ID registry hands back the
// pointers it was given, so tests compare addresses of local objects, whereas the name registry
// maps names to numbers, with 0 for absent. GetFirst and GetNext share a position kept in the
// registry, so removals and ClearAll during a walk get their own tests. kMax, the largest positive
// signed 32-bit value, is the usual bound for free-ID searches.
constexpr uint32_t kMax = 0x7FFFFFFF;

TEST(RegistryHash, IsFnv1aOverSignExtendedBytes) {
  struct Case {
    const char* key;
    uint32_t hash;
    uint32_t length;
  };
  // An empty key yields the FNV offset basis untouched. For "\x80" the byte is widened to
  // 0xFFFFFF80 before the xor, so it flips the upper bits too: 0x811C9DC5 becomes 0x7EE36245, and
  // multiplying by the FNV prime 0x01000193 leaves 0x04F3B29F.
  const Case cases[] = {
      {"", 0x811C9DC5u, 0},
      {"a", 0xE40C292Cu, 1},
      {"abc", 0x1A47E90Bu, 3},
      {"\xC3\xA9", 0x3CFA68C1u, 2},  // plain FNV-1a over unsigned bytes would differ
      {"\x80", 0x04F3B29Fu, 1},
  };
  for (const Case& c : cases) {
    // Starts at a wrong value so that the check fails if the function does not set the length,
    // including the 0 for an empty key.
    uint32_t length = 99;
    EXPECT_EQ(zyr::RegistryHash(c.key, length), c.hash) << c.key;
    EXPECT_EQ(length, c.length) << c.key;
  }
}

TEST(RegistryBucket, MixesHighBitsIntoTheIndex) {
  struct Case {
    uint32_t key;
    uint32_t shift;
    uint32_t bucket;
  };
  // The results fit folding the key by 16 bits, then by the shift, and keeping the low shift bits.
  // 0x12345678 xor 0x1234 is 0x1234444C; its last digits give C xor 4 = 8. For 100001 the steps
  // are 0x186A0, then xor 3, and the low 15 bits are 0x6A3 = 1699.
  const Case cases[] = {
      {100001, 15, 1699}, {0, 15, 0},         {0x12345678, 4, 8},
      {0xFFFFFFFF, 1, 0}, {0x80000000, 31, 32769},
  };
  for (const Case& c : cases) EXPECT_EQ(zyr::RegistryBucket(c.key, c.shift), c.bucket) << c.key;
}

TEST(RegistryBucketCount, IsThePowerOfTwoNotBelowTheRequest) {
  // Two buckets is the minimum and an exact power of two is kept: 1024 stays, 1025 doubles to
  // 2048. From 0x80000000 upward the request counts as negative and falls back to 2.
  const uint32_t cases[][2] = {
      {0, 2},          {1, 2},          {2, 2},           {3, 4},
      {1000, 1024},    {1024, 1024},    {1025, 2048},     {0x7FFFFFFF, 0x80000000},
      {0x80000000, 2}, {0xFFFFFFFF, 2},  // a negative request must not ask for 16 GiB of buckets
  };
  for (const auto& c : cases) EXPECT_EQ(zyr::RegistryBucketCount(c[0]), c[1]) << c[0];
}

TEST(RegistryBucketCount, ConstructedRegistriesUseIt) {
  for (uint32_t requested : {0u, 1u, 2u, 1000u, uint32_t(-1)})
    EXPECT_EQ(Registry(requested).GetBucketCount(), zyr::RegistryBucketCount(requested))
        << requested;
}

// The free-ID search after each step of one registry's life.
TEST(IdRegistryFreeID, FollowsTheHighestIDAndWrapsToOne) {
  enum Action { kAdd, kRemove, kClear };
  struct Step {
    Action action;
    uint32_t id;
    uint32_t freeID;
  };
  // The rows act on one registry, so their order matters. Once kMax is in use there is nothing
  // above the mark, and each search scans from 1: with 1, 2 and 4 taken it finds 3, after adding 3
  // it finds 5, and after removing 2 it finds 2.
  const Step steps[] = {
      {kAdd, 5, 100001},           // a caller-chosen ID below the mark leaves it
      {kAdd, 200000, 200001},      // one above raises it
      {kRemove, 200000, 200001},   // removal never lowers it
      {kClear, 0, 100001},         // emptying resets it
      {kAdd, 0x80000000, 100001},  // an ID above the bound resets it
      {kAdd, 100001, 100002},
      {kAdd, kMax, 1},             // the mark at the bound: the search starts again at 1
      {kAdd, 1, 2},
      {kAdd, 2, 3},
      {kAdd, 4, 3},
      {kAdd, 3, 5},                // used IDs are skipped
      {kRemove, 2, 2},
  };
  Registry registry(16);
  // One object serves every ID, as only the IDs matter to the search.
  uint32_t object = 0;
  EXPECT_EQ(registry.GetFreeID(kMax), 100001u);
  for (const Step& step : steps) {
    if (step.action == kAdd) registry.AddItem(&object, step.id);
    if (step.action == kRemove) registry.RemoveItem(step.id);
    if (step.action == kClear) registry.ClearAll();
    EXPECT_EQ(registry.GetFreeID(kMax), step.freeID) << "after step with ID " << step.id;
    // Asking twice must give the same ID; it stays free until AddItem uses it.
    EXPECT_EQ(registry.GetFreeID(kMax), step.freeID) << "the search reserves nothing";
  }
}

TEST(IdRegistryFreeID, SmallBoundsStopAfterOneRound) {
  Registry registry(4);
  uint32_t object = 0;
  for (uint32_t id = 1; id <= 5; ++id) registry.AddItem(&object, id);
  // With 1 to 5 taken and a bound of 5, 0 means that no ID is free. The bound itself may be handed
  // out, so a bound of 6 gives 6.
  EXPECT_EQ(registry.GetFreeID(5), 0u);
  EXPECT_EQ(registry.GetFreeID(6), 6u);
  registry.AddItem(nullptr, 6);  // a null item leaves its ID free
  EXPECT_EQ(registry.GetFreeID(6), 6u);
}

TEST(IdRegistryFreeID, BoundZeroFindsNothingInsteadOfSearchingForever) {
  Registry registry(4);
  uint32_t object = 0;
  registry.AddItem(&object, 1);
  // No ID lies between 1 and a bound of 0, so the search has to stop by itself and return 0.
  EXPECT_EQ(registry.GetFreeID(0), 0u);
}

TEST(IdRegistry, DuplicateIDsActOnTheLatestRegistration) {
  Registry registry(8);
  uint32_t earlier = 1, later = 2;
  registry.AddItem(&earlier, 7);
  registry.AddItem(&later, 7);
  // Both registrations are kept and counted. The later one hides the earlier until it is removed,
  // so the two removals return them newest first and a third finds nothing.
  EXPECT_EQ(registry.GetItemCount(), 2u);
  EXPECT_EQ(registry.GetItem(7), &later);
  EXPECT_EQ(registry.RemoveItem(7), &later);
  EXPECT_EQ(registry.GetItem(7), &earlier);
  EXPECT_EQ(registry.RemoveItem(7), &earlier);
  EXPECT_EQ(registry.RemoveItem(7), nullptr);
  EXPECT_EQ(registry.GetItemCount(), 0u);
}

TEST(IdRegistry, StringKeysMatchExactBytes) {
  cIdRegistry<uint32_t> registry(16);
  uint32_t lower = 1, upper = 2, empty = 3;
  registry.AddItem(&lower, "media/ship.png");
  registry.AddItem(&upper, "media/Ship.png");
  registry.AddItem(&empty, "");
  // A null key is ignored, which is why four calls leave three items. The empty string is a real
  // key and stays distinct from null.
  registry.AddItem(&empty, static_cast<const char*>(nullptr));
  EXPECT_EQ(registry.GetItemCount(), 3u);
  EXPECT_EQ(registry.GetItem("media/ship.png"), &lower);
  EXPECT_EQ(registry.GetItem("media/Ship.png"), &upper);
  EXPECT_EQ(registry.GetItem(""), &empty);
  // A key that is only the beginning of a registered one must not match.
  EXPECT_EQ(registry.GetItem("media/ship.pn"), nullptr);
  EXPECT_EQ(registry.GetItem(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(registry.RemoveItem("media/Ship.png"), &upper);
  EXPECT_EQ(registry.GetItem("media/Ship.png"), nullptr);
  // String keys leave the numeric mark alone, so the first free ID is still 100001.
  EXPECT_EQ(registry.GetFreeID(kMax), 100001u);
}

TEST(IdRegistry, NullItemsReadAsAbsent) {
  // 1, 2 and 5 share bucket 1 of 2, walked newest first: 5, 2, 1.
  ASSERT_EQ(zyr::RegistryBucket(1, 1), 1u);
  ASSERT_EQ(zyr::RegistryBucket(2, 1), 1u);
  ASSERT_EQ(zyr::RegistryBucket(5, 1), 1u);
  Registry registry(2);
  uint32_t first = 1, last = 5;
  registry.AddItem(&first, 1);
  registry.AddItem(nullptr, 2);
  registry.AddItem(&last, 5);
  // A registered null looks the same as a missing ID. The walk has to step over it, since a null
  // from GetNext means the end.
  EXPECT_EQ(registry.GetItem(2), nullptr);
  EXPECT_EQ(registry.GetFirst(), &last);
  EXPECT_EQ(registry.GetNext(), &first) << "a null item in mid-walk must not end the iteration";
  EXPECT_EQ(registry.GetNext(), nullptr);

  Registry onlyNull(2);
  onlyNull.AddItem(nullptr, 3);
  EXPECT_EQ(onlyNull.GetFirst(), nullptr);
}

// Nodes live in blocks and freed ones are reused: through growth, random removals and re-adds,
// emptying and refilling, every key present finds its item and every removed one finds none.
TEST(IdRegistry, KeysStayFoundThroughRemovalReuseAndEmptying) {
  // A fixed seed makes each run remove and add the same IDs, so a failure can be repeated.
  std::mt19937 random(3);
  // 3000 items in 64 buckets give chains of about 47 nodes, so removals hit the heads, middles and
  // ends of chains.
  Registry registry(64);
  std::vector<uint32_t> items(3000);
  std::map<uint32_t, uint32_t*> present;
  // Compares every ID with the map, present or not, so both lost items and leftovers show up. A
  // failed ASSERT leaves only this lambda, not the test.
  auto check = [&] {
    ASSERT_EQ(registry.GetItemCount(), present.size());
    for (uint32_t id = 1; id <= items.size(); ++id)
      ASSERT_EQ(registry.GetItem(id), present.count(id) ? present[id] : nullptr) << "ID " << id;
  };
  for (int round = 0; round < 3; ++round) {
    for (uint32_t i = 0; i < items.size(); ++i) {
      registry.AddItem(&items[i], i + 1);
      present[i + 1] = &items[i];
    }
    check();
    // Each step toggles a random ID: present ones are removed and absent ones added again, which
    // mixes freed nodes with live ones.
    for (int step = 0; step < 4000; ++step) {
      const uint32_t id = uint32_t(random() % items.size()) + 1;
      if (present.count(id)) {
        EXPECT_EQ(registry.RemoveItem(id), present[id]);
        present.erase(id);
      } else {
        registry.AddItem(&items[id - 1], id);
        present[id] = &items[id - 1];
      }
    }
    check();
    // Rounds 0 and 2 empty the registry one item at a time and round 1 uses ClearAll, so refilling
    // is tried after both ways of emptying.
    if (round == 1) {
      registry.ClearAll();
    } else {
      for (const auto& [id, item] : present) EXPECT_EQ(registry.RemoveItem(id), item);
    }
    present.clear();
    check();
  }
  cIdRegistry<uint32_t> named(8);
  for (uint32_t i = 0; i < 50; ++i) named.AddItem(&items[i], std::to_string(i).c_str());
  // Removes the even numbers only; the odd ones must still be found among the chains that were
  // cut.
  for (uint32_t i = 0; i < 50; i += 2) EXPECT_EQ(named.RemoveItem(std::to_string(i).c_str()), &items[i]);
  for (uint32_t i = 0; i < 50; ++i) EXPECT_EQ(named.GetItem(std::to_string(i).c_str()), i % 2 ? &items[i] : nullptr);
}

// Iteration order: bucket 0 upward, each chain newest first; the same again after ClearAll.
TEST(IdRegistryIteration, WalksBucketsUpwardAndChainsNewestFirst) {
  std::vector<uint32_t> ids(40);
  for (uint32_t i = 0; i < ids.size(); ++i) ids[i] = i * 7919 + 3;
  std::shuffle(ids.begin(), ids.end(), std::mt19937(5));
  // Reversed insertion order is newest first. The stable sort by bucket keeps that order within
  // each bucket, giving the expected walk. The shift of 3 matches the registry's 8 buckets (2 to
  // the power 3) and must change with them.
  std::vector<uint32_t> expected(ids.rbegin(), ids.rend());
  std::stable_sort(expected.begin(), expected.end(), [](uint32_t a, uint32_t b) {
    return zyr::RegistryBucket(a, 3) < zyr::RegistryBucket(b, 3);
  });

  Registry registry(8);
  for (int round = 0; round < 2; ++round) {
    registry.ClearAll();
    // The loop variable must be a reference: its address is what gets registered, and it has to
    // point into the vector.
    for (uint32_t& id : ids) registry.AddItem(&id, id);
    std::vector<uint32_t> walked;
    for (uint32_t* item = registry.GetFirst(); item; item = registry.GetNext())
      walked.push_back(*item);
    EXPECT_EQ(walked, expected) << "round " << round;
  }
}

TEST(IdRegistryIteration, EndsWithNullAndStaysEnded) {
  Registry registry(4);
  EXPECT_EQ(registry.GetFirst(), nullptr);
  // GetNext must also be callable when GetFirst found nothing.
  EXPECT_EQ(registry.GetNext(), nullptr);
  uint32_t a = 1, b = 2;
  registry.AddItem(&a, 1);
  registry.AddItem(&b, 2);
  ASSERT_NE(registry.GetFirst(), nullptr);
  ASSERT_NE(registry.GetNext(), nullptr);
  EXPECT_EQ(registry.GetNext(), nullptr);
  // Calling again after the end stays at null and does not start over.
  EXPECT_EQ(registry.GetNext(), nullptr);
  ASSERT_NE(registry.GetFirst(), nullptr);
  registry.ClearAll();
  EXPECT_EQ(registry.GetNext(), nullptr) << "ClearAll ends an iteration";
}

TEST(IdRegistryIteration, RemovingTheNextNodeMovesTheIteratorOn) {
  ASSERT_EQ(zyr::RegistryBucket(1, 1), 1u);
  ASSERT_EQ(zyr::RegistryBucket(2, 1), 1u);
  ASSERT_EQ(zyr::RegistryBucket(5, 1), 1u);
  Registry registry(2);
  uint32_t one = 1, two = 2, five = 5;
  registry.AddItem(&one, 1);
  registry.AddItem(&two, 2);
  registry.AddItem(&five, 5);
  EXPECT_EQ(registry.GetFirst(), &five);
  // The walk order is 5, 2, 1. With 5 returned, the registry already points at 2, so removing 2
  // must move that position on to 1, or GetNext would follow a node that is gone.
  EXPECT_EQ(registry.RemoveItem(2), &two);  // the node the iterator holds
  EXPECT_EQ(registry.GetNext(), &one);
  EXPECT_EQ(registry.GetNext(), nullptr);
}

// Random removals during a walk, checked against a model: every item still registered when the
// walk reaches it is visited exactly once, and no removed item is ever returned.
TEST(IdRegistryIteration, SurvivesRandomRemovalAgainstAModel) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    // Odd seeds pack 400 items into 8 buckets, about 50 per chain; even seeds spread them over
    // 256, so the walk crosses many short or empty chains.
    Registry registry(seed % 2 ? 8 : 256);
    std::vector<uint32_t> ids(400);
    std::map<uint32_t, uint32_t*> present;
    for (uint32_t& id : ids) {
      // Draws again until the ID is new, because a duplicate would break the model's one item per
      // ID.
      do id = uint32_t(random() % 5000) + 1;
      while (present.count(id));
      present[id] = &id;
      registry.AddItem(&id, id);
    }
    std::set<uint32_t> visited, removedUnvisited;
    // Takes the ID by value: callers pass a key stored in the map, and that entry is erased here.
    // The expected pointer is read before the erase.
    auto remove = [&](uint32_t id) {
      EXPECT_EQ(registry.RemoveItem(id), present[id]);
      present.erase(id);
      if (!visited.count(id)) removedUnvisited.insert(id);
    };
    for (uint32_t* item = registry.GetFirst(); item; item = registry.GetNext()) {
      ASSERT_TRUE(present.count(*item)) << "returned removed ID " << *item << ", seed " << seed;
      ASSERT_TRUE(visited.insert(*item).second) << "visited ID " << *item << " twice, seed " << seed;
      // Removes the item just returned about one time in three, then up to two random others,
      // which may include the very node the walk would return next.
      if (random() % 3 == 0) remove(*item);
      for (uint32_t extra = uint32_t(random() % 3); extra > 0 && !present.empty(); --extra)
        remove(std::next(present.begin(), random() % present.size())->first);
    }
    // Each of the 400 IDs was either returned by the walk or removed before it got there, never
    // both, so the two sets must add up to the full count.
    EXPECT_EQ(visited.size() + removedUnvisited.size(), ids.size()) << "seed " << seed;
    EXPECT_EQ(registry.GetItemCount(), present.size());
    for (const auto& [id, item] : present) EXPECT_EQ(registry.GetItem(id), item);
  }
}

TEST(IdRegistryIteration, RemovingEachReturnedItemEmptiesTheRegistry) {
  Registry registry(16);
  std::vector<uint32_t> ids(100);
  // The assignment yields the element itself, so this stores i + 1 and registers the element's
  // address in one step. The vector has its final size already, so the addresses stay valid.
  for (uint32_t i = 0; i < ids.size(); ++i) registry.AddItem(&(ids[i] = i + 1), i + 1);
  uint32_t visits = 0;
  // Removing the current item is allowed because the position has already moved past it; all 100
  // items are visited once.
  for (uint32_t* item = registry.GetFirst(); item; item = registry.GetNext(), ++visits)
    EXPECT_EQ(registry.RemoveItem(*item), item);
  EXPECT_EQ(visits, ids.size());
  EXPECT_EQ(registry.GetItemCount(), 0u);
}

TEST(NameRegistry, MapsNamesToValues) {
  cNameRegistry names(16);
  EXPECT_EQ(names.GetItem("position"), 0u);
  // The value comes first and the name second. Values should start at 1, since GetItem returns 0
  // for an unknown name.
  names.AddItem(1, "position");
  names.AddItem(2, "Position");
  // A null name is ignored, so the count stays at 2.
  names.AddItem(3, static_cast<const char*>(nullptr));
  EXPECT_EQ(names.GetItemCount(), 2u);
  EXPECT_EQ(names.GetItem("position"), 1u);
  EXPECT_EQ(names.GetItem("Position"), 2u);
  EXPECT_EQ(names.GetItem("positio"), 0u);
  EXPECT_EQ(names.GetItem(nullptr), 0u);
  names.AddItem(4, "position");
  EXPECT_EQ(names.GetItem("position"), 4u) << "the later registration is found";
  names.ClearAll();
  EXPECT_EQ(names.GetItemCount(), 0u);
  EXPECT_EQ(names.GetItem("Position"), 0u);
}

TEST(NameRegistry, CopyFindsWhatTheSourceFinds) {
  cNameRegistry source(2);
  // "uv" is registered as 1 and 4 and "normal" as 2 and 6, so lookups must give 4 and 6. A copy
  // that reversed the order of duplicates would give 1 and 2 instead.
  const char* keys[] = {"uv", "normal", "tangent", "uv", "color", "normal", "bone"};
  for (uint32_t i = 0; i < 7; ++i) source.AddItem(i + 1, keys[i]);
  // Copies into both an equal and a larger bucket count, so the copy cannot depend on the source's
  // bucket layout.
  for (uint32_t buckets : {2u, 64u}) {
    cNameRegistry copy(buckets);
    // CopyFrom replaces the contents, so this entry must be gone afterwards and must not add to
    // the count.
    copy.AddItem(99, "stale");
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetItemCount(), source.GetItemCount());
    EXPECT_EQ(copy.GetItem("stale"), 0u);
    for (const char* key : keys) EXPECT_EQ(copy.GetItem(key), source.GetItem(key)) << key;
  }
  // Copying leaves the source as it was, with the later "uv" still found.
  EXPECT_EQ(source.GetItem("uv"), 4u);
}

}  // namespace
