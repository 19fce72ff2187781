// The other ad networks' commands keep their texts and otherwise do nothing here.
#include <gtest/gtest.h>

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
