// Banner requests: what goes to the ad server, how its reply is read, and the refresh.
#include "advert_fixture.h"

using adverttest::AdvertTest;
using adverttest::Banner;
using adverttest::Identifier;
using adverttest::Reply;

namespace {

std::string RequestHead(const std::string& query) {
  return "GET /simpleM2M/clientRequestAd?" + query +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: InternetConnection\r\nAccept: */*\r\n\r\n";
}

}  // namespace

// The client identifier of a reply goes back with the next request, percent-encoded so that it
// stays one query value.
TEST_F(AdvertTest, TheRequestCarriesItsKeysInOrderAndLaterOnesTheClientId) {
  const std::string first = Reply("https://example.com/", Banner(), "OK", "id 7&x=1");
  Show(first);
  const std::string second = Reply("https://example.com/", Banner(), "OK", "id8");
  zyr::SetInneractiveDetails(Identifier(second).c_str());
  clock.Advance(121);
  ASSERT_TRUE(Settle());
  const std::vector<std::string> requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], RequestHead("aid=" + Identifier(first) + "&v=Sm2m-2.1.0&po=642&w=480&h=800"));
  EXPECT_EQ(requests[1],
            RequestHead("aid=" + Identifier(second) + "&v=Sm2m-2.1.0&cid=id%207%26x%3D1&po=642&w=480&h=800"));
  EXPECT_EQ(zyr::advert.clientID.GetStr(), std::string("id8"));
}

TEST_F(AdvertTest, TheTestFlagAsksForTestAdvertsAndShowsAPlaceholderAtOnce) {
  Create("Error=\"No\"", 2, 2, 1);
  const zyr::cSprite* sprite = zyr::advert.sprite;
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetImage(), nullptr);
  EXPECT_EQ(sprite->GetWidth(), 320);
  EXPECT_EQ(sprite->GetHeight(), 50);
  EXPECT_EQ(sprite->GetX(), 160);
  EXPECT_EQ(sprite->GetY(), 750);
  EXPECT_EQ(sprite->GetDepth(), 0);
  EXPECT_EQ(sprite->GetFlags() & zyr::kSpriteInWorld, 0u);
  EXPECT_EQ(sprite->GetRed() + sprite->GetGreen() + sprite->GetBlue() + sprite->GetAlpha(), 4);
  EXPECT_EQ(sprite->GetTransparencyMode(), 0);
  const size_t draws = renderer->Draws().size();
  zyr::Render2DFront();
  EXPECT_EQ(renderer->Draws().size(), draws + 1);

  ASSERT_TRUE(Settle());
  EXPECT_EQ(zyr::advert.sprite, sprite);  // a failed reply leaves it
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_NE(Requests()[0].find("&v=Sm2m-2.1.0&test=true&po=642&"), std::string::npos) << Requests()[0];
}

TEST_F(AdvertTest, ASecondCreateWhileTheFirstIsBusyDoesNothing) {
  Create(Reply("https://example.com/", Banner()));
  zyr::CreateAdvert(0, 0, 0, 1);
  EXPECT_EQ(zyr::advert.sprite, nullptr);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(zyr::advert.stage, zyr::kAdvertShown);
  EXPECT_EQ(Requests().size(), 1u);
  EXPECT_EQ(Warnings(), std::vector<std::string>{});
}

TEST_F(AdvertTest, ARequestNeedsTheAppIdentifier) {
  zyr::CreateAdvert(0, 1, 0, 1);
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Failed to create ad, no ad provider details set"});
  EXPECT_EQ(zyr::advert.stage, zyr::kAdvertIdle);
  EXPECT_EQ(zyr::advert.sprite, nullptr);
}

// The parts are looked for in a fixed order, wherever they stand in the reply; the first that
// fails gives its warning and the advert goes idle.
TEST_F(AdvertTest, EachFailingPartOfTheReplyGivesItsWarning) {
  const std::string ok = "Error=\"OK\" Client Id=\"a\" ";
  const std::string link = "<tns:URL>https://example.com/</tns:URL>";
  struct Case {
    std::string reply;
    const char* warning;  // null: accepted
  };
  const Case cases[] = {
      {"Status=\"OK\"" + link, "no error string found"},
      {"Error=\"Fail\"" + link, "invalid ad request sent"},
      {"Error=OK", "invalid ad request sent"},
      {"<tns:Image>x</tns:Image>" + link + "Client Id=\"a\" Error=\"No\"", "invalid ad request sent"},
      {"Error=\"OK\"" + link, "no client ID received"},
      {"Error=\"OK\" Client Id=\"abc", "no end to client ID found"},
      {"Error=\"OK\" Client Id=abc", "no end to client ID found"},
      {ok, "no URL found"},
      {ok + "<tns:URL>https://example.com/", "no end to URL string found"},
      {ok + "<tns:URL></tns:URL><tns:Image>x</tns:Image>", "no end to URL string found"},
      {ok + link, "no image found"},
      {ok + link + "<tns:Image>" + Banner(), "no end to image found"},
      {ok + link + "<tns:Image></tns:Image>", "no end to image found"},
      {Reply("https://example.com/", Banner(), "OK"), nullptr},
      {Reply("https://example.com/", Banner(), "House Ad"), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    const size_t before = Warnings().size();
    Create(c.reply);
    ASSERT_TRUE(Settle());
    const std::vector<std::string> warnings = Warnings();
    if (!c.warning) {
      EXPECT_EQ(zyr::advert.stage, zyr::kAdvertShown);
      EXPECT_EQ(warnings.size(), before);
    } else {
      EXPECT_EQ(zyr::advert.stage, zyr::kAdvertIdle);
      ASSERT_EQ(warnings.size(), before + 1);
      EXPECT_EQ(warnings.back(), std::string("Failed to display ad, ") + c.warning);
    }
    zyr::DeleteAdvert();
  }
}

// A shown banner is refreshed once more than 120 seconds have passed, and stays until a new one
// arrives; an idle engine that still shows a banner retries every 120 seconds.
TEST_F(AdvertTest, TheBannerIsRefreshedAfter120SecondsAndRetriedWhenIdle) {
  Show(Reply("https://example.com/", Banner()));
  const zyr::cImage* shown = zyr::advert.image;
  zyr::SetInneractiveDetails(Identifier("Error=\"Fail\"").c_str());
  clock.Advance(120);
  zyr::Update(0);
  EXPECT_EQ(zyr::advert.stage, zyr::kAdvertShown);
  clock.Advance(0.5);
  zyr::Update(0);
  EXPECT_EQ(zyr::advert.stage, zyr::kAdvertRequesting);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(zyr::advert.stage, zyr::kAdvertIdle);
  EXPECT_EQ(zyr::advert.image, shown);
  ASSERT_EQ(Requests().size(), 2u);

  // The failed refresh left the shown time where it was: the next frame retries and restarts it.
  zyr::Update(0);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Requests().size(), 3u);
  clock.Advance(120);
  zyr::Update(0);
  EXPECT_EQ(zyr::advert.stage, zyr::kAdvertIdle);
  clock.Advance(0.5);
  zyr::Update(0);
  EXPECT_EQ(zyr::advert.stage, zyr::kAdvertRequesting);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Requests().size(), 4u);
  EXPECT_EQ(zyr::advert.image, shown);
}

TEST_F(AdvertTest, ARefreshRequestedInTheShownStageComesAtTheNextFrame) {
  clock.Advance(200);
  Show(Reply("https://example.com/", Banner()));
  zyr::Update(0);
  EXPECT_EQ(zyr::advert.stage, zyr::kAdvertShown);
  zyr::RequestAdvertRefresh();
  zyr::Update(0);
  EXPECT_EQ(zyr::advert.stage, zyr::kAdvertRequesting);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Requests().size(), 2u);
}
