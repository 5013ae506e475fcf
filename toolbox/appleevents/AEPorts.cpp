/*
 * Carries Apple events between processes over Unix sockets, in both directions. AEListen opens the
 * listening socket, and UpdateOutsideWatch installs PollOutside as the outside event source; that
 * accepts connections, reads them piece by piece and hands whole messages to Deliver or
 * TakeQueuedReply. SendToProcess goes the other way: it finds the port, writes the event and, by
 * send mode, closes, parks the connection in the awaited list or waits in place. AnswerSender
 * finishes a connection whose descriptor Deliver passed on with its event. The state they share is
 * the one Ports object behind P().
 */
#include "toolbox/appleevents/AEPorts.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolbox/appleevents/AEInternal.h"
#include "toolbox/appleevents/AEWire.h"
#include "toolbox/events/Events.h"
#include "toolbox/hosts/Host.h"
#include "toolbox/processes/Processes.h"

namespace {

constexpr OSType kNoSignature = FourCC("\?\?\?\?");
constexpr size_t kMaxIncoming = 32;     // connections being read at once
// A tick is a sixtieth of a second, about 16.7 ms, rounded up here.
constexpr int kTickMs = 17;
constexpr int32_t kMaxStartTicks = 600;  // for a launched program to start listening
constexpr int kSendSeconds = 5;          // for the other end to take a message
constexpr uint32_t kReadTicks = 600;     // for a sender to finish its message

// A connection whose message is being read.
struct Connection {
  int fd;
  pid_t pid;
  std::vector<uint8_t> bytes;
  // Stamped by AcceptAll and checked only for the incoming list; connections made by SendToProcess
  // leave it 0.
  uint32_t opened = 0;  // ticks
};

struct Ports {
  int listener = -1;
  std::string path;
  OSType signature = kNoSignature;
  std::vector<Connection> incoming;  // events from other processes
  std::vector<Connection> awaited;   // replies to our sends with kAEQueueReply
};

Ports& P() {
  static Ports ports;
  return ports;
}

// A folder of our own that nobody else may enter.
bool PrivateFolder(const std::string& path) {
  // lstat does not follow a symbolic link, so a link fails the folder test. The mask 077 covers
  // the group and other bits: 0700 passes, 0750 does not.
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & 077) == 0;
}

bool MakePrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return PrivateFolder(path);
}

// An absolute path from the environment, else empty.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

// The user's cache folder, created (0700) with its missing parents.
std::string CacheFolder() {
  std::string cache = AbsoluteEnv("XDG_CACHE_HOME");
  if (cache.empty()) {
    std::string home = AbsoluteEnv("HOME");
    if (home.empty())
      if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && user->pw_dir[0] == '/') home = user->pw_dir;
    if (home.empty()) return "";
    cache = home + "/.cache";
  }
  // Makes each prefix in turn, starting past the root slash: for /a/b it makes /a, then, when no
  // slash is left, substr takes the whole path and the loop returns. A folder that exists already
  // is no failure.
  for (size_t slash = cache.find('/', 1);; slash = cache.find('/', slash + 1)) {
    if (mkdir(cache.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return "";
    if (slash == std::string::npos) return cache;
  }
}

bool SocketAddress(const std::string& path, sockaddr_un* address) {
  *address = sockaddr_un{};
  address->sun_family = AF_UNIX;
  // The terminating null needs a place too, so a path that exactly fills the field is refused.
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

std::string PortName(pid_t pid, OSType signature) {
  char name[32];
  std::snprintf(name, sizeof name, "%d-%08" PRIX32, int(pid), signature);
  return name;
}

// Accepts only names PortName would write. The width 9 keeps the id within an int, and %n shows
// that the whole name was used. sscanf would still take leading spaces, lower-case digits or a
// short signature, so the name is built again and compared: 012-41424344 fails because it comes
// back as 12-41424344.
bool ParsePortName(const char* name, pid_t* pid, OSType* signature) {
  int p = 0;
  unsigned s = 0;
  int used = 0;
  if (std::sscanf(name, "%9d-%8X%n", &p, &s, &used) != 2 || name[used] != 0 || used != int(std::strlen(name)))
    return false;
  *pid = p;
  *signature = s;
  return p > 0 && PortName(p, s) == name;
}

bool PeerOf(int fd, pid_t* pid) {
  ucred cred{};
  socklen_t size = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || size != sizeof cred) return false;
  *pid = cred.pid;
  return PeerAllowed(cred.uid, cred.pid);
}

// Connects to the socket of a process that must be `pid` and of our user.
int Connect(const std::string& path, pid_t pid) {
  sockaddr_un address;
  if (!SocketAddress(path, &address)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  pid_t peer = 0;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !PeerOf(fd, &peer) ||
      peer != pid) {
    close(fd);
    return -1;
  }
  return fd;
}

// A send timeout works only on a blocking socket, and descriptors from AcceptAll are non-blocking,
// so that flag is cleared first. Otherwise a full socket buffer would fail at once and WriteAll
// would give up. The limit applies to each send call, not to the whole message.
void SetSendTimeout(int fd, int seconds) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  timeval tv{seconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error return instead of a SIGPIPE that would end the process.
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

enum class Got { more, whole, refused };

// Reads what the connection has of its message, never past the message's
// end; a damaged head refuses it.
Got ReadMessage(Connection* c) {
  for (;;) {
    // First asks for the rest of the head, then for the rest of the body it announces. With a
    // 16-byte head and a body of 100, it wants 16, then 116 - 16 = 100, then 0, which means whole.
    // No other progress is stored, so a later call goes on from the bytes already held.
    size_t want = kWireHeadSize - std::min(c->bytes.size(), kWireHeadSize);
    if (want == 0) {
      WireHead head;
      if (ReadWireHead(c->bytes.data(), &head)) return Got::refused;
      want = kWireHeadSize + head.length - c->bytes.size();
      if (want == 0) return Got::whole;
    }
    uint8_t buffer[65536];
    // MSG_DONTWAIT is needed because SendToProcess reads from a blocking socket. A result of 0
    // means the other end closed before its message was complete, which counts as refused.
    const ssize_t n = recv(c->fd, buffer, std::min(want, sizeof buffer), MSG_DONTWAIT);
    if (n > 0) c->bytes.insert(c->bytes.end(), buffer, buffer + n);
    else if (n < 0 && errno == EINTR) continue;
    else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Got::more;
    else return Got::refused;
  }
}

// Only events must carry a class and an id of four bytes each; replies skip that check. On failure
// the event has been disposed of, so callers must neither use nor dispose of it.
OSErr ReadEventMessage(const Connection& c, uint16_t kind, WireHead* head, AppleEvent* event) {
  OSErr err = ReadWireMessage(c.bytes.data(), c.bytes.size(), head, event);
  if (!err && head->kind != kind) err = errAECorruptData;
  if (!err && kind == kWireEvent)
    for (AEKeyword key : {keyEventClassAttr, keyEventIDAttr}) {
      Size size = 0;
      DescType type = 0;
      if (AESizeOfAttribute(event, key, &type, &size) || type != typeType || size != 4) err = errAECorruptData;
    }
  if (err) AEDisposeDesc(event);
  return err;
}

// An event from another process: checked, marked with its sender, queued.
void Deliver(Connection& c) {
  WireHead head;
  AppleEvent event;
  AEAddressDesc sender;
  if (ReadEventMessage(c, kWireEvent, &head, &event) || ProcessAddress(c.pid, &sender)) {
    close(c.fd);
    return;
  }
  // The sender's address is made from the process id the kernel reported for the connection, so it
  // does not depend on what the message says about its origin.
  const OSErr err = AEPutAttributeDesc(&event, keyOriginalAddressAttr, &sender);
  AEDisposeDesc(&sender);
  const bool wantsReply = head.flags & kWireWantsReply;
  // The descriptor has one owner from here on: it is closed now when no reply is wanted or marking
  // failed, else it goes with the queued event.
  if (err || !wantsReply) close(c.fd);
  if (err) AEDisposeDesc(&event);
  else QueueAppleEvent(event, wantsReply ? c.fd : -1, false);
}

void AcceptAll() {
  Ports& p = P();
  for (;;) {
    const int fd = accept4(p.listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    pid_t pid = 0;
    // A connection over the limit is accepted and closed at once, so its sender sees an end
    // instead of waiting in the backlog.
    if (p.incoming.size() >= kMaxIncoming || !PeerOf(fd, &pid)) close(fd);
    else p.incoming.push_back(Connection{fd, pid, {}, TickCount()});
  }
}

// Reads the connections that have data; `done` takes each whole message.
template <typename Done>
void ReadReady(std::vector<Connection>& connections, const std::vector<int>& ready, Done done) {
  for (auto it = connections.begin(); it != connections.end();) {
    if (std::find(ready.begin(), ready.end(), it->fd) == ready.end()) {
      ++it;
      continue;
    }
    const Got got = ReadMessage(&*it);
    if (got == Got::more) {
      ++it;
      continue;
    }
    // Taken out of the list before `done` runs, since `done` takes over the descriptor and may
    // close it.
    Connection c = std::move(*it);
    it = connections.erase(it);
    if (got == Got::whole) done(c);
    else close(c.fd);
  }
}

void TakeQueuedReply(Connection& c) {
  WireHead head;
  AppleEvent reply;
  if (!ReadEventMessage(c, kWireReply, &head, &reply)) QueueAppleEvent(reply, -1, false);
  close(c.fd);
}

Boolean PollOutside(uint32_t waitMs) {
  Ports& p = P();
  const bool got = QueueTerminationQuit();
  // A sender that stalls does not keep its place.
  std::erase_if(p.incoming, [now = TickCount()](const Connection& c) {
    // Unsigned subtraction stays right when the tick count wraps: opened at 0xFFFFFFF0 and now
    // 0x10 gives 32 ticks.
    if (now - c.opened <= kReadTicks) return false;
    close(c.fd);
    return true;
  });
  std::vector<pollfd> fds;
  if (p.listener >= 0) fds.push_back(pollfd{p.listener, POLLIN, 0});
  for (const auto* list : {&p.incoming, &p.awaited})
    for (const Connection& c : *list) fds.push_back(pollfd{c.fd, POLLIN, 0});
  // With a quit event already queued there is no reason to wait, so poll only looks.
  if (poll(fds.data(), fds.size(), got ? 0 : int(waitMs)) <= 0) return got;
  std::vector<int> ready;
  // Hang-ups and errors count as ready too, so that ReadMessage meets them and the connection
  // leaves its list.
  for (const pollfd& f : fds)
    if (f.revents) ready.push_back(f.fd);
  const size_t queued = p.awaited.size() + p.incoming.size();
  ReadReady(p.incoming, ready, Deliver);
  ReadReady(p.awaited, ready, TakeQueuedReply);

  if (p.listener >= 0 && std::find(ready.begin(), ready.end(), p.listener) != ready.end()) AcceptAll();
  UpdateOutsideWatch();
  return got || p.awaited.size() + p.incoming.size() < queued;
}

// The ports of the folder that answer as their names say, other than ours;
// only those of process `pid` when it is not 0.
std::vector<PortEntry> AnsweringPorts(pid_t pid) {
  std::vector<PortEntry> ports;
  const std::string folder = AEPortFolder();
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  if (!dir) return ports;
  while (dirent* entry = readdir(dir)) {
    PortEntry port;
    if (!ParsePortName(entry->d_name, &port.pid, &port.signature) || port.pid == getpid()) continue;
    if (pid && port.pid != pid) continue;
    port.path = folder + "/" + entry->d_name;
    // A socket file can outlive its process, so only a connection that succeeds, to the process
    // the name gives, proves a port is live. The listener sees this probe as a connection closed
    // without a message and drops it.
    const int fd = Connect(port.path, port.pid);
    if (fd < 0) continue;
    close(fd);
    ports.push_back(port);
  }
  closedir(dir);
  std::sort(ports.begin(), ports.end(), [](const PortEntry& a, const PortEntry& b) { return a.pid < b.pid; });
  return ports;
}

// The socket of process `pid`, when it listens.
std::string PortOf(pid_t pid) {
  const std::vector<PortEntry> ports = AnsweringPorts(pid);
  return ports.empty() ? "" : ports.front().path;
}

}  // namespace

bool PeerAllowed(uid_t peerUid, pid_t peerPid) { return peerUid == getuid() && peerPid > 0; }

std::string AEPortFolder() {
  std::string base = AbsoluteEnv("XDG_RUNTIME_DIR");
  if (base.empty() || !PrivateFolder(base)) base = CacheFolder();
  if (base.empty()) return "";
  const std::string folder = base + "/vyxboard-ae";
  return MakePrivateFolder(folder) ? folder : "";
}

OSErr AEListen(OSType signature) {
  // The old port goes before the new one is tried, so any failure below leaves the process not
  // listening.
  AEStopListening();
  const std::string folder = AEPortFolder();
  if (folder.empty()) return procNotFound;
  Ports& p = P();
  const std::string path = folder + "/" + PortName(getpid(), signature);
  sockaddr_un address;
  if (!SocketAddress(path, &address)) return procNotFound;
  unlink(path.c_str());  // left by an earlier process of the same id
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return procNotFound;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return procNotFound;
  }
  // The static registers the exit handler just once however often AEListen runs. P() has been
  // called by then, so its object is destroyed after the handler has used it.
  static const bool once = std::atexit(AEStopListening) == 0;
  (void)once;
  p.listener = fd;
  p.path = path;
  p.signature = signature;
  UpdateOutsideWatch();
  return noErr;
}

void AEStopListening() {
  Ports& p = P();
  if (p.listener < 0) return;
  close(p.listener);
  unlink(p.path.c_str());
  p.listener = -1;
  p.path.clear();
  p.signature = kNoSignature;
  UpdateOutsideWatch();
}

OSType AEListeningSignature() { return P().signature; }

std::vector<PortEntry> LivePorts() { return AnsweringPorts(0); }

void UpdateOutsideWatch() {
  const Ports& p = P();
  // Connections already open keep the polling on after AEStopListening, so that messages under way
  // can still arrive.
  const bool watch = p.listener >= 0 || !p.incoming.empty() || !p.awaited.empty() || TerminationWatched();
  gEventSources.outside = watch ? PollOutside : nullptr;
}

OSErr ProcessAddress(pid_t pid, AEAddressDesc* address) {
  const ProcessSerialNumber psn{kProcessIDHigh, uint32_t(pid)};
  return AECreateDesc(typeProcessSerialNumber, &psn, sizeof psn, address);
}

OSErr SendToProcess(pid_t pid, const AppleEvent* event, AESendMode sendMode, int32_t timeOutInTicks,
                    AEIdleProcPtr idleProc, AEFilterProcPtr filterProc, AppleEvent* reply) {
  const uint32_t start = TickCount();
  // Both waits below count from the same start, so time spent waiting for a launch uses up the
  // caller's timeout.
  auto late = [&](int32_t limit) { return limit != kNoTimeOut && int32_t(TickCount() - start) >= limit; };
  // A program that was just launched may not listen yet.
  std::string path;
  while ((path = PortOf(pid)).empty()) {
    // Signal 0 sends nothing and only tests that the process exists. Converted to unsigned, a
    // negative timeout such as kNoTimeOut becomes huge, so the minimum is 600 ticks; a timeout of
    // 120 stays 120.
    if (kill(pid, 0) != 0 || late(std::min<uint32_t>(uint32_t(timeOutInTicks), kMaxStartTicks)))
      return procNotFound;
    poll(nullptr, 0, kTickMs);
    GetHost()->Spin();
  }
  Connection c{Connect(path, pid), pid, {}};
  if (c.fd < 0) return procNotFound;
  SetSendTimeout(c.fd, kSendSeconds);
  const uint32_t flags = sendMode == kAEWaitReply || sendMode == kAEQueueReply ? uint32_t(kWireWantsReply) : 0;
  if (!WriteAll(c.fd, WireMessage(kWireEvent, flags, event))) {
    close(c.fd);
    return connectionInvalid;
  }
  if (sendMode == kAENoReply) {
    close(c.fd);
    return noErr;
  }
  if (sendMode == kAEQueueReply) {
    fcntl(c.fd, F_SETFL, fcntl(c.fd, F_GETFL) | O_NONBLOCK);
    P().awaited.push_back(std::move(c));
    UpdateOutsideWatch();
    return noErr;
  }
  OSErr err = noErr;
  for (;;) {
    // Each pass waits one tick at most, so the idle proc and the host get their turns while the
    // reply is on its way.
    pollfd f{c.fd, POLLIN, 0};
    const Got got = poll(&f, 1, kTickMs) > 0 ? ReadMessage(&c) : Got::more;
    if (got == Got::whole) {
      WireHead head;
      err = ReadEventMessage(c, kWireReply, &head, reply) ? OSErr(connectionInvalid) : OSErr(noErr);
      break;
    }
    if (got == Got::refused) err = connectionInvalid;
    else if (late(timeOutInTicks)) err = errAETimeout;
    else if (IdleWhileWaiting(idleProc, filterProc)) err = errAEWaitCanceled;
    if (err) break;
    GetHost()->Spin();
  }
  close(c.fd);
  if (err) return err;
  // Stays 0 when the reply has no error number. Only errAEEventNotHandled becomes the result of
  // the send; other handler errors are left in the reply for the caller to read.
  int16_t handlerErr = 0;
  AEGetParamPtr(reply, keyErrorNumber, typeSInt16, nullptr, &handlerErr, sizeof handlerErr, nullptr);
  return handlerErr == errAEEventNotHandled ? OSErr(errAEEventNotHandled) : OSErr(noErr);
}

void AnswerSender(int fd, const AppleEvent* reply) {
  // The result of the write is not used: a sender that has gone can no longer be told, and the
  // descriptor is closed either way.
  SetSendTimeout(fd, kSendSeconds);
  WriteAll(fd, WireMessage(kWireReply, 0, reply));
  close(fd);
}
