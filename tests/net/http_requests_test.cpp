// HTTP requests: what goes out, what comes back, and the connection's state around them.
#include <fstream>
#include <sstream>

#include "core/registries.h"
#include "net_servers.h"
#include "network/chttpconnection.h"
#include "support/take_text.h"
#include "zyr.h"

using zyrtest::HttpTest;
using zyrtest::Take;

namespace {

// Sends requests through the engine's HTTP commands and checks both directions. The /echo paths
// answer with the request as the server received it, so a response there is read as the outgoing
// text, while other paths give slow, looping, failing or incomplete replies. A host has to be set
// before any request; asynchronous ones are then polled until they end. Failures show as an empty
// text or a ready value of -1, together with a warning. Connection ties an ID to a scope, so it is
// deleted even when an ASSERT leaves the test early.
struct Connection {
  uint32_t id = zyr::CreateHTTPConnection();
  ~Connection() { zyr::DeleteHTTPConnection(id); }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(HttpTest, PostDataMakesAFormPostAndNoneAGet) {
  Connection c;
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "127.0.0.1", 0), 1);
  const std::string post = Take(zyr::SendHTTPRequest(c.id, "/echo/a", "a=1&b=2"));
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // request line itself.
  EXPECT_EQ(post.rfind("POST /echo/a HTTP/1.1\r\n", 0), 0u) << post;
  EXPECT_TRUE(Contains(post, "\r\nContent-Type: application/x-www-form-urlencoded\r\n")) << post;
  EXPECT_TRUE(Contains(post, "\r\nContent-Length: 7\r\n")) << post;
  // The last 11 characters are the 4 that end the headers and the 7 of the body, so nothing
  // follows the post data.
  EXPECT_EQ(post.substr(post.size() - 11), "\r\n\r\na=1&b=2");
  EXPECT_TRUE(Contains(post, "\r\nUser-Agent: InternetConnection\r\n")) << post;
  // That header would have the client wait for an interim reply before sending the body.
  EXPECT_FALSE(Contains(post, "Expect:")) << post;

  const std::string get = Take(zyr::SendHTTPRequest(c.id, "/echo/b"));
  EXPECT_EQ(get.rfind("GET /echo/b HTTP/1.1\r\n", 0), 0u) << get;
  EXPECT_FALSE(Contains(get, "Content-Type")) << get;
  EXPECT_TRUE(Contains(get, "\r\nUser-Agent: InternetConnection\r\n")) << get;
  EXPECT_EQ(zyr::GetHTTPStatusCode(c.id), 200);
}

TEST_F(HttpTest, CredentialsGoAsBasicAuthorizationEvenWithAnEmptyPassword) {
  Connection c;
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "127.0.0.1", 0, "user", ""), 1);
  const std::string request = Take(zyr::SendHTTPRequest(c.id, "/echo"));
  // Name and password are joined by a colon, which stays even when the password is empty.
  EXPECT_TRUE(Contains(request, "\r\nAuthorization: Basic dXNlcjo=\r\n")) << request;  // "user:"
}

TEST_F(HttpTest, CredentialsAreNotSentToAnotherHostAfterARedirect) {
  Connection c;
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "127.0.0.1", 0, "user", "secret"), 1);
  const std::string request = Take(zyr::SendHTTPRequest(c.id, "/redirect/localhost"));
  // Shows that the redirect was followed; without this, the missing header would prove nothing.
  EXPECT_EQ(request.rfind("GET /echo HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_FALSE(Contains(request, "Authorization")) << request;
}

TEST_F(HttpTest, MoreThanTenRedirectsFail) {
  Connection c;
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "127.0.0.1", 0), 1);
  // The blocking call gives an empty text on failure, so the reason is found only in the warning.
  EXPECT_EQ(Take(zyr::SendHTTPRequest(c.id, "/loop/0")), "");
  EXPECT_TRUE(HasWarning("Failed to send request with error 12156: ")) << testing::PrintToString(Warnings());
}

TEST_F(HttpTest, HeadersKeepOneValuePerNameAndCannotChangeWhileBusy) {
  Connection c;
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "127.0.0.1", 0), 1);
  zyr::AddHTTPHeader(c.id, "X-Test", "first");
  // A name already present has its value replaced, so "first" must not appear anywhere in the
  // request.
  zyr::AddHTTPHeader(c.id, "X-Test", "second");
  zyr::AddHTTPHeader(c.id, "X-Gone", "1");
  zyr::RemoveHTTPHeader(c.id, "X-Gone");
  const std::string request = Take(zyr::SendHTTPRequest(c.id, "/echo"));
  EXPECT_TRUE(Contains(request, "\r\nX-Test: second\r\n")) << request;
  EXPECT_FALSE(Contains(request, "first")) << request;
  EXPECT_FALSE(Contains(request, "X-Gone")) << request;

  // The slow reply keeps the request in progress while the next line tries to change a header.
  ASSERT_EQ(zyr::SendHTTPRequestASync(c.id, "/slow/300"), 1);
  zyr::AddHTTPHeader(c.id, "X-Test", "third");
  EXPECT_TRUE(HasWarning("Cannot change HTTP headers whilst an async request or download is still in progress"));
  ASSERT_TRUE(WaitUntilDone(c.id));
  // The value is still "second", so the refused change was dropped and not put off until the
  // request ended.
  EXPECT_TRUE(Contains(Take(zyr::SendHTTPRequest(c.id, "/echo")), "\r\nX-Test: second\r\n"));
}

