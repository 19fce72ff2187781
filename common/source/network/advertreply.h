// The ad server's reply to a banner request: the parts the advert service uses, each found in
// the reply text in a fixed order.
#pragma once

#include <cstddef>

#include "core/zyrstring.h"

namespace zyr {

// The longest client ID kept from a reply; it goes back in every later request's URL.
inline constexpr size_t kMaxAdvertClientIDBytes = 256;

struct AdvertReply {
  ZYRString clientID;  // empty when the reply's was longer than kMaxAdvertClientIDBytes
  ZYRString clickURL;  // empty unless the reply's link is an http or https address
  ZYRString imageURL;  // the image's address without its scheme prefix: host, then path
};

// Fills the reply's parts from a zero-terminated text; null on success, else the warning of the
// first part that is missing or malformed (and the parts are left partly filled).
const char* ParseAdvertReply(const char* text, AdvertReply& reply);

// The host and the path (from its first "/" on) of an image address; the path is empty when
// there is no "/".
void SplitImageURL(const ZYRString& imageURL, ZYRString& host, ZYRString& path);

}  // namespace zyr
