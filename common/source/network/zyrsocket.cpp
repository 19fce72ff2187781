/*
 * Opens a TCP connection, either blocking or on the socket's own thread, and carries typed values
 * through a send and a receive buffer. A connect runs through Begin, StartWatcher, repeated
 * Attempt calls, StopWatcher and Connected, while the atomic m_bConnecting decides whether the
 * attempt or the watcher thread settles it. Small values gather in the send buffer until it fills
 * or Flush is called, so a caller that waits for an answer must flush first. Reads take buffered
 * bytes before asking the system. A failed send or value read sets m_bEnded but leaves the handle
 * open for a later Close.
 */
#include "network/zyrsocket.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/apperrors.h"
#include "core/zyrstring.h"
#include "files/cfile.h"
#include "network/netaddress.h"
#include "network/netclock.h"
#include "zyr.h"

#include <winapi/winapi_kernel.h>

namespace zyr {

uint32_t ZYRSocketTimeout::Run() {
  ZYRSocket* owner = m_pOwner;
  if (!owner || !owner->m_bConnecting) return 0;
  // A time-out of 0 skips the sleep, so the attempt is ended as soon as this thread gets here.
  if (m_iTimeout) SleepSafe(m_iTimeout);
  if (IsStopRequested()) return 0;
  Warning("Socket Timeout Exceeded");
  // Only one of the watcher and a succeeding connect may take the attempt from connecting.
  bool connecting = true;
  if (owner->m_bConnecting.compare_exchange_strong(connecting, false)) {
    if (owner->m_bASync) owner->Stop();
    owner->Close();  // a connect call still blocking on the socket returns
  }
  return 0;
}

// An accepted socket is already connected, so it skips Begin and Connected and sets the flag and
// send time-out itself. If getpeername fails, the address stays empty and the port 0.
ZYRSocket::ZYRSocket(winapi::SOCKET accepted) {
  m_socket = accepted;
  m_bConnected = true;
  SetSendTimeout(kStallTimeout);
  winapi::SOCKADDR_STORAGE peer{};
  int length = sizeof peer;
  if (winapi::getpeername(accepted, reinterpret_cast<winapi::SOCKADDR*>(&peer), &length) == 0)
    AddressText(peer, m_szIP, sizeof m_szIP, m_iPort);
}

// The connecting thread is joined before Close, with the watcher still alive to end a connect call
// that blocks. The watcher goes last but must be gone before the members are, because it holds a
// pointer to this socket.
ZYRSocket::~ZYRSocket() {
  Stop();
  if (IsRunning()) Join();
  Close();
  StopWatcher();
}

bool ZYRSocket::Begin(const char* ip, uint32_t port, uint32_t timeout, bool async) {
  if (m_bConnected || m_socket != winapi::INVALID_SOCKET) {
    ZYRString message;
    message.Format("Failed to connect socket to %s, socket is already connected to %s, you must close a socket "
                   "before connecting it again.",
                   ip ? ip : "", m_szIP);
    Error(message.GetStr());
    return false;
  }
  // m_szIP holds 65 bytes, so the longest text accepted is 64 characters plus the terminator.
  if (!ip || std::strlen(ip) >= sizeof m_szIP) {
    Error("Invalid IP address used to connect socket.");
    return false;
  }
  m_bASync = async;
  m_iTimeout = timeout;
  // Must be set before StartWatcher, since the watcher's Run returns at once when no connect is
  // under way.
  m_bConnecting = true;
  {
    const std::lock_guard lock(m_ipLock);
    std::strcpy(m_szIP, ip);
  }
  m_iPort = port;
  return true;
}

void ZYRSocket::CopyRemoteIP(ZYRString& out) const {
  const std::lock_guard lock(m_ipLock);
  out.SetStr(m_szIP);
}

void ZYRSocket::StartWatcher() {
  // A watcher left from an earlier connect is joined first, so SetOwner never changes the fields
  // under a running thread.
  StopWatcher();
  m_watcher.SetOwner(this, m_iTimeout);
  m_watcher.Start();
}

void ZYRSocket::StopWatcher() {
  m_watcher.Stop();
  if (m_watcher.IsRunning()) m_watcher.Join();
}

// Each try uses a new socket. It is stored in m_socket before the blocking connect so that the
// watcher can close it from its own thread, which makes connect return.
int ZYRSocket::Attempt() {
  const SocketAddress address = ConnectAddress(m_szIP, m_iPort);
  const winapi::SOCKET s = winapi::socket(address.family, SOCK_STREAM, IPPROTO_TCP);
  if (s == winapi::INVALID_SOCKET) return 0;
  m_socket = s;
  // A watcher that closed the socket before it was stored has cleared connecting.
  if (!m_bConnecting) {
    DropSocket();
    return 0;
  }
  if (winapi::connect(s, address.Get(), address.length) != 0) {
    DropSocket();
    return 0;
  }
  bool connecting = true;
  // Winning this exchange makes the connection final. Losing it means that the watcher or a Close
  // cancelled the attempt while connect was succeeding, so the socket is dropped.
  if (m_bConnecting.compare_exchange_strong(connecting, false)) return 1;
  DropSocket();
  return -1;
}

void ZYRSocket::DropSocket() {
  // The exchange hands the handle to a single caller, so two threads closing at once cannot close
  // it twice.
  const winapi::SOCKET s = m_socket.exchange(winapi::INVALID_SOCKET);
  if (s != winapi::INVALID_SOCKET) winapi::closesocket(s);
}

void ZYRSocket::Connected() {
  const int on = 1;
  // The send buffer already gathers small values, so the system's own delay for small segments is
  // turned off and a Flush goes out at once.
  winapi::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
  SetSendTimeout(kStallTimeout);
  m_bEnded = false;
  // Set last: a thread that sees IsConnected finds the options applied and the ended mark of an
  // earlier Close cleared.
  m_bConnected = true;
}

bool ZYRSocket::Connect(const char* ip, uint32_t port, uint32_t timeout) {
  if (!Begin(ip, port, timeout, false)) return false;
  // The deadline lies 100 ms before the time-out, the length of one pause between tries. With 3000
  // ms, new tries start only within the first 2.9 s; with 50 ms the deadline has already passed,
  // so there is just one try.
  const float deadline = NetworkSeconds() + float(timeout) / 1000.0f - 0.1f;
  StartWatcher();
  bool connected = false;
  for (;;) {
    const int attempt = Attempt();
    if (attempt == 1) {
      connected = true;
      break;
    }
    if (!m_bConnecting) {  // the watcher fired and has said so
      StopWatcher();
      return false;
    }
    winapi::Sleep(100);
    if (!(deadline > NetworkSeconds())) break;
  }
  StopWatcher();
  if (!connected) {
    ZYRString message;
    message.Format("Failed to connect to %s", m_szIP);
    Warning(message.GetStr());
    Close();
    return false;
  }
  Connected();
  return true;
}

bool ZYRSocket::ConnectASync(const char* ip, uint32_t port, uint32_t timeout) {
  if (!Begin(ip, port, timeout, true)) return false;
  StartWatcher();
  if (IsRunning()) Join();  // the end of an earlier attempt
  Start();
  return true;
}

// The same retry loop as in Connect, on this socket's thread. It also ends on a stop request or a
// cancelled attempt, and the outcome is left in the flags because the caller of ConnectASync has
// long returned.
uint32_t ZYRSocket::Run() {
  const float deadline = NetworkSeconds() + float(m_iTimeout) / 1000.0f - 0.1f;
  bool connected = false;
  for (;;) {
    const int attempt = Attempt();
    if (attempt == 1) {
      connected = true;
      break;
    }
    SleepSafe(100);
    if (attempt < 0 || !(deadline > NetworkSeconds()) || !m_bConnecting || IsStopRequested()) break;
  }
  StopWatcher();
  if (!connected) {
    ZYRString message;
    message.Format("Failed to connect to %s", m_szIP);
    Warning(message.GetStr());
    Close();
    return 0;
  }
  Connected();
  return 0;
}

// Can be called repeatedly and from the watcher thread, so it must not call StopWatcher, which
// would make that thread join itself. Bytes still in the send buffer are not sent: call Flush
// first if the peer needs them.
void ZYRSocket::Close() {
  m_bConnected = false;
  m_bConnecting = false;
  m_bEnded = true;
  const winapi::SOCKET s = m_socket.exchange(winapi::INVALID_SOCKET);
  if (s == winapi::INVALID_SOCKET) return;
  winapi::shutdown(s, winapi::SD_BOTH);
  winapi::closesocket(s);
}

// Like Close, but without the shutdown before the handle is closed.
void ZYRSocket::ForceClose() {
  m_bConnected = false;
  m_bConnecting = false;
  m_bEnded = true;
  DropSocket();
}

namespace {

void SetTimeout(winapi::SOCKET s, int option, uint32_t milliseconds) {
  const winapi::DWORD value = milliseconds;
  winapi::setsockopt(s, SOL_SOCKET, option, reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

void ZYRSocket::SetReceiveTimeout(uint32_t milliseconds) {
  m_iReceiveTimeout = milliseconds;
  SetTimeout(m_socket, SO_RCVTIMEO, milliseconds);
}

void ZYRSocket::SetSendTimeout(uint32_t milliseconds) {
  m_iSendTimeout = milliseconds;
  SetTimeout(m_socket, SO_SNDTIMEO, milliseconds);
}

// Only notes the command; the clock starts in Within, at the first call that has to wait. Bounds
// must not be nested on one socket, since the inner one's end would also end the outer one.
ZYRSocket::CommandBound::CommandBound(ZYRSocket& socket, uint64_t bytes) : m_socket(socket) {
  m_socket.m_iCommandBytes = bytes;
  m_socket.m_bInCommand = true;
  m_socket.m_bCommandTimed = false;
}

ZYRSocket::CommandBound::~CommandBound() {
  m_socket.m_bInCommand = false;
  // The socket's own time-outs are put back only if Within replaced them, which spares two system
  // calls for a command that never waited.
  if (!m_socket.m_bTimeoutsCut) return;
  m_socket.m_bTimeoutsCut = false;
  SetTimeout(m_socket.m_socket, SO_SNDTIMEO, m_socket.m_iSendTimeout);
  SetTimeout(m_socket.m_socket, SO_RCVTIMEO, m_socket.m_iReceiveTimeout);
}

bool ZYRSocket::Within(int option, uint32_t perCall) {
  if (!m_bInCommand) return true;
  const auto now = std::chrono::steady_clock::now();
  if (!m_bCommandTimed) {
    // Sending 65,536 bytes allows 2000 + 65536 * 1000 / 32768 = 4000 ms for the whole command,
    // however many calls it takes.
    m_commandEnd = now + std::chrono::milliseconds(kCommandWait + m_iCommandBytes * 1000 / kCommandRate);
    m_bCommandTimed = true;
  }
  // Rounded up, so 0.4 ms left becomes 1 ms. Rounded down it would be 0, which as a socket
  // time-out means no limit.
  const int64_t left = std::chrono::ceil<std::chrono::milliseconds>(m_commandEnd - now).count();
  if (left <= 0) {
    // Sets the error a real time-out leaves, so SendAll and EndString handle both alike.
    winapi::SetLastError(winapi::WSAETIMEDOUT);
    return false;
  }
  // The shorter limit wins: with 500 ms per call and 300 ms left, the call gets 300 ms.
  SetTimeout(m_socket, option, uint32_t(std::min<int64_t>(perCall ? perCall : kStallTimeout, left)));
  m_bTimeoutsCut = true;
  return true;
}

int ZYRSocket::SendSome(const char* bytes, int count) {
  const int result = winapi::send(m_socket, bytes, count, MSG_DONTWAIT);
  if (result >= 0 || winapi::WSAGetLastError() != winapi::WSAEWOULDBLOCK) return result;
  if (!Within(SO_SNDTIMEO, m_iSendTimeout)) return winapi::SOCKET_ERROR;
  return winapi::send(m_socket, bytes, count, 0);
}

int ZYRSocket::RecvSome(char* out, int count) {
  const int result = winapi::recv(m_socket, out, count, MSG_DONTWAIT);
  if (result >= 0 || winapi::WSAGetLastError() != winapi::WSAEWOULDBLOCK) return result;
  if (!Within(SO_RCVTIMEO, m_iReceiveTimeout)) return winapi::SOCKET_ERROR;
  return winapi::recv(m_socket, out, count, 0);
}

void ZYRSocket::SetBufferSize(uint32_t bytes) {
  // Buffers only grow; a smaller or equal size is ignored.
  if (bytes <= m_iBufferSize) return;
  std::unique_ptr<char[]> send(new char[bytes]);
  std::memcpy(send.get(), m_sendBuffer.get(), m_iSendCount);
  m_sendBuffer = std::move(send);
  m_iBufferSize = bytes;
  MakeRoom(bytes);
}

// The count includes bytes already unread. With capacity 1400, position 1000 and 300 unread, a
// count of 500 would reach 1500, so the 300 bytes move to the front; a count of 1500 instead grows
// the buffer to 2800. Either way, a pointer taken earlier from GetBuffered no longer holds.
void ZYRSocket::MakeRoom(uint32_t count) {
  const uint32_t unread = m_iRecvCount - m_iRecvPos;
  if (m_iRecvPos + count <= m_iRecvCapacity) return;
  if (count <= m_iRecvCapacity) {
    std::memmove(m_recvBuffer.get(), m_recvBuffer.get() + m_iRecvPos, unread);
  } else {
    const uint32_t capacity = std::max(count, 2 * m_iRecvCapacity);
    std::unique_ptr<char[]> receive(new char[capacity]);
    std::memcpy(receive.get(), m_recvBuffer.get() + m_iRecvPos, unread);
    m_recvBuffer = std::move(receive);
    m_iRecvCapacity = capacity;
  }
  m_iRecvPos = 0;
  m_iRecvCount = unread;
}

bool ZYRSocket::Usable(const char* unconnected) const {
  // Tested first, so an ended or closed connection fails quietly and only a socket that was never
  // connected raises the error.
  if (m_bEnded) return false;
  if (!m_bConnected) {
    Error(unconnected);
    return false;
  }
  return true;
}

bool ZYRSocket::SendAll(const char* bytes, uint32_t count) {
  for (uint32_t sent = 0; sent < count;) {
    const int result = SendSome(bytes + sent, int(count - sent));
    if (result <= 0) {
      if (result < 0 && winapi::WSAGetLastError() == winapi::WSAETIMEDOUT) {
        ZYRString message;
        message.Format("Failed to send socket data, %s stopped receiving", m_szIP);
        Warning(message.GetStr());
      }
      // Only marks the end. Part of the data may already have gone out, so the stream cannot be
      // resumed.
      End();
      return false;
    }
    sent += uint32_t(result);
  }
  return true;
}

bool ZYRSocket::Flush() {
  if (!Usable("Tried to flush data on an unconnected socket")) return false;
  if (m_iSendCount == 0) return true;
  if (!SendAll(m_sendBuffer.get(), m_iSendCount)) return false;
  m_iSendCount = 0;
  return true;
}

uint32_t ZYRSocket::GetBytesAvailable() {
  if (!Usable("Tried to get available bytes on an unconnected socket")) return 0;
  winapi::u_long waiting = 0;
  if (winapi::ioctlsocket(m_socket, FIONREAD, &waiting) != 0) {
    Warning("Failed to get receivable bytes on socket");
    End();
    return 0;
  }
  // Bytes already taken into the receive buffer are no longer in the system's count, so they are
  // added.
  return waiting + (m_iRecvCount - m_iRecvPos);
}

bool ZYRSocket::HasBytes(uint32_t count) {
  if (!m_bEnded && m_iRecvCount - m_iRecvPos >= count) return true;
  if (!Usable("Tried to get available bytes on an unconnected socket")) return false;
  // This also keeps the length passed to recv above 0. A recv of 0 bytes would return 0 and look
  // like a peer that had closed.
  MakeRoom(count);
  while (m_iRecvCount - m_iRecvPos < count) {
    const int result =
        winapi::recv(m_socket, m_recvBuffer.get() + m_iRecvCount, int(m_iRecvCapacity - m_iRecvCount), MSG_DONTWAIT);
    if (result > 0) {
      m_iRecvCount += uint32_t(result);
      continue;
    }
    m_bPeerFinished = result == 0;
    // WSAEWOULDBLOCK just means that too few bytes have arrived: they stay buffered and the
    // connection goes on.
    if (result == 0 || winapi::WSAGetLastError() != winapi::WSAEWOULDBLOCK) End();
    return false;
  }
  return true;
}

bool ZYRSocket::SendValue(const void* bytes, uint32_t count, const char* unconnected) {
  if (!Usable(unconnected)) return false;
  // A value is not split between two flushes: with 1398 of 1400 bytes used, a 4-byte value first
  // flushes the buffer and then starts at 0.
  if (m_iSendCount + count > m_iBufferSize && !Flush()) return false;
  std::memcpy(m_sendBuffer.get() + m_iSendCount, bytes, count);
  m_iSendCount += count;
  return true;
}

bool ZYRSocket::SendChar(uint8_t value) { return SendValue(&value, 1, "Tried to send char on an unconnected socket"); }
bool ZYRSocket::SendInt(int32_t value) { return SendValue(&value, 4, "Tried to send int on an unconnected socket"); }
bool ZYRSocket::SendUInt(uint32_t value) { return SendValue(&value, 4, "Tried to send uint on an unconnected socket"); }
bool ZYRSocket::SendFloat(float value) { return SendValue(&value, 4, "Tried to send float on an unconnected socket"); }

bool ZYRSocket::SendString(const char* text) {
  if (!text) return false;
  if (!Usable("Tried to send string on an unconnected socket")) return false;
  const uint32_t length = uint32_t(std::strlen(text));
  if (!SendUInt(length)) return false;
  // SendData refuses a count of 0, so an empty string ends with its length alone. No terminator is
  // sent.
  return length == 0 || SendData(text, int32_t(length));
}

// Tops up the buffer, flushes it, sends whole pieces directly and buffers the rest. With 1000 of
// 1400 bytes used and 5000 to send, 400 fill the buffer, 3 pieces (4200) go directly and 400 stay
// buffered until a later send or Flush.
bool ZYRSocket::SendData(const void* data, int32_t count) {
  if (!data || count < 1) return false;
  if (!Usable("Tried to send data on an unconnected socket")) return false;
  const char* bytes = static_cast<const char*>(data);
  const uint32_t total = uint32_t(count);
  if (m_iSendCount + total <= m_iBufferSize) {
    std::memcpy(m_sendBuffer.get() + m_iSendCount, bytes, total);
    m_iSendCount += total;
    return true;
  }
  const uint32_t fill = m_iBufferSize - m_iSendCount;
  std::memcpy(m_sendBuffer.get() + m_iSendCount, bytes, fill);
  m_iSendCount = m_iBufferSize;
  if (!Flush()) return false;
  // Whole 1,400-byte pieces go straight from the caller's memory, many to a send call: the
  // stream is the same, and the system's per-call and per-segment costs are paid less often.
  uint32_t position = fill;
  // The buffer may be larger than one piece, so the loop stops only when the rest fits it. At
  // 4096, a rest of 4096 sends 2 pieces and leaves 1296.
  while (total - position >= m_iBufferSize) {
    const uint32_t pieces = std::min((total - position) / kBufferSize, kPiecesPerSend);
    if (!SendAll(bytes + position, pieces * kBufferSize)) return false;
    position += pieces * kBufferSize;
    // Multiplied in 64 bits because position * 100 passes 32 bits at about 43 MB.
    m_fProgress = std::min(100.0f, float(uint64_t(position) * 100 / total));
  }
  m_iSendCount = total - position;
  std::memcpy(m_sendBuffer.get(), bytes + position, m_iSendCount);
  return true;
}

bool ZYRSocket::SendFile(const char* path) {
  if (!path) return false;
  if (!Usable("Tried to send file on an unconnected socket")) return false;
  cFile file;
  // Opened before anything is written, so a file that cannot be opened leaves the stream untouched
  // and the connection usable.
  if (!file.OpenToRead(path)) {
    Warning("Could not send network file");
    return false;
  }
  const uint32_t size = file.GetSize();
  // The size is flushed along with any earlier values because SendAll bypasses the buffer;
  // otherwise they would arrive after the file's contents.
  if (!SendUInt(size) || !Flush()) {
    file.Close();
    return false;
  }
  // Whole runs of pieces per send call, as SendData does: the stream is the same.
  const std::unique_ptr<char[]> pieces(new char[kBufferSize * kPiecesPerSend]);
  uint32_t sent = 0;
  while (size > 0 && !file.IsEOF()) {
    const int read = file.ReadData(pieces.get(), kBufferSize * kPiecesPerSend);
    if (read <= 0) break;
    if (!SendAll(pieces.get(), uint32_t(read))) {
      ZYRString message;
      message.Format("Failed to send file data %s %d", path, winapi::WSAGetLastError());
      Warning(message.GetStr());
      file.Close();
      return false;
    }
    sent += uint32_t(read);
    m_fProgress = std::min(100.0f, float(uint64_t(sent) * 100 / size));
  }
  file.Close();
  m_iSendCount = 0;
  return true;
}

// Bytes waiting in the send buffer are not sent first, so a caller that mixes this with the Send
// calls must flush before it to keep the order.
int32_t ZYRSocket::TrySend(const char* bytes, size_t count) {
  if (m_bEnded) return -1;
  const int result = winapi::send(m_socket, bytes, int(std::min<size_t>(count, INT32_MAX)), MSG_DONTWAIT);
  if (result >= 0) return result;
  if (winapi::WSAGetLastError() == winapi::WSAEWOULDBLOCK) return 0;
  End();
  return -1;
}

uint8_t ZYRSocket::RecvChar() {
  if (!Usable("Tried to receive char on an unconnected socket")) return 0;
  char value = 0;
  if (Receive(&value, 1) <= 0) {
    End();
    return 0;
  }
  return uint8_t(value);
}

// Buffered bytes are returned alone even when fewer than asked, so callers must accept a short
// result. With an empty buffer, a request for 4 bytes may take in 1000 and leave 996 for later
// calls, while a request of at least the buffer's capacity is read straight into the caller's
// memory.
int ZYRSocket::Receive(char* out, int count) {
  if (m_iRecvPos == m_iRecvCount) {
    if (count >= int(m_iRecvCapacity)) return RecvSome(out, count);
    const int result = RecvSome(m_recvBuffer.get(), int(m_iRecvCapacity));
    if (result <= 0) return result;
    m_iRecvPos = 0;
    m_iRecvCount = uint32_t(result);
  }
  const uint32_t taken = std::min(uint32_t(count), m_iRecvCount - m_iRecvPos);
  std::memcpy(out, m_recvBuffer.get() + m_iRecvPos, taken);
  m_iRecvPos += taken;
  return int(taken);
}

bool ZYRSocket::RecvExact(void* bytes, uint32_t count) {
  char* out = static_cast<char*>(bytes);
  for (uint32_t received = 0; received < count;) {
    const int result = Receive(out + received, int(count - received));
    if (result <= 0) {
      End();
      return false;
    }
    received += uint32_t(result);
  }
  return true;
}

// A result of 0 is either a received zero or a failure; HasEnded tells whether the connection
// ended.
int32_t ZYRSocket::RecvInt() {
  int32_t value = 0;
  if (!Usable("Tried to receive int on an unconnected socket") || !RecvExact(&value, 4)) return 0;
  return PlatformNetworkToLocalInt(value);
}

uint32_t ZYRSocket::RecvUInt() {
  uint32_t value = 0;
  if (!Usable("Tried to receive uint on an unconnected socket") || !RecvExact(&value, 4)) return 0;
  return PlatformNetworkToLocalUInt(value);
}

float ZYRSocket::RecvFloat() {
  float value = 0;
  if (!Usable("Tried to receive float on an unconnected socket") || !RecvExact(&value, 4)) return 0;
  return value;
}

void ZYRSocket::EndString(int result) {
  // The last error means something only after a failed call, so a result of 0, the peer's orderly
  // close, is tested before it is read.
  if (!m_bInCommand || result == 0 || winapi::WSAGetLastError() != winapi::WSAETIMEDOUT) {
    End();
    return;
  }
  ZYRString message;
  message.Format("Failed to receive socket string, %s stopped sending", m_szIP);
  Warning(message.GetStr());
  Close();
}

// Returns the number of bytes appended. 0 stands for an empty string or a connection that ended
// before the text; -1 for an unconnected socket, a length over the limit or an error on the first
// read of the text.
int32_t ZYRSocket::RecvString(ZYRString& out) {
  out.ClearTemp();
  if (m_bEnded) return 0;
  if (!Usable("Tried to receive string on an unconnected socket")) return -1;
  uint32_t length = 0;
  if (!RecvExact(&length, 4)) return 0;
  length = PlatformNetworkToLocalUInt(length);
  if (length == 0) return 0;
  // Checked before the allocation, because the length comes from the peer and could ask for nearly
  // 4 GB. The unread text would be taken for the next values, so the connection is closed.
  if (length > kMaxStringBytes) {
    ZYRString message;
    message.Format("Received string of %u bytes exceeds the limit of %u bytes", length, kMaxStringBytes);
    Warning(message.GetStr());
    Close();
    return -1;
  }
  const std::unique_ptr<char[]> buffer(new char[length]);
  uint32_t received = 0;
  int result = Receive(buffer.get(), int(length));
  if (result == winapi::SOCKET_ERROR) {
    EndString(result);
    return -1;
  }
  while (result > 0) {
    received += uint32_t(result);
    if (received == length) break;
    result = Receive(buffer.get() + received, int(length - received));
  }
  // Text that stops partway is still delivered: if 6 of 10 bytes came before the peer closed, out
  // gets those 6 and the result is 6.
  if (result <= 0) EndString(result);
  // Appended whole: a character split between two pieces stays one character.
  out.AppendN(buffer.get(), received);
  return int32_t(received);
}

int32_t ZYRSocket::RecvData(void* data, int32_t size) {
  if (!Usable("Tried to receive data on an unconnected socket")) return 0;
  if (!data || size < 1) {
    Error("Invalid network buffer passed to RecvData()");
    return 0;
  }
  // One receive only, so the result may be less than size; a caller that needs a full block has to
  // loop.
  const int result = Receive(static_cast<char*>(data), size);
  if (result <= 0) {
    Warning("Failed to get socket data");
    End();
    return 0;
  }
  return result;
}

}  // namespace zyr