TEST_F(HttpTest, AsyncResultsAreReadyOnlyWhenTheTransferEnds) {
  Connection c;
  EXPECT_EQ(zyr::SendHTTPRequestASync(c.id, "/echo"), 0);
  EXPECT_TRUE(HasWarning("Cannot send HTTP request as SetHTTPHost has not been called"));
  // With no response held, the buffer is null while GetHTTPResponse gives an empty text; callers
  // of the buffer must check for null.
  EXPECT_EQ(zyr::GetHTTPResponseBuffer(c.id), nullptr);
  EXPECT_EQ(Take(zyr::GetHTTPResponse(c.id)), "");

  ASSERT_EQ(zyr::SetHTTPHost(c.id, "127.0.0.1", 0), 1);
  ASSERT_EQ(zyr::SendHTTPRequestASync(c.id, "/slow/300"), 1);
  // The ready value is 0 while nothing has finished, 1 with a response and -1 after a failed
  // transfer.
  EXPECT_EQ(zyr::GetHTTPResponseReady(c.id), 0);
  EXPECT_EQ(Take(zyr::GetHTTPResponse(c.id)), "");
  // One connection carries one asynchronous request at a time; the refused one does not disturb
  // the first, whose "slow" arrives below.
  EXPECT_EQ(zyr::SendHTTPRequestASync(c.id, "/echo"), 0);
  ASSERT_TRUE(WaitUntilDone(c.id));
  EXPECT_EQ(zyr::GetHTTPResponseReady(c.id), 1);
  EXPECT_STREQ(zyr::GetHTTPResponseBuffer(c.id), "slow");
  // Reading does not use the response up: the buffer was read just before and is read again at the
  // end.
  EXPECT_EQ(Take(zyr::GetHTTPResponse(c.id)), "slow");

  // A blocking request leaves the held response alone.
  EXPECT_EQ(Take(zyr::SendHTTPRequest(c.id, "/status/201")), "status 201");
  EXPECT_STREQ(zyr::GetHTTPResponseBuffer(c.id), "slow");
}

TEST_F(HttpTest, ErrorStatusesAreResponses) {
  Connection c;
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "127.0.0.1", 0), 1);
  for (int status : {404, 500}) {
    const std::string path = "/status/" + std::to_string(status);
    ASSERT_EQ(zyr::SendHTTPRequestASync(c.id, path.c_str()), 1);
    ASSERT_TRUE(WaitUntilDone(c.id));
    // A 404 or 500 still counts as a finished transfer; -1 is kept for transfers that broke.
    EXPECT_EQ(zyr::GetHTTPResponseReady(c.id), 1);
    EXPECT_EQ(zyr::GetHTTPStatusCode(c.id), status);
    EXPECT_EQ(Take(zyr::GetHTTPResponse(c.id)), "status " + std::to_string(status));
  }
}

TEST_F(HttpTest, AFailedTransferLeavesNoResponse) {
  Connection c;
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "192.0.2.1", 0), 1);  // nothing listens there
  // Setting an unreachable host and starting the request both succeed, so the failure shows only
  // once the transfer has ended.
  ASSERT_EQ(zyr::SendHTTPRequestASync(c.id, "/echo"), 1);
  ASSERT_TRUE(WaitUntilDone(c.id));
  EXPECT_EQ(zyr::GetHTTPResponseReady(c.id), -1);
  EXPECT_TRUE(HasWarning("Failed to send request with error 12029: ")) << testing::PrintToString(Warnings());
}

TEST_F(HttpTest, TheContentTypeIsCutTo149Characters) {
  Connection c;
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "127.0.0.1", 0), 1);
  EXPECT_EQ(Take(zyr::SendHTTPRequest(c.id, "/longtype")), "long");
  // The 5 characters of "text/" and 144 letters make 149. The body is unaffected by the cut.
  EXPECT_EQ(std::string(zyr::httpConnectionRegistry.GetItem(c.id)->GetContentType()),
            "text/" + std::string(144, 'p'));
}

