// QR code encoding: the version that holds the text, then its codewords and its symbol.
#include "images/qrencoder.h"

#include <cstring>

#include "images/qrencoder_state.h"
#include "images/qrtables.h"

namespace zyr {
namespace qr {

EncoderState state;

namespace {

// Version 40 holds at most 7,089 digits; no longer text fits in any mode.
constexpr int kMaxTextBytes = 7089;
constexpr int kGroupFirstVersion[4] = {1, 10, 27, 41};

int GroupOf(int version) { return version >= 27 ? 2 : version >= 10 ? 1 : 0; }

// The smallest version of the group whose data codewords hold the bit stream; 0 when none does.
int SmallestVersion(int group) {
  const int needed = (state.bitCount + 7) / 8;
  for (int version = kGroupFirstVersion[group]; version < kGroupFirstVersion[group + 1]; ++version)
    if (kVersionTable[size_t(version)].dataCodewords[state.level] >= needed) return version;
  return 0;
}

}  // namespace
}  // namespace qr

int QREncodeString(int level, int version, const char* text, int length, uint8_t* bitmap) {
  using namespace qr;
  std::memset(bitmap, 0, kQRBitmapBytes);
  if (!text || level < 0 || level > 3 || version < 0 || version > kVersions) return -1;
  if (length < 1) length = int(strnlen(text, kMaxTextBytes + 1));
  if (length == 0 || length > kMaxTextBytes) return -1;
  state.level = level;
  state.mask = -1;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  int needed = 0;
  for (int group = GroupOf(version); group <= 2 && !needed; ++group)
    if (AnalyseText(bytes, length, group)) needed = SmallestVersion(group);
  if (!needed || (version && version < needed)) return -1;
  state.version = version ? version : needed;
  MakeCodewords();
  DrawSymbol(bitmap);
  return state.side;
}

const QREncoding& QRLastEncoding() {
  static QREncoding encoding;
  const qr::EncoderState& s = qr::state;
  encoding = {s.version, s.mask, s.bitCount, s.segmentCount, s.segments, {}};
  std::memcpy(encoding.scores, s.scores, sizeof encoding.scores);
  return encoding;
}

}  // namespace zyr
