// The advert reply's client ID goes back in every later request's URL: one too long for that
// is dropped, so that later requests still work.
#include <gtest/gtest.h>

#include <string>

#include "network/advertreply.h"

namespace {

std::string ReplyWithClientID(const std::string& id) {
  return "Error=\"OK\" Client Id=\"" + id +
         "\" <tns:URL>http://example.invalid/go</tns:URL><tns:Image>http://images.invalid/a.png</tns:Image>";
}

TEST(AdvertReplyLimitsTest, AClientIDTooLongForARequestIsDropped) {
  struct Case {
    size_t bytes;
    bool kept;
  } cases[] = {{1, true}, {zyr::kMaxAdvertClientIDBytes, true}, {zyr::kMaxAdvertClientIDBytes + 1, false}, {5000000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const std::string id(c.bytes, 'c');
    zyr::AdvertReply reply;
    reply.clientID.SetStr("earlier");
    EXPECT_EQ(zyr::ParseAdvertReply(ReplyWithClientID(id).c_str(), reply), nullptr);
    EXPECT_EQ(std::string(reply.clientID.GetStr()), c.kept ? id : "");
    EXPECT_EQ(std::string(reply.clickURL.GetStr()), "http://example.invalid/go");
  }
}

}  // namespace
