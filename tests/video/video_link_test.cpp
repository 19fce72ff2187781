// The video-site link: an https address of the site's watch page, whose video ID cannot change
// the address, opened through the opener program with the address as its one argument.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/scoped_env.h"
#include "support/temp_folder.h"
#include "zyr.h"

namespace {

// The ID and start time handed to the command, and the exact address the opener must then receive.
struct Link {
  const char* name;
  const char* videoID;
  float seconds;
  const char* address;
};

class VideoLink : public testing::TestWithParam<Link> {};

TEST_P(VideoLink, OpensTheWatchPage) {
  zyrtest::TempFolder folder;
  const std::filesystem::path record = folder.Path() / "argv.txt";
  const std::filesystem::path opener =
      folder.Write("xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + record.string() + ".part'\nmv '" +
                                   record.string() + ".part' '" + record.string() + "'\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  // The folder goes first on PATH so that this xdg-open is found before an installed one.
  const zyrtest::ScopedEnv path("PATH", (folder.Path().string() + ":" + std::getenv("PATH")).c_str());

  zyr::PlayYoutubeVideo("unused", GetParam().videoID, GetParam().seconds);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The opener is a separate process that may still be running when the command returns, so its
  // record is polled for.
  while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The leading "1|" shows that the address arrived whole: a space or semicolon acting on a shell
  // would change the count or the text.
  EXPECT_EQ(zyrtest::TempFolder::Read(record), "1|" + std::string(GetParam().address) + "|");
}

// Start times lose their fraction (12.9 gives t=12) and negative ones become 0. Reserved
// characters are percent-encoded: a bare "&" in the third ID would add a second t parameter, and
// "#" would cut the address short.
INSTANTIATE_TEST_SUITE_P(
    Addresses, VideoLink,
    testing::Values(Link{"PlainId", "dQw4w9WgXcQ", 12.9f, "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=12"},
                    Link{"NoStart", "abc_-", 0, "https://www.youtube.com/watch?v=abc_-&t=0"},
                    Link{"IdCannotAddQueryOrHost", "x&t=99#@evil.example/ ;$(id)",
                         3, "https://www.youtube.com/watch?v=x%26t%3D99%23%40evil.example%2F%20%3B%24%28id%29&t=3"},
                    Link{"NegativeStartIsZero", "a", -5, "https://www.youtube.com/watch?v=a&t=0"}),
    [](const testing::TestParamInfo<Link>& info) { return std::string(info.param.name); });

}  // namespace
