/*
 * Exchanges Apple events with other processes through sockets in a port folder. Peer starts a
 * second program and waits until it listens; the tests then send to it by process ID, walk the
 * list of processes, launch it and end it. AEPortsDamage goes below that and writes raw bytes to
 * this process's own socket, pumping events until the connection is closed. The last tests check
 * who may connect and where the port folder may be. Much of this depends on timing, so waits are
 * loops with a deadline instead of fixed pauses.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AETestSupport.h"
#include "FileTestSupport.h"
#include "toolbox/appleevents/AEWire.h"
#include "toolbox/memory/Endian.h"
#include "toolbox/processes/Process.h"
#include "toolbox/processes/Processes.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// Tries the condition at once and then about every 10 ms, and gives up after `seconds`. The steady
// clock is used because a change of the system time cannot move it.
bool Eventually(const std::function<bool()>& done, int seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

bool Listens(pid_t pid) {
  for (const PortEntry& port : LivePorts())
    if (port.pid == pid) return true;
  return false;
}

// For other processes the low half of the serial number is simply the process ID, so tests can
// turn one into the other.
ProcessSerialNumber PsnOf(pid_t pid) { return ProcessSerialNumber{kProcessIDHigh, uint32_t(pid)}; }

// The test program, started as a second copy that listens under 'VXPR'.
struct Peer {
  ChildProcess child;
  pid_t pid = -1;
  // Returns only once the peer's port answers; otherwise the first send would race with the
  // program's start. EXPECT is used because ASSERT cannot return from a constructor.
  Peer() {
    EXPECT_TRUE(child.Start(VYX_AE_PEER, {}));
    pid = child.Pid();
    EXPECT_TRUE(Eventually([&] { return Listens(pid); }));
  }
  ~Peer() {
    // Tests may have ended the peer already. Its ID could by then belong to another process, so
    // the signal is sent only while the child runs.
    if (child.Running()) kill(pid, SIGTERM);
  }
};

class AEPorts : public AETest {
 protected:
  // Gives the tests a port folder of their own, so copies of the program that happen to run do not
  // show up in them.
  PortFolder ports;

  // An event for the process with a text and a number.
  static void MakeEvent(pid_t pid, AEEventID eventID, const char* text, AppleEvent* event) {
    Desc target;
    const ProcessSerialNumber psn = PsnOf(pid);
    ASSERT_EQ(AECreateDesc(typeProcessSerialNumber, &psn, sizeof psn, &target), noErr);
    ASSERT_EQ(AECreateAppleEvent('test', eventID, &target, kAutoGenerateReturnID, kAnyTransactionID, event),
              noErr);
    ASSERT_EQ(AEPutParamPtr(event, keyDirectObject, typeChar, text, Size(strlen(text))), noErr);
    // The peer's echo answers with 42, one more, which shows that the number was read and not just
    // sent back.
    const int32_t number = 41;
    ASSERT_EQ(AEPutParamPtr(event, 'numb', typeSInt32, &number, sizeof number), noErr);
  }

  // The timeout is in ticks, sixty to a second, so the default of 600 allows about ten seconds.
  static OSErr Send(const AppleEvent* event, AppleEvent* reply, AESendMode mode = kAEWaitReply,
                    int32_t timeout = 600, AEIdleProcPtr idle = nullptr, AEFilterProcPtr filter = nullptr) {
    return AESend(event, reply, mode, kAENormalPriority, timeout, idle, filter);
  }

  // The first event the peer handled, as "class/id".
  static std::string FirstEventOf(pid_t pid) {
    Desc event, reply;
    MakeEvent(pid, 'last', "", &event);
    EXPECT_EQ(Send(&event, &reply), noErr);
    return TextParam(&reply, keyDirectObject);
  }
};

TEST_F(AEPorts, AnotherCopyAnswersWithItsReply) {
  Peer peer;
  Desc echo, reply;
  MakeEvent(peer.pid, 'echo', "hello", &echo);
  ASSERT_EQ(Send(&echo, &reply), noErr);
  EXPECT_EQ(TextParam(&reply, keyDirectObject), "echo: hello");
  int32_t number = 0;
  EXPECT_EQ(AEGetParamPtr(&reply, 'numb', typeSInt32, nullptr, &number, sizeof number, nullptr), noErr);
  EXPECT_EQ(number, 42);
  EXPECT_EQ(ErrorParam(&reply), 0);

  // The sender is who the socket says, whatever the event claims.
  const ProcessSerialNumber forged{1, 1};
  Desc forgedEcho, forgedReply;
  MakeEvent(peer.pid, 'echo', "", &forgedEcho);
  // Overwrites the sender's address with a false one. The peer returns the address it saw, and
  // that has to be this process's ID.
  ASSERT_EQ(AEPutAttributePtr(&forgedEcho, keyOriginalAddressAttr, typeProcessSerialNumber, &forged, 8), noErr);
  ASSERT_EQ(Send(&forgedEcho, &forgedReply), noErr);
  ProcessSerialNumber sender{};
  EXPECT_EQ(AEGetParamPtr(&forgedReply, keyOriginalAddressAttr, typeProcessSerialNumber, nullptr, &sender, 8,
                          nullptr),
            noErr);
  EXPECT_EQ(sender.lowLongOfPSN, uint32_t(getpid()));

  Desc fail, failReply, unknown, unknownReply, quiet;
  MakeEvent(peer.pid, 'fail', "", &fail);
  // As with a local send, delivery succeeds and the handler's error is found in the reply. An
  // event without a handler fails the send.
  EXPECT_EQ(Send(&fail, &failReply), noErr);
  EXPECT_EQ(ErrorParam(&failReply), fnfErr);
  MakeEvent(peer.pid, 'zzzz', "", &unknown);
  EXPECT_EQ(Send(&unknown, &unknownReply), errAEEventNotHandled);
  EXPECT_EQ(Send(&echo, &quiet, kAENoReply), noErr);
  EXPECT_EQ(quiet.descriptorType, typeNull);
}

AEReturnID gAnswerID = 0;
std::string gAnswerText;
OSErr TakeAnswer(const AppleEvent* event, AppleEvent*, int32_t) {
  gAnswerID = AttributeOf<AEReturnID>(event, keyReturnIDAttr, typeSInt32);
  gAnswerText = TextParam(event, keyDirectObject);
  return noErr;
}

TEST_F(AEPorts, QueuedReplyArrivesLaterAsAnEvent) {
  Peer peer;
  Install(kCoreEventClass, kAEAnswer, TakeAnswer);
  gAnswerID = 0;
  Desc echo, reply;
  MakeEvent(peer.pid, 'echo', "later", &echo);
  // Returns without waiting, so the reply stays null and the answer has to be collected from the
  // queue.
  ASSERT_EQ(Send(&echo, &reply, kAEQueueReply), noErr);
  EXPECT_EQ(reply.descriptorType, typeNull);
  // Events have to be pumped for the answer to come in. gAnswerID was set to 0 above, and a value
  // other than 0 means that TakeAnswer has run.
  EXPECT_TRUE(Eventually([] {
    EventRecord e;
    if (WaitNextEvent(highLevelEventMask, &e, 1, nullptr)) AEProcessAppleEvent(&e);
    return gAnswerID != 0;
  }));
  EXPECT_EQ(gAnswerID, AttributeOf<AEReturnID>(&echo, keyReturnIDAttr, typeSInt32));
  EXPECT_EQ(gAnswerText, "echo: later");
}

int gIdleCalls = 0;
Boolean CountIdle(EventRecord* e, int32_t*, RgnHandle*) {
  // Only null events count as idle calls; the procedure is given other events too. Returning false
  // means to go on waiting.
  gIdleCalls += e->what == nullEvent;
  return false;
}
// Returning true ends the wait, which the sender sees as errAEWaitCanceled.
Boolean Cancel(EventRecord*, int32_t*, RgnHandle*) { return true; }

int gLocalHandled = 0;
OSErr CountLocal(const AppleEvent*, AppleEvent*, int32_t) {
  ++gLocalHandled;
  return noErr;
}
Boolean Accept(EventRecord*, int32_t, int32_t, const AEAddressDesc*) { return true; }
Boolean Refuse(EventRecord*, int32_t, int32_t, const AEAddressDesc*) { return false; }

// Also: events that come meanwhile are handled when the filter takes them.
TEST_F(AEPorts, WaitEndsByTimeOutOrIdleProc) {
  Peer peer;
  Install('locl', typeWildCard, CountLocal);
  gLocalHandled = 0;
  Desc local, slow, reply, again, canceled, echo, echoReply, self, none;
  const ProcessSerialNumber current{0, kCurrentProcess};
  ASSERT_EQ(AECreateDesc(typeProcessSerialNumber, &current, sizeof current, &self), noErr);
  ASSERT_EQ(AECreateAppleEvent('locl', 'evnt', &self, kAutoGenerateReturnID, 0, &local), noErr);
  // Leaves an event for ourselves in the queue before the waits begin, so there is something for
  // the filter to refuse or accept.
  ASSERT_EQ(Send(&local, &none, kAENoReply), noErr);
  MakeEvent(peer.pid, 'slow', "", &slow);
  gIdleCalls = 0;
  const uint32_t start = TickCount();
  // Twenty ticks are a third of a second, less than the peer takes for 'slow'. The filter refuses
  // the local event, so it stays in the queue and is not lost.
  EXPECT_EQ(Send(&slow, &reply, kAEWaitReply, 20, CountIdle, Refuse), errAETimeout);
  EXPECT_GE(TickCount() - start, 20u);
  EXPECT_GT(gIdleCalls, 0);
  EXPECT_EQ(gLocalHandled, 0);
  EXPECT_EQ(reply.descriptorType, typeNull);
  // The same wait with a filter that accepts: the event left over from before is now handled,
  // once, while the send still times out.
  EXPECT_EQ(Send(&slow, &again, kAEWaitReply, 20, CountIdle, Accept), errAETimeout);
  EXPECT_EQ(gLocalHandled, 1);
  EXPECT_EQ(Send(&slow, &canceled, kAEWaitReply, 600, Cancel), errAEWaitCanceled);
  // The peer goes on answering once it is done.
  MakeEvent(peer.pid, 'echo', "still there", &echo);
  // The earlier sends were given up here but not at the peer, so this one also shows that late
  // replies to them are not taken for its own.
  EXPECT_EQ(Send(&echo, &echoReply), noErr);
  EXPECT_EQ(TextParam(&echoReply, keyDirectObject), "echo: still there");
}

// A socket of our own in the port folder under a name that lies.
int ListenAt(const std::string& path) {
  // Only binds; the caller decides whether to listen, and has to close the descriptor. The address
  // starts zeroed and the copy stops one byte short, so the path keeps its terminating zero.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return fd;
}

TEST_F(AEPorts, ProcessWalkSkipsStaleAndFalseSockets) {
  Peer peer;
  // Makes this process appear in the walk too; a process without a port is not listed.
  ASSERT_EQ(AEListen('VXTS'), noErr);
  const std::string folder = AEPortFolder();
  const int stale = ListenAt(folder + "/1-00000000");  // bound, never listening: refused
  const int liar = ListenAt(folder + "/2-00000000");   // listening, but it is not process 2
  listen(liar, 1);
  WriteFileBytes(folder + "/notes", "not a socket");

  std::vector<uint32_t> seen;
  // The walk starts from kNoProcess, and each call replaces the number by the next one until an
  // error ends it. Neither false socket nor the plain file may appear.
  ProcessSerialNumber psn{0, kNoProcess};
  while (GetNextProcess(&psn) == noErr) seen.push_back(psn.lowLongOfPSN);
  EXPECT_EQ(seen, (std::vector<uint32_t>{uint32_t(getpid()), uint32_t(peer.pid)}));
  close(stale);
  close(liar);

  Str255 name;
  FSSpec file;
  ProcessInfoRec info{};
  // The caller supplies the storage for the name and the file, so both pointers are set before the
  // call.
  info.processName = name;
  info.processAppSpec = &file;
  const ProcessSerialNumber other = PsnOf(peer.pid);
  ASSERT_EQ(GetProcessInformation(&other, &info), noErr);
  EXPECT_EQ(PText(name), "ae-peer");
  EXPECT_EQ(PText(file.name), "ae-peer");
  EXPECT_EQ(info.processSignature, OSType('VXPR'));
  EXPECT_EQ(info.processType, OSType('APPL'));
  const ProcessSerialNumber current{0, kCurrentProcess}, self = PsnOf(getpid());
  Boolean same = false;
  // The special "current" number and the one with the real process ID are different values for one
  // process, so comparing the fields would not do.
  ASSERT_EQ(SameProcess(&current, &self, &same), noErr);
  EXPECT_TRUE(same);
  ASSERT_EQ(SameProcess(&current, &other, &same), noErr);
  EXPECT_FALSE(same);
  EXPECT_EQ(SetFrontProcess(&other), noErr);
  EXPECT_EQ(SetFrontProcess(&current), noErr);

  const ProcessSerialNumber liarPsn = PsnOf(2);
  // The socket named for process 2 does accept connections, but this process is at the other end.
  // The name alone does not count.
  EXPECT_EQ(GetProcessInformation(&liarPsn, &info), procNotFound);
  EXPECT_EQ(GetProcessInformation(&current, nullptr), paramErr);
}

TEST_F(AEPorts, EndedCopiesAreNotFound) {
  Peer quits, killed;
  kill(quits.pid, SIGTERM);  // turns into a quit event, handled as such
  // A handled quit event ends the program with 0, while a killed one gives -1. Both must then look
  // the same to a sender.
  EXPECT_EQ(quits.child.Wait(10000), 0);
  kill(killed.pid, SIGKILL);  // leaves its socket behind
  EXPECT_EQ(killed.child.Wait(10000), -1);
  for (pid_t pid : {quits.pid, killed.pid}) {
    EXPECT_FALSE(Listens(pid));
    Desc event, reply;
    MakeEvent(pid, 'echo', "", &event);
    EXPECT_EQ(Send(&event, &reply), procNotFound);
    const ProcessSerialNumber psn = PsnOf(pid);
    ProcessInfoRec info{};
    EXPECT_EQ(GetProcessInformation(&psn, &info), procNotFound);
  }
}

TEST_F(AEPorts, LaunchedProgramStartsWithItsLaunchEvent) {
  FSSpec app{};
  ASSERT_EQ(FSPathMakeFSSpec(VYX_AE_PEER, &app), noErr);
  Desc init;
  ASSERT_EQ(AECreateAppleEvent('test', 'init', nullptr, kAutoGenerateReturnID, 0, &init), noErr);
  Desc parameters;
  ASSERT_EQ(AECoerceDesc(&init, typeAppParameters, &parameters), noErr);
  // The coerced form is a fixed head followed by the event's flat data, so the sizes add up
  // exactly.
  EXPECT_EQ(size_t(AEGetDescDataSize(&parameters)), sizeof(AppParameters) + AEGetDescDataSize(&init));
  struct Case {
    AppParametersPtr parameters;
    const char* first;
  } cases[] = {{reinterpret_cast<AppParametersPtr>(*parameters.dataHandle), "test/init"}, {nullptr, "aevt/oapp"}};
  // The first row hands over an event to start with. The second gives none, and the program then
  // starts with the usual open-application event.
  for (const Case& c : cases) {
    LaunchParamBlockRec launch{};
    launch.launchControlFlags = launchContinue | launchNoFileFlags;
    launch.launchAppSpec = &app;
    launch.launchAppParameters = c.parameters;
    ASSERT_EQ(LaunchApplication(&launch), noErr);
    const pid_t pid = pid_t(launch.launchProcessSN.lowLongOfPSN);
    EXPECT_EQ(FirstEventOf(pid), c.first);  // waits for it to listen
    Desc quit, target, reply;
    ASSERT_EQ(AECreateDesc(typeProcessSerialNumber, &launch.launchProcessSN, 8, &target), noErr);
    ASSERT_EQ(AECreateAppleEvent(kCoreEventClass, kAEQuitApplication, &target, kAutoGenerateReturnID, 0, &quit),
              noErr);
    EXPECT_EQ(Send(&quit, &reply, kAENoReply), noErr);
    // Signal 0 only asks whether the process exists. An ended child that nobody has waited for
    // still does, so this becomes true only after it was reaped.
    EXPECT_TRUE(Eventually([&] { return kill(pid, 0) != 0; }));  // ended and reaped
  }
  LaunchParamBlockRec missing{};
  FSSpec none = app;
  // Writes a Pascal string, length first, into a copy of the spec: the folder stays real and only
  // the file is missing.
  none.name[0] = 3;
  std::memcpy(none.name + 1, "zzz", 3);
  missing.launchAppSpec = &none;
  EXPECT_NE(LaunchApplication(&missing), noErr);
}

// What a connection to our own socket gets for a message.
class AEPortsDamage : public AEPorts {
 protected:
  int Connect() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A port is named by the process ID and the signature in hex: 'VXTS' is 56 58 54 53. AEListen
    // with that signature has to come first, or there is nothing to connect to.
    const std::string path = AEPortFolder() + "/" + std::to_string(getpid()) + "-56585453";
    strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
  }
  // Events that came in until we hung up on the connection `fd`.
  static int ArrivedUntilHungUp(int fd) {
    int count = 0;
    pollfd hungUp{fd, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Poll returns 0 while the other end is silent and open. That end is this same process, so the
    // loop must keep asking for events or the socket would not be served at all.
    while (poll(&hungUp, 1, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
      EventRecord e;
      if (GetNextEvent(highLevelEventMask, &e)) {
        AEProcessAppleEvent(&e);
        ++count;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    char byte;
    // The descriptor becomes readable on a close as well as on data. A read of 0 or an error means
    // a close; a positive count would mean that something was sent back.
    if (poll(&hungUp, 1, 0) == 1) EXPECT_LE(read(fd, &byte, 1), 0);  // nothing said before hanging up
    else ADD_FAILURE() << "never hung up";
    return count;
  }
};

int gHandled = 0;
OSErr CountHandled(const AppleEvent*, AppleEvent*, int32_t) {
  ++gHandled;
  return noErr;
}

TEST_F(AEPortsDamage, MalformedMessagesAreRefusedWithoutHarm) {
  ASSERT_EQ(AEListen('VXTS'), noErr);
  Install('test', typeWildCard, CountHandled);
  gHandled = 0;
  Desc event, bare;
  ASSERT_EQ(AECreateAppleEvent('test', 'good', nullptr, 1, 0, &event), noErr);
  // Flag 0 asks for no reply, so even the good message ends in a silent close.
  const Bytes good = WireMessage(kWireEvent, 0, &event);
  auto changed = [&](size_t at, uint8_t value) {
    Bytes b = good;
    b[at] = value;
    return b;
  };
  Bytes huge = good;
  PutBE32(huge.data() + 12, 0xFFFFFFF0);
  // Eight zero bytes are two counts of zero: a well-formed event with no attributes, so without
  // class and ID. The length is given because the text would otherwise seem empty.
  ASSERT_EQ(AECreateDesc(typeAppleEvent, "\0\0\0\0\0\0\0\0", 8, &bare), noErr);
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"magic", changed(0, 'Z')},
      {"reply instead of event", changed(7, kWireReply)},
      {"length beyond the limit", huge},
      {"damaged event", changed(19, 0x7F)},
      {"cut short", Bytes(good.begin(), good.end() - 3)},
      {"event without class and ID", WireMessage(kWireEvent, 0, &bare)},
  };
  for (const Case& c : cases) {
    const int fd = Connect();
    ASSERT_EQ(write(fd, c.bytes.data(), c.bytes.size()), ssize_t(c.bytes.size())) << c.name;
    // Ends our side of the stream. For the message cut short this tells the reader that the rest
    // will not come, so it need not wait for its time limit.
    shutdown(fd, SHUT_WR);
    EXPECT_EQ(ArrivedUntilHungUp(fd), 0) << c.name;
    close(fd);
  }
  EXPECT_EQ(gHandled, 0);
  // After all the damage, a good message on a new connection must still get through. The writing
  // side stays open this time, so the message's own length has to mark its end.
  const int fd = Connect();
  ASSERT_EQ(write(fd, good.data(), good.size()), ssize_t(good.size()));
  EXPECT_EQ(ArrivedUntilHungUp(fd), 1);
  EXPECT_EQ(gHandled, 1);
  close(fd);
}

TEST_F(AEPortsDamage, ASenderThatStallsIsHungUpOn) {
  ASSERT_EQ(AEListen('VXTS'), noErr);
  const int fd = Connect();
  // Just the first four bytes of a head, and they are right, so the reader has no reason yet to
  // refuse.
  ASSERT_EQ(write(fd, "VXAE", 4), 4);
  EventRecord e;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(GetNextEvent(highLevelEventMask, &e));
  pollfd hungUp{fd, POLLIN, 0};
  EXPECT_EQ(poll(&hungUp, 1, 0), 0);  // still being read
  // Moves the host's clock ahead instead of letting the test wait for the time limit.
  host.AdvanceClock(601);
  EXPECT_EQ(ArrivedUntilHungUp(fd), 0);
  close(fd);
}

TEST(AEPeers, OnlyOurOwnUserIsAnswered) {
  // Both parts must hold: the same user, and a process ID that is known. An ID of 0 is refused
  // even for our own user.
  EXPECT_TRUE(PeerAllowed(getuid(), 1234));
  EXPECT_FALSE(PeerAllowed(getuid() + 1, 1234));
  EXPECT_FALSE(PeerAllowed(getuid(), 0));

  // A runtime folder that others may enter is not used.
  PortFolder ports;
  chmod(ports.Path().c_str(), 0755);
  const std::string folder = AEPortFolder();
  // Searching backwards from position 0 can only match at the start, so this says that the folder
  // does not lie below the one that was opened to others.
  EXPECT_EQ(folder.rfind(ports.Path(), 0), std::string::npos) << folder;
  chmod(ports.Path().c_str(), 0700);
  EXPECT_EQ(AEPortFolder(), ports.Path() + "/vyxboard-ae");
  struct stat st;
  ASSERT_EQ(stat(AEPortFolder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Without a runtime folder the ports live in the user's cache folder, never
// under a shared name in /tmp; a port folder that is a link, or that others
// may enter, is refused.
TEST(AEPeers, WithoutARuntimeFolderThePortsLiveInTheCacheFolder) {
  TempFolder dir;
  const std::string cache = dir.Path("cache");
  // Null removes the variable, so the lookup has to fall back to the cache folder. That one does
  // not exist yet and is made by the call.
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  ScopedEnv cacheHome("XDG_CACHE_HOME", cache.c_str());
  const std::string folder = cache + "/vyxboard-ae";
  EXPECT_EQ(AEPortFolder(), folder);
  struct stat st;
  // Unlike stat, lstat does not follow a link, so this sees what really has the name.
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());

  ASSERT_EQ(rmdir(folder.c_str()), 0);
  // The link leads to a folder of our own with the right mode, so being a link is the only reason
  // left to refuse it.
  ASSERT_EQ(mkdir(dir.Path("elsewhere").c_str(), 0700), 0);
  ASSERT_EQ(symlink(dir.Path("elsewhere").c_str(), folder.c_str()), 0);
  EXPECT_EQ(AEPortFolder(), "");
  // Without a port folder there is no place to listen, and the failure reaches the caller.
  EXPECT_EQ(AEListen('VXTS'), procNotFound);

  ASSERT_EQ(unlink(folder.c_str()), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // Set with chmod because the mode given to mkdir is narrowed by the process's umask. An existing
  // folder with a wider mode is refused, not repaired.
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(AEPortFolder(), "");
}

}  // namespace
