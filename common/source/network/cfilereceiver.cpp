/*
 * Receives files from a cFileSender: it reads the offered list, answers with the indices of the
 * entries it wants, then writes those files as they arrive. Connect or SetSender supplies the
 * connection, and the thread started afterwards runs Receive on it. Progress and success are
 * atomics, so other threads may read them during the transfer. A stop request, an ended connection
 * or an entry that differs from the offer ends the transfer as failed.
 */
#include "network/cfilereceiver.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

#include "files/cfile.h"
#include "network/zyrsocket.h"
#include "zyr.h"

namespace zyr {
namespace {

// One accepted offer entry. The index is the sender's number for the file; name and size are
// compared again when the file arrives, and the time is stamped on it at the end.
struct Wanted {
  uint32_t index;
  ZYRString name;
  uint32_t size;
  int32_t modified;
};

// Names the file layer would take somewhere else than the write folder, or refuse.
bool IsUnsafeName(const char* name) {
  return std::strncmp(name, "raw:", 4) == 0 || std::strchr(name, ':') || std::strstr(name, "../") ||
         std::strstr(name, "..\\") || std::strcmp(name, "..") == 0;
}

// Under the plug-in folder of the root, in any spelling of its separators and case.
bool IsPlugin(const char* name) {
  while (*name == '/' || *name == '\\' || (name[0] == '.' && (name[1] == '/' || name[1] == '\\'))) ++name;
  // The eighth character must be a separator, so "./plugins/a" matches but "PluginsOld/a" does
  // not. Reading name[7] stays in bounds because seven characters have already matched.
  return strncasecmp(name, "Plugins", 7) == 0 && (name[7] == '/' || name[7] == '\\');
}

}  // namespace

// The thread writes into members such as m_buffer, so it must have ended before they are
// destroyed.
cFileReceiver::~cFileReceiver() { Finish(); }

bool cFileReceiver::Connect(const char* ip, uint32_t port, uint32_t timeout) {
  if (!SetAddress(ip, port, timeout,
                  "Cannot connect the file receiver whilst it is running, you must wait for IsFinished() to return true",
                  "Failed to connect file receiver, invalid IP address"))
    return false;
  m_iReceived = m_iExpected = 0;
  return true;
}

bool cFileReceiver::SetSender(ZYRSocket* connection, bool owns) {
  if (!SetConnection(connection, owns,
                     "Cannot change file receiver sender whilst it is running, you must wait for IsFinished() to return true",
                     "Failed to set sender for file receiver, invalid pointer"))
    return false;
  m_iReceived = m_iExpected = 0;
  return true;
}

void cFileReceiver::Reset() {
  if (IsRunning())
    return Error("Cannot reset the file receiver whilst it is running, you must wait for IsFinished() to return true");
  m_iReceived = m_iExpected = 0;
  DropConnection();
}

float cFileReceiver::GetProgress() const {
  // Copied once, since the thread may change m_iExpected between the zero test and the division.
  // With 1500 of 6000 bytes received the result is 25.
  const int64_t expected = m_iExpected;
  if (!IsRunning() || expected == 0) return 100;
  return float(std::min<int64_t>(100, m_iReceived * 100 / expected));
}

bool cFileReceiver::IsWanted(const char* name, uint32_t size, int32_t modified) {
  if (!*name || size == 0 || IsUnsafeName(name) || IsPlugin(name)) return false;
  int32_t held = 0;
  // With 500 bytes held at time 200, an offer of 500 bytes at time 100 is skipped, while one at
  // time 300 or of 501 bytes is wanted.
  return !(cFile::Exists(name) && cFile::GetFileSize(name) == size && cFile::GetModifiedTime(name, held) &&
           held >= modified);
}

uint32_t cFileReceiver::Run() {
  m_bSuccess = true;
  m_iReceived = 0;
  // A placeholder of 1 makes GetProgress report 0 until the real total is known; 0 would read as
  // 100.
  m_iExpected = 1;
  if (!EnsureConnected("Failed to connect file receiver")) {
    m_bSuccess = false;
    return 0;
  }
  if (IsStopRequested()) return 0;
  Receive(m_pConnection);
  if (m_bOwnsConnection) DropConnection();
  return 0;
}

void cFileReceiver::Receive(ZYRSocket* connection) {
  auto fail = [&] {
    m_bSuccess = false;
    return;
  };
  const uint32_t count = connection->RecvUInt();
  if (IsStopRequested() || connection->HasEnded() || count > kMaxFiles) return fail();
  std::vector<Wanted> wanted;
  int64_t total = 0;
  ZYRString name;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t index = connection->RecvUInt();
    connection->RecvString(name);
    const uint32_t size = connection->RecvUInt();
    const int32_t modified = connection->RecvInt();
    if (IsStopRequested() || connection->HasEnded() || name.GetNumBytes() > kMaxNameBytes) return fail();
    if (!IsWanted(name.GetStr(), size, modified)) continue;
    wanted.push_back({index, ZYRString(name), size, modified});
    total += size;
  }

  // Sent even when it is zero, because the sender waits for this count and ends its transfer on 0.
  connection->SendUInt(uint32_t(wanted.size()));
  if (wanted.empty()) {
    connection->Flush();
    return;
  }
  m_iExpected = total;
  for (const Wanted& entry : wanted) connection->SendUInt(entry.index);
  if (!connection->Flush()) return fail();

  // Each file comes in the order asked, under the name offered, at the size offered.
  for (const Wanted& entry : wanted) {
    const int32_t length = connection->RecvString(name);
    if (IsStopRequested() || length <= 0 || connection->HasEnded()) return fail();
    const uint32_t size = connection->RecvUInt();
    if (connection->HasEnded() || size != entry.size || std::strcmp(name.GetStr(), entry.name.GetStr()) != 0)
      return fail();
    // Opened under the name that passed IsWanted, and only once the arriving name and size have
    // matched it.
    cFile file;
    if (!file.OpenToWrite(entry.name.GetStr())) return fail();
    uint32_t left = size;
    while (left > 0) {
      // Never asks for more than the file has left, so the next file's header stays unread: 4000
      // bytes take at least three reads, of at most 1500, 1500 and 1000.
      const int32_t got = connection->RecvData(m_buffer, int32_t(std::min<uint32_t>(left, sizeof m_buffer)));
      if (got <= 0 || IsStopRequested()) break;
      file.WriteData(m_buffer, uint32_t(got));
      left -= uint32_t(got);
      m_iReceived += got;
    }
    file.Close();
    // A file cut short stays on disk without the sender's time. Its smaller size makes IsWanted
    // ask for it again at the next offer.
    if (left > 0) return fail();
    cFile::SetModifiedTime(entry.name.GetStr(), entry.modified);
  }
}

}  // namespace zyr
