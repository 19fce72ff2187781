// Case-insensitive comparison of long strings that are equal but for case, ASCII and non-ASCII.
#include "zyr.h"
#include "core/zyrstring.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Pairs of the same letters in lower and upper case; the non-ASCII set mixes two-, three- and
// four-byte characters and one whose folding expands ('ß' against 'SS').
struct Pair {
  const char* lower;
  const char* upper;
};
constexpr Pair kAscii[] = {{"a", "A"}, {"q", "Q"}, {"z", "Z"}, {"1", "1"}};
constexpr Pair kMixed[] = {{"é", "É"}, {"ж", "Ж"}, {"ß", "SS"}, {"𐐨", "𐐀"}, {"a", "A"}};

// The member form with another string, with a text that it validates first, and the command,
// which also copies and validates its first text.
enum class Form { kStrings, kText, kCommand };

template <size_t N>
void CompareCase(benchmark::State& state, const Pair (&pairs)[N], Form form) {
  const size_t chars = size_t(state.range(0));
  std::string lower, upper;
  for (size_t i = 0; i < chars; ++i) {
    lower += pairs[i % N].lower;
    upper += pairs[i % N].upper;
  }
  const zyr::ZYRString a(lower.c_str());
  const zyr::ZYRString b(upper.c_str());
  for (auto _ : state) {
    switch (form) {
      case Form::kStrings:
        benchmark::DoNotOptimize(a.CompareCaseTo(b));
        break;
      case Form::kText:
        benchmark::DoNotOptimize(a.CompareCaseTo(upper.c_str()));
        break;
      case Form::kCommand:
        benchmark::DoNotOptimize(zyr::CompareString(lower.c_str(), upper.c_str()));
        break;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(lower.size()));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(chars));
}

BENCHMARK_CAPTURE(CompareCase, AsciiStrings, kAscii, Form::kStrings)->Arg(1000)->Arg(100000);
BENCHMARK_CAPTURE(CompareCase, MixedStrings, kMixed, Form::kStrings)->Arg(1000)->Arg(100000);
BENCHMARK_CAPTURE(CompareCase, AsciiText, kAscii, Form::kText)->Arg(100000);
BENCHMARK_CAPTURE(CompareCase, MixedText, kMixed, Form::kText)->Arg(100000);
BENCHMARK_CAPTURE(CompareCase, AsciiCommand, kAscii, Form::kCommand)->Arg(100000);
BENCHMARK_CAPTURE(CompareCase, MixedCommand, kMixed, Form::kCommand)->Arg(100000);

}  // namespace
