/*
 * Starts a recording HTTP server and nginx as child processes, with fresh certificates and
 * configuration in a temporary folder, and connects each HTTP test to them. The first
 * StartHttpServers() call builds a static Running, which later tests share until the program ends
 * and its destructor stops the servers and deletes the folder. A failed start is remembered as
 * text and reported again to each test that asks. HttpTest::SetUp points the HTTP layer at the
 * test CA and routes the engine's warnings and errors into one locked list, and TearDown undoes
 * the routing.
 */
#include "net_servers.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include <winapi/test.h>

#include "zyr.h"

namespace zyrtest {
namespace {

// The command's output is thrown away, so its exit status is the sole result: true for 0, false
// for anything else.
bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The order matters: the CA pair must exist before it can sign the server's request, and the chain
// stops at the first command that fails. other.pem is a separate self-signed CA that signs none of
// the others.
bool MakeCertificates(const std::filesystem::path& dir) {
  const std::string d = dir.string();
  const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  // The temporary stream closes at the end of this statement, so the file is complete when openssl
  // reads it through -extfile.
  std::ofstream(dir / "ext") << "subjectAltName=DNS:localhost\n";
  return Shell("openssl req -x509" + key + " -keyout " + d + "/ca.key -out " + d + "/ca.pem -days 2 -subj /CN=ZyrTestCA") &&
         Shell("openssl req" + key + " -keyout " + d + "/server.key -out " + d + "/server.csr -subj /CN=localhost") &&
         Shell("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d +
               "/ca.key -CAcreateserial -out " + d + "/server.pem -days 2 -extfile " + d + "/ext") &&
         Shell("openssl req -x509" + key + " -keyout " + d + "/other.key -out " + d + "/other.pem -days 2 -subj /CN=OtherCA");
}

// With the daemon and master process off, nginx stays the one process that ChildProcess started,
// so ending that child ends the serving. The temporary paths keep its working files inside the
// test folder, and a body size of 0 lifts nginx's upload limit.
void WriteNginxConfig(const std::filesystem::path& dir) {
  const std::string d = dir.string();
  const std::string uploads = "    location /upload { client_max_body_size 0; return 200 \"uploaded\"; }\n";
  std::ofstream(dir / "nginx.conf")
      << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << d << "/nginx.pid;\nerror_log " << d
      << "/error.log;\nevents { worker_connections 64; }\nhttp {\n  access_log off;\n"
      << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n  fastcgi_temp_path " << d
      << "/fastcgi;\n  uwsgi_temp_path " << d << "/uwsgi;\n  scgi_temp_path " << d << "/scgi;\n"
      << "  default_type application/octet-stream;\n"
      << "  server {\n    listen 127.0.0.1:443 ssl;\n    listen [::1]:443 ssl;\n    ssl_certificate " << d
      << "/server.pem;\n    ssl_certificate_key " << d << "/server.key;\n    root " << d << "/files;\n" << uploads
      << "  }\n  server {\n    listen 127.0.0.2:80;\n    root " << d << "/files;\n" << uploads << "  }\n}\n";
}

// An empty failure means that everything came up. The constructor records the first problem and
// does not throw, so the object exists either way and its destructor cleans up.
struct Running {
  HttpServers servers;
  std::unique_ptr<ChildProcess> recorder;
  std::unique_ptr<ChildProcess> nginx;
  std::string failure;

  Running() {
    char pattern[] = "/tmp/zyr-http-XXXXXX";
    if (!mkdtemp(pattern)) {
      failure = "no temporary folder";
      return;
    }
    // Set before any later step can fail, so that the destructor finds the folder and removes it.
    servers.folder = pattern;
    std::filesystem::create_directory(servers.Files());
    servers.caFile = (servers.folder / "ca.pem").string();
    servers.otherCaFile = (servers.folder / "other.pem").string();
    if (!MakeCertificates(servers.folder)) {
      failure = "openssl could not make the test certificates";
      return;
    }
    WriteNginxConfig(servers.folder);
    const std::string ready = (servers.folder / "recorder.ready").string();
    recorder = std::make_unique<ChildProcess>(std::vector<std::string>{
        "/usr/bin/python3", ZYR_NET_TEST_FOLDER "/recording_server.py", "127.0.0.1", "80", ready});
    nginx = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/sbin/nginx", "-c", (servers.folder / "nginx.conf").string(), "-e", (servers.folder / "error.log").string()});
    if (!WaitForListener("127.0.0.1", 80)) failure = "the recording server did not start";
    else if (!WaitForListener("127.0.0.1", 443) || !WaitForListener("127.0.0.2", 80)) failure = "nginx did not start";
  }

  // The servers stop before their folder goes, as nginx keeps its log and temporary files there.
  // The error code overload keeps a failed removal from throwing out of a destructor.
  ~Running() {
    recorder.reset();
    nginx.reset();
    std::error_code ignored;
    if (!servers.folder.empty()) std::filesystem::remove_all(servers.folder, ignored);
  }
};

std::mutex warningsMutex;
std::vector<std::string> warnings;

void CollectWarning(const char* message) {
  std::lock_guard lock(warningsMutex);
  warnings.emplace_back(message);
}

}  // namespace

const HttpServers* StartHttpServers() {
  static Running running;
  if (!running.failure.empty()) {
    ADD_FAILURE() << running.failure;
    return nullptr;
  }
  return &running.servers;
}

void HttpTest::SetUp() {
  NetTest::SetUp();
  // A skip in the base SetUp returns from that function alone, so without this check the servers
  // would start for a skipped test.
  if (IsSkipped()) return;
  servers = StartHttpServers();
  ASSERT_NE(servers, nullptr);
  winapi::test::SetHttpCaFile(servers->caFile);
  {
    std::lock_guard lock(warningsMutex);
    warnings.clear();
  }
  zyr::SetWarningCallback(CollectWarning);
  zyr::SetErrorCallback(CollectWarning);
}

void HttpTest::TearDown() {
  zyr::SetWarningCallback(nullptr);
  zyr::SetErrorCallback(nullptr);
  winapi::test::SetHttpCaFile("");
}

std::vector<std::string> HttpTest::Warnings() {
  std::lock_guard lock(warningsMutex);
  return warnings;
}

// rfind with position 0 can match at the very start alone, so this tests for a prefix without
// searching the whole warning.
bool HttpTest::HasWarning(const std::string& start) {
  for (const std::string& warning : Warnings())
    if (warning.rfind(start, 0) == 0) return true;
  return false;
}

bool HttpTest::WaitUntilDone(uint32_t id) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!zyr::GetHTTPFileComplete(id)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace zyrtest
