/*
 * Answers questions about the blend and depth codes packed into a render state: a table decides
 * where each blend factor may stand, and a switch mirrors depth comparisons.
 */
#include "renderstate.h"

namespace zyr {

namespace {

enum BlendUse : uint8_t { kSource = 1, kDestination = 2, kBoth = kSource | kDestination };

constexpr BlendUse kBlendUses[] = {
    kBoth, kBoth, kBoth, kBoth, kBoth, kBoth,  // zero, one, source and destination alpha
    kDestination, kDestination,                // source colour
    kSource, kSource, kSource,                 // destination colour, source alpha saturate
};
constexpr uint32_t kBlendCodeCount = sizeof(kBlendUses) / sizeof(kBlendUses[0]);

// The range test must come first: a four-bit code can reach 15, past the table's last entry, 10.
// Code 6 passes as a destination but not as a source.
bool BlendCodeUsableAs(uint32_t code, BlendUse use) { return code < kBlendCodeCount && (kBlendUses[code] & use); }

}  // namespace

bool IsSourceBlendFactor(uint32_t code) { return BlendCodeUsableAs(code, kSource); }

bool IsDestinationBlendFactor(uint32_t code) { return BlendCodeUsableAs(code, kDestination); }

uint32_t ReverseDepthFunc(uint32_t code) {
  switch (code) {
    case kDepthLess: return kDepthGreater;
    case kDepthGreater: return kDepthLess;
    case kDepthLessEqual: return kDepthGreaterEqual;
    case kDepthGreaterEqual: return kDepthLessEqual;
    // Never, equal, not-equal and always mean the same with reversed depth.
    default: return code;
  }
}

}  // namespace zyr