TEST_F(HttpTest, AClaimedLengthThatNeverArrivesIsAFailedRead) {
  Connection c;
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "127.0.0.1", 0), 1);
  ASSERT_EQ(zyr::SendHTTPRequestASync(c.id, "/claim"), 1);
  ASSERT_TRUE(WaitUntilDone(c.id));
  EXPECT_EQ(zyr::GetHTTPResponseReady(c.id), -1);
  // The request itself went out, so the warning is the one for reading, not the one for sending.
  EXPECT_TRUE(HasWarning("Failed to received HTTP response.")) << testing::PrintToString(Warnings());
}

TEST_F(HttpTest, DownloadsWithoutLengthReportProgressOnlyAtTheEnd) {
  Connection c;
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "127.0.0.1", 0), 1);
  const std::string local = "raw:" + (servers->folder / "download.bin").string();
  ASSERT_EQ(zyr::GetHTTPFile(c.id, "/nolength/100000", local.c_str()), 1);
  std::vector<float> between;  // every progress seen apart from 0 and 100
  // Polls without sleeping, to have the best chance of catching an intermediate value.
  while (!zyr::GetHTTPFileComplete(c.id)) {
    const float progress = zyr::GetHTTPFileProgress(c.id);
    if (progress != 0.0f && progress != 100.0f) between.push_back(progress);
  }
  EXPECT_TRUE(between.empty()) << testing::PrintToString(between);
  EXPECT_EQ(zyr::GetHTTPFileProgress(c.id), 100.0f);
  EXPECT_EQ(std::filesystem::file_size(servers->folder / "download.bin"), 100000u);
  EXPECT_EQ(zyr::GetHTTPResponseReady(c.id), 1);
  // The body went to the file, so the response is ready but empty, and not null.
  EXPECT_STREQ(zyr::GetHTTPResponseBuffer(c.id), "");
}

TEST_F(HttpTest, DownloadsOfKnownLengthArriveWhole) {
  std::string data(300000, '\0');
  // The pattern 0, 131, 11 and so on repeats every 251 bytes, which does not line up with
  // power-of-two blocks, so a lost, doubled or swapped block shows.
  for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 131 % 251);
  std::ofstream(servers->Files() / "whole.bin", std::ios::binary) << data;
  Connection c;
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "localhost", 1), 1);
  const std::string local = "raw:" + (servers->folder / "whole.out").string();
  ASSERT_EQ(zyr::GetHTTPFile(c.id, "/whole.bin", local.c_str()), 1);
  ASSERT_TRUE(WaitUntilDone(c.id));
  EXPECT_EQ(zyr::GetHTTPFileProgress(c.id), 100.0f);
  std::ifstream in(servers->folder / "whole.out", std::ios::binary);
  // Comparing inside EXPECT_TRUE keeps a failure from printing 300000 bytes.
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == data);
}

TEST_F(HttpTest, TheSameHostAndSecureValueKeepTheConnection) {
  Connection c;
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "localhost", 0), 1);
  zyr::SetHTTPTimeout(c.id, -5);
  // A negative time-out is stored as 0 instead of wrapping to a huge unsigned value.
  EXPECT_EQ(zyr::httpConnectionRegistry.GetItem(c.id)->GetTimeout(), 0u);
  // Same host and secure value: the old connection, still plain HTTP to the recorder.
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "localhost", 0), 1);
  EXPECT_TRUE(Contains(Take(zyr::SendHTTPRequest(c.id, "/echo")), "GET /echo"));
  // Another secure value reconnects, to nginx over TLS.
  std::ofstream(servers->Files() / "hello.txt") << "hello";
  ASSERT_EQ(zyr::SetHTTPHost(c.id, "localhost", 1), 1);
  EXPECT_EQ(Take(zyr::SendHTTPRequest(c.id, "/hello.txt")), "hello");
}

TEST_F(HttpTest, CommandsOnUnknownIDsReportAndGiveNeutralResults) {
  // No connection has this ID, so every command must report it and return 0, null or an empty
  // text.
  const uint32_t id = 999999;
  EXPECT_EQ(zyr::SetHTTPHost(id, "localhost", 0), 0);
  EXPECT_EQ(Take(zyr::SendHTTPRequest(id, "/")), "");
  EXPECT_EQ(zyr::GetHTTPResponseReady(id), 0);
  EXPECT_EQ(zyr::GetHTTPResponseBuffer(id), nullptr);
  EXPECT_EQ(zyr::GetHTTPFileProgress(id), 0.0f);
  EXPECT_TRUE(HasWarning("Failed to set HTTP host, HTTP ID 999999 does not exist"));
  EXPECT_TRUE(HasWarning("Failed to get HTTP file progress, HTTP ID 999999 does not exist"));
  // A valid ID with an empty host is refused too, with a warning of its own.
  Connection c;
  EXPECT_EQ(zyr::SetHTTPHost(c.id, "", 0), 0);
  EXPECT_TRUE(HasWarning("Failed to set HTTP host, host must be non-zero"));
}
