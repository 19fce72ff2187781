// HTTPS: the certificate rules of the verification modes and the secure values.
#include <fstream>

#include <winapi/test.h>

#include "net_servers.h"
#include "support/take_text.h"
#include "zyr.h"

using zyrtest::HttpTest;
using zyrtest::Take;

namespace {

// Fetches one small file over TLS, once per row of the table at the end, and expects either its
// text or an empty reply with a given warning. A row picks the host name, the secure value, the
// verification mode and whether the server's issuer is trusted. Together the rows show that mode 0
// accepts a certificate for another name but still refuses an unknown issuer.
struct TlsCase {
  const char* name;
  const char* host;
  int secure;
  int verifyMode;
  bool trustedCa;
  const char* failure;  // the warning's start, or null when the request succeeds
};

class HttpTlsTest : public HttpTest, public testing::WithParamInterface<TlsCase> {};

}  // namespace

TEST_P(HttpTlsTest, CertificatesAreCheckedAsTheModeSays) {
  const TlsCase& test = GetParam();
  std::ofstream(servers->Files() / "hello.txt") << "hello";
  // Trusting a different authority makes the server's issuer unknown to the client.
  if (!test.trustedCa) winapi::test::SetHttpCaFile(servers->otherCaFile);
  const uint32_t id = zyr::CreateHTTPConnection();
  // Set ahead of the host and the request, so the mode is in place before any handshake.
  zyr::SetHTTPVerifyCertificate(id, test.verifyMode);
  ASSERT_EQ(zyr::SetHTTPHost(id, test.host, test.secure), 1);
  const std::string response = Take(zyr::SendHTTPRequest(id, "/hello.txt"));
  if (test.failure) {
    EXPECT_EQ(response, "");
    EXPECT_TRUE(HasWarning(test.failure)) << testing::PrintToString(Warnings());
  } else {
    EXPECT_EQ(response, "hello") << testing::PrintToString(Warnings());
  }
  zyr::DeleteHTTPConnection(id);
}

// The server's certificate names "localhost" only.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpTlsTest,
    testing::Values(TlsCase{"MatchingName", "localhost", 1, 1, true, nullptr},
                    TlsCase{"OtherNameMode1", "127.0.0.1", 1, 1, true, "Failed to send request with error 12038: "},
                    TlsCase{"OtherNameMode0", "127.0.0.1", 1, 0, true, nullptr},
                    TlsCase{"UntrustedMode1", "localhost", 1, 1, false, "Failed to send request with error 12045: "},
                    TlsCase{"UntrustedMode0", "127.0.0.1", 1, 0, false, "Failed to send request with error 12045: "},
                    TlsCase{"SecureTwoIsTls", "localhost", 2, 1, true, nullptr}),
    [](const testing::TestParamInfo<TlsCase>& info) { return std::string(info.param.name); });
