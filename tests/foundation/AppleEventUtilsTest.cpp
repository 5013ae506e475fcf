/*
 * Checks the helpers that look up processes, build and send Apple events, and hand an item to the
 * desktop's opener. The lookups find the test's own process, under the signature it has begun to
 * listen with. The send test steers and counts replies through two globals shared with its
 * handler, so the fixture resets both before each test. The opening test puts a script of its own
 * on the search path and reads back the arguments the script was given.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "AETestSupport.h"
#include "FileTestSupport.h"
#include "foundation/AppleEventUtils.h"
#include "foundation/FileUtils.h"

namespace {

OSErr gAnswer = noErr;
int gCalls = 0;
OSErr Answer(const AppleEvent*, AppleEvent*, int32_t) {
  ++gCalls;
  return gAnswer;
}

// Does nothing itself; passing a non-null idle function is what makes the send wait for its reply.
Boolean NeverCancel(EventRecord*, int32_t*, RgnHandle*) { return false; }

class AppleEventUtils : public AETest {
 protected:
  PortFolder ports;
  void SetUp() override {
    AETest::SetUp();
    gAnswer = noErr;
    gCalls = 0;
  }
};

TEST_F(AppleEventUtils, NullOutputsAreRefused) {
  EXPECT_EQ(MoreProcFindProcessBySignature('VXTS', 'APPL', nullptr), paramErr);
  EXPECT_EQ(MoreProcGetProcessInformation(nullptr, nullptr), paramErr);
}

TEST_F(AppleEventUtils, ProcessesAreFoundBySignatureAndType) {
  ASSERT_EQ(AEListen('VXTS'), noErr);
  ProcessInfoRec info{};
  ASSERT_EQ(MoreProcGetProcessInformation(nullptr, &info), noErr);
  EXPECT_EQ(info.processInfoLength, 60u);
  EXPECT_EQ(info.processName, nullptr);
  EXPECT_EQ(info.processAppSpec, nullptr);
  EXPECT_EQ(info.processNumber.lowLongOfPSN, uint32_t(getpid()));
  EXPECT_EQ(info.processSignature, OSType('VXTS'));

  // Starts from values no lookup here should give, so the check below sees that the call really
  // wrote the number.
  ProcessSerialNumber found{9, 9};
  ASSERT_EQ(MoreProcFindProcessBySignature('VXTS', 'APPL', &found), noErr);
  EXPECT_EQ(found.lowLongOfPSN, uint32_t(getpid()));
  // Signature and type must both match: the right signature with another type finds nothing.
  EXPECT_EQ(MoreProcFindProcessBySignature('VXTS', 'FNDR', &found), procNotFound);
  EXPECT_EQ(MoreProcFindProcessBySignature('MACS', 'FNDR', &found), procNotFound);

  Desc event;
  event.descriptorType = 'junk';  // left alone when no process is found
  EXPECT_EQ(MoreAECreateAppleEventSignatureTarget('FNDR', 'MACS', 'aevt', 'odoc', &event), procNotFound);
  EXPECT_EQ(event.descriptorType, DescType('junk'));
  event.descriptorType = typeNull;
  // Type comes before signature here, the other way round from MoreProcFindProcessBySignature.
  ASSERT_EQ(MoreAECreateAppleEventSignatureTarget('APPL', 'VXTS', 'test', 'evnt', &event), noErr);
  ProcessSerialNumber target{};
  ASSERT_EQ(AEGetAttributePtr(&event, keyAddressAttr, typeProcessSerialNumber, nullptr, &target, sizeof target,
                              nullptr),
            noErr);
  EXPECT_EQ(target.lowLongOfPSN, uint32_t(getpid()));
}

TEST_F(AppleEventUtils, DisposingLeavesTheNullDescriptor) {
  Desc desc;
  EXPECT_EQ(MoreAEDisposeDesc(&desc), noErr);
  EXPECT_EQ(desc.descriptorType, typeNull);
  EXPECT_EQ(desc.dataHandle, nullptr);
  ASSERT_EQ(AECreateDesc(typeChar, "x", 1, &desc), noErr);
  EXPECT_EQ(MoreAEDisposeDesc(&desc), noErr);
  EXPECT_EQ(desc.descriptorType, typeNull);
  EXPECT_EQ(desc.dataHandle, nullptr);
}

TEST_F(AppleEventUtils, SendingReportsTheReplysErrorOnlyWhenWaiting) {
  const ProcessSerialNumber self{0, kCurrentProcess};
  Desc event;
  ASSERT_EQ(MoreAECreateAppleEventProcessTarget(&self, 'test', 'send', &event), noErr);
  // Without an idle function the event is only sent: nobody handles it yet.
  EXPECT_EQ(MoreAESendEventNoReturnValue(nullptr, &event), noErr);
  EXPECT_EQ(gCalls, 0);
  // The one event sent above was still queued, and with no handler installed draining it leaves
  // gCalls at 0.
  EXPECT_EQ(Drain(), 1);

  Install('test', 'send', Answer);
  gAnswer = fnfErr;
  // The send itself succeeds; the fnfErr is the handler's result, carried back in the reply.
  EXPECT_EQ(MoreAESendEventNoReturnValue(NeverCancel, &event), fnfErr);
  gAnswer = noErr;
  EXPECT_EQ(MoreAESendEventNoReturnValue(NeverCancel, &event), noErr);
  EXPECT_EQ(gCalls, 2);
}

// A stand-in for the desktop's opener that writes down its arguments.
class FinderOpen : public AppleEventUtils {
 protected:
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  // Runs even when an ASSERT leaves the test early, so the changed search path does not reach
  // later tests.
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    AppleEventUtils::TearDown();
  }
};

TEST_F(FinderOpen, OpensTheItemWithTheDesktopsOpener) {
  TempFolder dir;
  mkdir(dir.Path("bin").c_str(), 0700);
  const std::string opener = dir.Path("bin/xdg-open");
  // The script writes each argument followed by a bar into its own name plus ".args". An item
  // passed whole gives one path and one bar; a name split at its blanks would give several.
  WriteFileBytes(opener, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args\"\n");
  chmod(opener.c_str(), 0700);
  WriteFileBytes(dir.Path("Game; rm x.pgn"), "x");
  mkdir(dir.Path("Games $(x)").c_str(), 0700);
  // The relative folder comes first, so the search has to go on past it to reach the script.
  setenv("PATH", ("relative:" + dir.Path("bin")).c_str(), 1);
  for (const char* item : {"Game; rm x.pgn", "Games $(x)"}) {  // a file and a folder
    unlink((opener + ".args").c_str());
    const FSSpec spec = dir.Spec(item);
    ASSERT_EQ(FinderOpenObject(&spec, true), noErr) << item;
    char real[PATH_MAX];
    ASSERT_TRUE(realpath(dir.Path(item).c_str(), real));
    const std::string want = std::string(real) + "|";
    // The opener runs as its own process, so its output may come after the call returns. The whole
    // text is compared because the shell creates the file before printf fills it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ReadFileBytes(opener + ".args") != want && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFileBytes(opener + ".args"), want) << item;
  }

  // No opener on the search path (a relative folder does not count).
  char cwd[PATH_MAX];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  // From inside this folder "." would lead to the script, so procNotFound shows that the relative
  // entry was skipped.
  ASSERT_EQ(chdir(dir.Path("bin").c_str()), 0);
  setenv("PATH", ".:/nonexistent", 1);
  const FSSpec spec = dir.Spec("Game; rm x.pgn");
  EXPECT_EQ(FinderOpenObject(&spec, false), procNotFound);
  ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace
