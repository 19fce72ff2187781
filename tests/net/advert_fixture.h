// The advert tests: the ad server of the recording server on 127.0.0.1:80, the engine over the
// recording renderer with a 480 x 800 display (window pixels are virtual units), temporary
// folders and a fixed clock. The ad server answers the app identifier, base64url-decoded.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/display_fixture.h"
#include "files/filepaths.h"
#include "frame/frametiming.h"
#include "input/input.h"
#include "net_servers.h"
#include "network/advert.h"
#include "network/chttpconnection.h"
#include "sprites/csprite.h"
#include "sprites/cspritemgr.h"
#include "support/fixed_clock.h"
#include "support/recording_renderer.h"
#include "support/temp_folder.h"
#include "zyr.h"
#include "zyrshader.h"

namespace adverttest {

// The app identifier that makes the ad server answer this reply.
inline std::string Identifier(const std::string& reply) {
  char* encoded = zyr::StringToBase64(reply.c_str());
  std::string text = encoded;
  zyr::DeleteString(encoded);
  for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  text.erase(text.find_last_not_of('=') + 1);
  return text;
}

// A reply of the network, its parts spaced as a server may space them.
inline std::string Reply(const std::string& link, const std::string& image, const std::string& status = "OK",
                         const std::string& client = "c1") {
  return "<tns:Response Error=\"" + status + "\" Client Id=\"" + client + "\"><tns:Ad><tns:URL>\n " + link +
         " \r\n</tns:URL><tns:Image> " + image + "\n</tns:Image></tns:Ad></tns:Response>";
}

// A banner image of the ad server; the query's "&" written as the reply escapes it.
inline std::string Banner(const std::string& query = "w=320&amp;h=50") { return "http://127.0.0.1/banner?" + query; }

class AdvertTest : public zyrtest::HttpTest {
 protected:
  void SetUp() override {
    HttpTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    zyr::SetCompanyName("");
    zyr::SetFolder("");
    zyr::PlatformCreateWritePath();
    displaytest::ResetDisplay({zyr::kRendererOpenGL2, 480, 800, 480, 800});
    zyr::ZYRShader::InitGlobals(0, 480, 800);
    zyr::PlatformResetTimer();
    zyr::SetAdvertServerHost("127.0.0.1");
    std::filesystem::remove(servers->folder / "advert_requests");
  }

  void TearDown() override {
    ResetAdvert();
    zyr::spriteMgr.ClearAll();  // with the lone-draw vertices, which belong to this test's renderer
    zyr::GetInputHooks() = {};
    zyr::ResetInput();
    HttpTest::TearDown();
  }

  static void ResetAdvert() {
    zyr::AdvertState& a = zyr::advert;
    zyr::DeleteAdvert();
    delete a.connection;
    a.connection = nullptr;
    for (zyr::ZYRString* text : {&a.appID, &a.clientID, &a.clickURL, &a.imageURL}) text->SetStr("");
    a.shownTime = 0;
    a.horizontalAlign = 1;
    a.verticalAlign = 0;
    a.offsetX = a.offsetY = 0;
    a.fixedX = a.fixedY = -1;
    a.width = 0;
    a.test = a.visible = 1;
    a.kind = 0;
  }

  // Asks for the banner that this reply describes.
  static void Create(const std::string& reply, int horizontalAlign = 1, int verticalAlign = 0, int test = 0) {
    zyr::SetInneractiveDetails(Identifier(reply).c_str());
    zyr::CreateAdvert(0, horizontalAlign, verticalAlign, test);
  }

  // Frames until the advert is no longer busy (at most 30 s).
  static bool Settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      zyr::Update(0);
      if (!zyr::advert.Busy()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Shows a banner from the reply and settles.
  static void Show(const std::string& reply, int horizontalAlign = 1, int verticalAlign = 0) {
    Create(reply, horizontalAlign, verticalAlign);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(zyr::advert.stage, zyr::kAdvertShown);
  }

  // The heads of the banner requests the ad server received, in order.
  std::vector<std::string> Requests() const {
    const std::string log = zyrtest::TempFolder::Read(servers->folder / "advert_requests");
    std::vector<std::string> heads;
    for (size_t at = 0, end; (end = log.find("\r\n\r\n", at)) != std::string::npos; at = end + 4)
      heads.push_back(log.substr(at, end + 4 - at));
    return heads;
  }

  zyrtest::FixedClock clock;
  zyrtest::TempReadWriteFolders folders;
  zyrtest::InstalledRecordingRenderer renderer{zyr::kRendererOpenGL2, 480, 800};
};

}  // namespace adverttest
