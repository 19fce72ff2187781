// File uploads: the multipart body as it travels, its length, and uploads cut short.
#include <fstream>
#include <thread>

#include "core/textbuilder.h"
#include "core/zyrstring.h"
#include "net_servers.h"
#include "network/httpformdata.h"
#include "support/take_text.h"
#include "zyr.h"

using zyrtest::HttpTest;
using zyrtest::Take;

namespace {

// Checks the multipart body of an upload, first as text built in memory and then as the bytes a
// server receives. Expected bodies are put together in the order they travel: the fields, the
// file's header, its contents and the closing line; the announced length is the sum of these.
// Upload runs one transfer from a new connection to its deletion and waits for the end before
// reading the reply. The last tests close or delete connections while a transfer may still be
// running.
std::string Prefix(const char* postData, const char* fileName) {
  zyr::TextBuilder out(16, 16, 2);
  zyr::BuildUploadPrefix(postData, fileName, out);
  return std::string(out.Data(), out.Length());
}

// Each delimiter line is the boundary named in the request's Content-Type with two more dashes in
// front.
std::string Field(const std::string& name, const std::string& value) {
  return "--------------------AaB03x\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

// The field name and the content type are fixed, whatever the kind of file.
std::string FileHeader(const std::string& name) {
  return "--------------------AaB03x\r\nContent-Disposition: form-data; name=\"myfile\"; filename=\"" + name +
         "\"\r\nContent-Type: application/x-zip-compressed\r\n\r\n";
}

// The leading line break ends the file's data and is not part of it; the two dashes at the end
// mark the last delimiter.
constexpr const char* kClosing = "\r\n--------------------AaB03x--\r\n";

// Runs an upload to the path and returns the reply, or "" when there is none.
std::string Upload(const char* host, const char* path, const char* postData, const std::string& file) {
  const uint32_t id = zyr::CreateHTTPConnection();
  std::string reply;
  // If either call refuses, nothing was started, so the wait is skipped and the reply stays empty.
  if (zyr::SetHTTPHost(id, host, 0) && zyr::SendHTTPFile(id, path, postData, ("raw:" + file).c_str())) {
    while (!zyr::GetHTTPFileComplete(id)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (zyr::GetHTTPResponseReady(id) == 1) reply = Take(zyr::GetHTTPResponse(id));
    // Holds for failed uploads as well, since it is checked whatever the ready value was.
    EXPECT_EQ(zyr::GetHTTPFileProgress(id), 100.0f);
  }
  zyr::DeleteHTTPConnection(id);
  return reply;
}

}  // namespace

TEST(HttpFormData, FieldsComeFromNameValueSegments) {
  struct Case {
    const char* postData;
    std::string fields;
  };
  // Kept in a variable because the table stores only a pointer to its text. The name is cut from
  // 300 to 255 characters and the value from 600 to 511.
  const std::string longField = std::string(300, 'n') + "=" + std::string(600, 'v');
  const Case cases[] = {
      {"score=10&name=bob", Field("score", "10") + Field("name", "bob")},
      {"", ""},
      {"a=&b=2", Field("b", "2")},          // an empty value is left out
      {"=1&c=3", Field("c", "3")},          // so is an empty name
      {"plain&d=4&", Field("d", "4")},      // no "=", and a trailing "&"
      {"e=x=y", Field("e", "x=y")},         // the value runs to the next "&"
      {longField.c_str(), Field(std::string(255, 'n'), std::string(511, 'v'))},
  };
  for (const Case& test : cases)
    EXPECT_EQ(Prefix(test.postData, "f.zip"), test.fields + FileHeader("f.zip")) << test.postData;
}

TEST(HttpFormData, TheFileIsNamedAfterItsLastSlash) {
  // Backslashes count as slashes, and a path that ends in one gives an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\data\\save.zip", "save.zip"}, {"save.zip", "save.zip"}, {"raw:/tmp/a/b.bin", "b.bin"}, {"dir/", ""}};
  for (const auto& [path, name] : cases) {
    zyr::ZYRString text(path);
    EXPECT_STREQ(zyr::UploadFileName(text), name) << path;
  }
  zyr::ZYRString text("C:\\data\\save.zip");
  // The call also changes its argument, turning the backslashes of the whole path into slashes.
  zyr::UploadFileName(text);
  EXPECT_STREQ(text.GetStr(), "C:/data/save.zip");
}

TEST_F(HttpTest, TheUploadBodyTravelsByteForByte) {
  const std::filesystem::path dir = servers->folder / "up";
  std::filesystem::create_directories(dir);
  // The values run from 1 to 255, and as 7 and 255 share no factor, any 255 bytes in a row hold
  // each value once: 1, 8, 15 and so on, with 253 followed by 5.
  std::string contents(50000, '\0');
  // Every byte but 0: the reply comes back as a text.
  for (size_t i = 0; i < contents.size(); ++i) contents[i] = char(i * 7 % 255 + 1);
  std::ofstream(dir / "save.zip", std::ios::binary) << contents;
  const std::string path = (dir / "save.zip").string();
  // The "empty=" segment sent below has no counterpart here, since a field without a value is left
  // out.
  const std::string expected = Field("score", "10") + Field("name", "bob") + FileHeader("save.zip") + contents + kClosing;
  const std::string body = Upload("127.0.0.1", "/body", "score=10&name=bob&empty=", path);
  // Must stop the test on a difference: the comparison below walks the expected text for as long
  // as the body lasts and would run past its end.
  ASSERT_EQ(body.size(), expected.size());
  EXPECT_EQ(std::mismatch(body.begin(), body.end(), expected.begin()).first - body.begin(), ptrdiff_t(body.size()));

  const std::string request = Upload("127.0.0.1", "/echo", "score=10", path);
  // This request leaves out the name field, so its length is the earlier total less that field.
  EXPECT_NE(request.find("\r\nContent-Length: " + std::to_string(expected.size() - Field("name", "bob").size()) + "\r\n"),
            std::string::npos);
  EXPECT_NE(request.find("\r\nReferer: The Agent\r\n"), std::string::npos);
  EXPECT_NE(request.find("\r\nContent-Type: multipart/form-data; boundary=------------------AaB03x\r\n"), std::string::npos);
  // The whole length is announced up front, so the body is not sent in chunks.
  EXPECT_EQ(request.find("chunked"), std::string::npos);

  // This path answers with the form as the server parsed it, so the body is also checked by a
  // reader other than the expected text.
  EXPECT_EQ(Upload("127.0.0.1", "/form", "score=10&name=bob", path),
            "score=10\nname=bob\nmyfile=50000\nfilename=save.zip");
}

TEST_F(HttpTest, AnEmptyFileSendsThePrefixAndClosingOnly) {
  const std::filesystem::path file = servers->folder / "empty.zip";
  std::ofstream(file).close();
  const std::string expected = FileHeader("empty.zip") + kClosing;
  const std::string request = Upload("127.0.0.1", "/echo", "", file.string());
  EXPECT_NE(request.find("\r\nContent-Length: " + std::to_string(expected.size()) + "\r\n"), std::string::npos) << request;
  // The header and the closing line meet directly, with no file bytes between them.
  EXPECT_EQ(request.substr(request.size() - expected.size()), expected);
}

TEST_F(HttpTest, UploadRefusalsStartNothing) {
  const uint32_t id = zyr::CreateHTTPConnection();
  EXPECT_EQ(zyr::SendHTTPFile(id, "/body", "", "x.zip"), 0);
  EXPECT_TRUE(HasWarning("Cannot send HTTP file as Connect() has not been called"));
  ASSERT_EQ(zyr::SetHTTPHost(id, "127.0.0.1", 0), 1);
  EXPECT_EQ(zyr::SendHTTPFile(id, "/body", "", ""), 0);
  EXPECT_TRUE(HasWarning("Cannot send HTTP file, filename is empty"));
  // A refused call leaves the connection idle, and idle counts as complete.
  EXPECT_EQ(zyr::GetHTTPFileComplete(id), 1);
  // The call does not check the file: it returns 1, and the failure to open shows only after the
  // wait.
  ASSERT_EQ(zyr::SendHTTPFile(id, "/body", "", "raw:/nonexistent/x.zip"), 1);
  while (!zyr::GetHTTPFileComplete(id)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(zyr::GetHTTPResponseReady(id), -1);
  EXPECT_TRUE(HasWarning("Cannot send HTTP file, failed to open file for reading"));
  zyr::DeleteHTTPConnection(id);
}

TEST_F(HttpTest, ClosingDuringTheFileLoopAbortsTheUpload) {
  const std::filesystem::path file = servers->folder / "big.zip";
  // At 64 MiB, the file is meant to be still on its way when the connection is closed.
  std::ofstream(file, std::ios::binary) << std::string(64 << 20, 'z');
  const uint32_t id = zyr::CreateHTTPConnection();
  ASSERT_EQ(zyr::SetHTTPHost(id, "127.0.0.1", 0), 1);
  ASSERT_EQ(zyr::SendHTTPFile(id, "/body", "", ("raw:" + file.string()).c_str()), 1);
  // Waits until some of the file has gone out, so the close falls into the sending loop. The
  // second condition ends the wait if the upload finishes first.
  while (zyr::GetHTTPFileProgress(id) == 0.0f && !zyr::GetHTTPFileComplete(id))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  zyr::CloseHTTPConnection(id);
  // No wait is needed here: by the time the close returns, the transfer has ended.
  EXPECT_EQ(zyr::GetHTTPFileComplete(id), 1);
  EXPECT_EQ(zyr::GetHTTPResponseReady(id), -1);
  // Which warning appears depends on the moment of the close: the loop may notice it between
  // writes, or a write under way may fail.
  EXPECT_TRUE(HasWarning("Could not upload file, upload aborted by user") || HasWarning("Failed to send file data: "))
      << testing::PrintToString(Warnings());
  zyr::DeleteHTTPConnection(id);
}

TEST_F(HttpTest, ClosingOrDeletingDuringEveryKindOfTransferIsSafe) {
  const std::filesystem::path file = servers->folder / "mid.zip";
  std::ofstream(file, std::ios::binary) << std::string(4 << 20, 'm');
  std::ofstream(servers->Files() / "mid.bin", std::ios::binary) << std::string(4 << 20, 'd');
  const std::string upload = "raw:" + file.string();
  const std::string download = "raw:" + (servers->folder / "mid.out").string();
  // Kind 0 is an asynchronous request, 1 a download over TLS and 2 an upload. Each is run once
  // with a close before the delete and once with the delete alone, six runs in all.
  for (int kind = 0; kind < 3; ++kind) {
    for (bool deleteIt : {false, true}) {
      const uint32_t id = zyr::CreateHTTPConnection();
      ASSERT_EQ(zyr::SetHTTPHost(id, "localhost", kind == 1 ? 1 : 0), 1);
      if (kind == 0) ASSERT_EQ(zyr::SendHTTPRequestASync(id, "/slow/200"), 1);
      if (kind == 1) ASSERT_EQ(zyr::GetHTTPFile(id, "/mid.bin", download.c_str()), 1);
      if (kind == 2) ASSERT_EQ(zyr::SendHTTPFile(id, "/body", "", upload.c_str()), 1);
      // Gives the transfer time to get going; the exact point it has reached may differ from run
      // to run.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (!deleteIt) {
        zyr::CloseHTTPConnection(id);
        // Closing ends the transfer but keeps the ID, which can still be queried and has to be
        // deleted.
        EXPECT_EQ(zyr::GetHTTPFileComplete(id), 1);
      }
      zyr::DeleteHTTPConnection(id);
    }
  }
}
