// SortByKey against std::stable_sort on draw-list sized inputs: random keys, keys from a few
// depth values, and input that is already in order.
#include "core/sortbykey.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The shape of the input, passed to each benchmark as its second argument and cast back there.
enum Keys { kRandom, kFewDepths, kAscending };

std::vector<zyr::SortRecord> MakeRecords(int64_t count, Keys keys) {
  // Seeding with the count gives both sorts the same records for the same arguments.
  std::mt19937 random{uint32_t(count)};
  std::vector<zyr::SortRecord> records(static_cast<size_t>(count));
  for (size_t i = 0; i < records.size(); ++i) {
    uint32_t key = uint32_t(random());
    // Sixteen distinct keys, 0x80000000 to 0x8000000F, so 10,000 records hold about 625 of each
    // and ties are common.
    if (keys == kFewDepths) key = 0x80000000u + key % 16;
    if (keys == kAscending) key = uint32_t(i);
    // Each record points at its own element. Returning the vector keeps its buffer, so these
    // addresses stay valid in the caller's input.
    records[i] = {key, &records[i]};
  }
  return records;
}

// Both sorts pay for copying the unsorted input back each iteration.
void BM_SortByKey(benchmark::State& state) {
  const std::vector<zyr::SortRecord> input = MakeRecords(state.range(0), Keys(state.range(1)));
  std::vector<zyr::SortRecord> records;
  for (auto _ : state) {
    // The first pass allocates; later ones reuse the capacity, as the size never changes.
    records = input;
    benchmark::DoNotOptimize(zyr::SortByKey(records.data(), uint32_t(records.size())));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StableSort(benchmark::State& state) {
  const std::vector<zyr::SortRecord> input = MakeRecords(state.range(0), Keys(state.range(1)));
  std::vector<zyr::SortRecord> records;
  for (auto _ : state) {
    records = input;
    // Comparing keys alone leaves equal keys in input order.
    std::stable_sort(records.begin(), records.end(),
                     [](const zyr::SortRecord& a, const zyr::SortRecord& b) { return a.key < b.key; });
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_SortByKey)->ArgsProduct({{10000, 100000}, {kRandom, kFewDepths, kAscending}});
BENCHMARK(BM_StableSort)->ArgsProduct({{10000, 100000}, {kRandom, kFewDepths, kAscending}});

}  // namespace
