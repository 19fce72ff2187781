#include "network/advertreply.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace zyr {
namespace {

// The byte range [begin, end) of a text.
struct Span {
  const char* begin = nullptr;
  const char* end = nullptr;
  bool Empty() const { return begin == end; }
};

bool IsTrimmed(char c) { return c == '\n' || c == '\r' || c == ' '; }

Span Trim(Span span) {
  while (!span.Empty() && IsTrimmed(*span.begin)) ++span.begin;
  while (!span.Empty() && IsTrimmed(span.end[-1])) --span.end;
  return span;
}

enum class Found { kNoStart, kNoEnd, kFound };

// The text between the first opening marker and the closing marker after it. Nothing between
// them counts as no end.
Found Between(const char* text, const char* open, const char* close, Span& out) {
  const char* start = std::strstr(text, open);
  if (!start) return Found::kNoStart;
  start += std::strlen(open);
  const char* end = std::strstr(start, close);
  if (!end || end == start) return Found::kNoEnd;
  out = {start, end};
  return Found::kFound;
}

// The span's text with every "&amp;" made "&".
void SetUnescaped(ZYRString& out, Span span) {
  out.SetStrN(span.begin, uint32_t(span.end - span.begin));
  out.ReplaceStr("&amp;", "&", -1);
}

// Only web links may be opened from a reply: anything else (file:, javascript:, a bare path)
// is dropped.
bool IsWebLink(const ZYRString& link) {
  const char* text = link.GetStr();
  return strncasecmp(text, "http://", 7) == 0 || strncasecmp(text, "https://", 8) == 0;
}

}  // namespace

const char* ParseAdvertReply(const char* text, AdvertReply& reply) {
  if (!text) text = "";

  const char* status = std::strstr(text, "Error=");
  if (!status) return "Failed to display ad, no error string found";
  status = std::strchr(status + 6, '"');
  if (!status || (std::strncmp(status + 1, "OK", 2) != 0 && std::strncmp(status + 1, "House Ad", 8) != 0))
    return "Failed to display ad, invalid ad request sent";

  const char* client = std::strstr(text, "Client Id=");
  if (!client) return "Failed to display ad, no client ID received";
  client = std::strchr(client + 10, '"');
  const char* clientEnd = client ? std::strchr(client + 1, '"') : nullptr;
  if (!clientEnd) return "Failed to display ad, no end to client ID found";

  Span link, image;
  switch (Between(text, "<tns:URL>", "</tns:URL>", link)) {
    case Found::kNoStart: return "Failed to display ad, no URL found";
    case Found::kNoEnd: return "Failed to display ad, no end to URL string found";
    case Found::kFound: break;
  }
  switch (Between(text, "<tns:Image>", "</tns:Image>", image)) {
    case Found::kNoStart: return "Failed to display ad, no image found";
    case Found::kNoEnd: return "Failed to display ad, no end to image found";
    case Found::kFound: break;
  }

  // An ID too long for a request's URL is dropped: later requests go without one.
  const size_t clientBytes = size_t(clientEnd - client - 1);
  if (clientBytes <= kMaxAdvertClientIDBytes) reply.clientID.SetStrN(client + 1, uint32_t(clientBytes));
  else reply.clientID.SetStr("");
  SetUnescaped(reply.clickURL, Trim(link));
  if (!IsWebLink(reply.clickURL)) reply.clickURL.SetStr("");
  // The scheme prefix ("http://") goes: the image is fetched over plain HTTP from its host.
  image = Trim(image);
  image.begin += std::min<size_t>(7, size_t(image.end - image.begin));
  SetUnescaped(reply.imageURL, image);
  return nullptr;
}

void SplitImageURL(const ZYRString& imageURL, ZYRString& host, ZYRString& path) {
  const char* text = imageURL.GetStr();
  const char* slash = std::strchr(text, '/');
  if (!slash) {
    host.SetStr(text);
    path.SetStr("");
    return;
  }
  host.SetStrN(text, uint32_t(slash - text));
  path.SetStr(slash);
}

}  // namespace zyr
