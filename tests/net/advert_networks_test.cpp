// The other ad networks' commands keep their texts and otherwise do nothing here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/advert.h"
#include "zyr.h"

TEST(AdvertNetworks, CommandsKeepTheirTextsUntilCleared) {
  zyr::SetAdvertIdentifier("first");
  zyr::SetAdvertIdentifier2("");
  zyr::SetAdvertKey(nullptr);
  zyr::SetAdvertKeys("key", "secret");
  zyr::AdvertNoOp();
  zyr::AdvertNoOp2();
  zyr::AdvertPoll();
  zyr::AdvertPoll2();
  EXPECT_EQ(zyr::GetAdvertLoaded(), 0);
  const char* const expected[zyr::kAdvertTextCount] = {"first", "", "", "key", "secret"};
  for (int i = 0; i < zyr::kAdvertTextCount; ++i)
    EXPECT_STREQ(zyr::GetAdvertText(zyr::AdvertText(i)).GetStr(), expected[i]) << i;
  zyr::ClearAdvertTexts();
  for (int i = 0; i < zyr::kAdvertTextCount; ++i)
    EXPECT_STREQ(zyr::GetAdvertText(zyr::AdvertText(i)).GetStr(), "") << i;
}

// This platform has no ad network of its own: a full-screen advert shows nothing and says
// nothing, and leaves the stored texts alone.
TEST(AdvertNetworks, AFullScreenAdvertShowsNothing) {
  static std::vector<std::string> messages;
  messages.clear();
  zyr::SetWarningCallback([](const char* text) { messages.push_back(text); });
  zyr::SetErrorCallback([](const char* text) { messages.push_back(text); });
  zyr::SetAdvertKey("key");
  for (int call = 0; call < 2; ++call) zyr::ShowFullscreenAdvert();
  EXPECT_EQ(zyr::GetAdvertLoaded(), 0);
  EXPECT_STREQ(zyr::GetAdvertText(zyr::kAdvertKey).GetStr(), "key");
  EXPECT_TRUE(messages.empty());
  zyr::SetWarningCallback(nullptr);
  zyr::SetErrorCallback(nullptr);
  zyr::ClearAdvertTexts();
}
