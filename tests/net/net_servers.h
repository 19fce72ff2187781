// The servers of the HTTP tests, started once per program inside the test network:
//   127.0.0.1:80   the recording server (recording_server.py);
//   127.0.0.1:443  nginx over TLS with a certificate for "localhost" from a test CA, serving
//                  files() and discarding uploads to /upload;
//   127.0.0.2:80   the same nginx without TLS.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "support/net_namespace.h"

namespace zyrtest {

struct HttpServers {
  std::filesystem::path folder;  // certificates, configuration, files/
  std::string caFile;            // the CA that signed the server's certificate
  std::string otherCaFile;       // a CA that signed nothing of the servers
  std::filesystem::path Files() const { return folder / "files"; }
};

// Null (with the reason added as a failure) when the servers cannot be started.
const HttpServers* StartHttpServers();

// The fixture of the HTTP tests: the test network, the servers, the test CA, and the engine's
// warnings and errors collected.
class HttpTest : public NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::vector<std::string> Warnings();
  bool HasWarning(const std::string& start);
  // Waits until the connection's background transfer ended (at most 20 s).
  static bool WaitUntilDone(uint32_t id);

  const HttpServers* servers = nullptr;
};

}  // namespace zyrtest
