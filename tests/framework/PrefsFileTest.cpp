// The preferences file: its name and folder, the record read, defaulted,
// written and read back, and write failures reported and survived.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "FileTestSupport.h"
#include "ResFileFixture.h"
#include "TestSupport.h"
#include "foundation/AppFolders.h"
#include "foundation/Strings.h"
#include "framework/CPrefsFile.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Endian.h"

namespace {

constexpr int16_t kNameList = 1024;
constexpr int32_t kMissingMessage = 102502, kOtherMessage = 102506;
const std::string kDefaultRecord = "default preferences record";

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> StrList(const std::vector<std::string>& items) {
  std::vector<uint8_t> out;
  AppendBE16(out, uint16_t(items.size()));
  for (const std::string& s : items) {
    out.push_back(uint8_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  return out;
}

// The application's resource file (its default record) in the scratch
// folder, named "Vyxtest", and the Preferences folder in "config" there.
class PrefsFileTest : public testing::Test {
 protected:
  ResFiles files;
  TempFolder dir;
  std::optional<std::string> savedConfig;  // none when the variable was not set
  CPrefsFile* prefs = nullptr;

  void SetUp() override {
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) savedConfig = config;
    setenv("XDG_CONFIG_HOME", dir.Path("config").c_str(), 1);
    gAppRefNum = files.Open("App.rsrc", {{FourCC("PREF"), 128, Bytes(kDefaultRecord)}});
    gAppSpec = dir.Spec("App.rsrc");
    CopyCToPString("Vyxtest", gAppName);
  }
  void TearDown() override {
    Forget();
    if (savedConfig)
      setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    gAppRefNum = 0;
    gAppSpec = FSSpec{};
    gAppName[0] = 0;
  }
  void Make(int16_t listID = kNameList, Boolean useAppFolder = true) {
    Forget();
    prefs = new CPrefsFile;
    prefs->IPrefsFile(listID, FourCC("pref"), useAppFolder);
    gPrefsFile = prefs;
  }
  void Forget() {
    if (prefs) prefs->Dispose();
    prefs = nullptr;
    gPrefsFile = nullptr;
  }
  std::string PrefsPath() const { return dir.Path("config/Vyxtest Prefs.rsrc"); }
  std::string Name() const { return PText(prefs->fileName); }
  // Writes the record as the application would at quit.
  void Save(const std::string& record) {
    Handle h = prefs->ReadPrefs();
    SetHandleSize(h, Size(record.size()));
    std::memcpy(*h, record.data(), record.size());
    prefs->dirty = true;
    prefs->WritePrefs();
  }
  std::string ReadBack() {
    Make();
    return HandleBytes(prefs->ReadPrefs());
  }
};

TEST_F(PrefsFileTest, NameFollowsTheStringListAndTheDefaults) {
  struct Case {
    const char* what;
    std::string appName;
    std::vector<std::string> list;  // empty: no list
    std::string name;
  };
  const std::string name24(24, 'N'), name40(40, 'L'), name26(26, 'M'), name28(28, 'K');
  const Case cases[] = {
      {"no list", "Vyxtest", {}, "Vyxtest Prefs"},
      {"24 characters", name24, {}, name24 + " Prefs"},
      {"40 characters", name40, {}, name40.substr(0, 29) + "\xC9"},
      {"26 characters fit no suffix", name26, {}, name26 + "\xC9"},
      {"own first part and suffix", "Vyxtest", {"Chess", "", " Settings"}, "Chess Settings"},
      {"a later suffix that fits", "Vyxtest", {name28, "", " Prefs", "", "-p"}, name28 + "-p"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Bytes past the name's length must not show up in the file name.
    std::memset(gAppName, 'Z', sizeof gAppName);
    CopyCToPString(c.appName.c_str(), gAppName);
    if (!c.list.empty()) files.Open(("Names" + std::to_string(++n) + ".rsrc").c_str(), {{FourCC("STR#"), 1024, StrList(c.list)}});
    Make(kNameList);
    EXPECT_EQ(Name(), c.name + ".rsrc");
    EXPECT_LE(c.name.size(), 30u);
  }
}

// The file lives in the user's Preferences folder, the XDG config folder,
// unless one of its name lies beside the application.
TEST_F(PrefsFileTest, FolderIsTheConfigFolderOrTheApplications) {
  Make();
  Save(kDefaultRecord + "!");
  EXPECT_TRUE(PathExists(PrefsPath()));
  Forget();
  WriteFileBytes(dir.Path("Vyxtest Prefs.rsrc"), ReadFileBytes(PrefsPath()));
  Make(kNameList, true);
  EXPECT_EQ(prefs->dirID, gAppSpec.parID);
  EXPECT_TRUE(prefs->IsOpen());
  Make(kNameList, false);
  EXPECT_NE(prefs->dirID, gAppSpec.parID);
  EXPECT_EQ(HandleBytes(prefs->ReadPrefs()), kDefaultRecord + "!");
}

TEST_F(PrefsFileTest, RecordIsWrittenAndReadBack) {
  Make();
  EXPECT_FALSE(prefs->IsOpen());
  EXPECT_EQ(prefs->ReadResource(FourCC("PREF"), 128), nullptr);
  EXPECT_EQ(HandleBytes(prefs->ReadPrefs()), kDefaultRecord);
  const std::string changed = "changed preferences record, longer";
  Save(changed);
  WritePrefsString(PStr("White player"), 1000);
  Forget();
  EXPECT_EQ(ReadBack(), changed);
  Str255 text;
  ReadPrefsString(text, 1000);
  EXPECT_EQ(PText(text), "White player");
  ReadPrefsString(text, 1001);
  EXPECT_EQ(PText(text), "");
  EXPECT_TRUE(ScriptedAlerts::log.empty());
}

// What needs no write writes nothing: a failing disk would show it.
TEST_F(PrefsFileTest, NothingIsWrittenWithoutAChange) {
  Make();
  Save(kDefaultRecord);
  WritePrefsString(PStr("same"), 1000);
  TBFailWrites(0, 1000);
  prefs->dirty = false;
  prefs->WritePrefs();
  WritePrefsString(PStr("same"), 1000);
  TBFailWrites(-1, 0);
  EXPECT_TRUE(ScriptedAlerts::log.empty());
}

// A missing, empty, damaged or cut file, or a record shorter than the
// application's own, gives the default record.
TEST_F(PrefsFileTest, DamagedFilesGiveTheDefaults) {
  Make();
  Save(kDefaultRecord + " with more");
  const std::string whole = ReadFileBytes(PrefsPath());
  Forget();
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not a resource file", std::string(300, '\x7F')},
      {"cut in half", whole.substr(0, whole.size() / 2)},
      {"cut before the map's end", whole.substr(0, whole.size() - 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(PrefsPath(), c.bytes);
    Make();
    EXPECT_EQ(HandleBytes(prefs->ReadPrefs()), kDefaultRecord);
    Forget();
  }
  std::remove(PrefsPath().c_str());
  Make();
  Save("short");
  EXPECT_EQ(ReadBack(), kDefaultRecord);
}

// A stored string whose length byte claims more than it holds reads as
// empty.
TEST_F(PrefsFileTest, DamagedStringReadsEmpty) {
  Make();
  Handle h = NewHandle(3);
  std::memcpy(*h, "\x40" "ab", 3);
  prefs->WriteResource(h, FourCC("STR "), 1002);
  DisposeHandle(h);
  Forget();
  Make();
  Str255 text;
  ReadPrefsString(text, 1002);
  EXPECT_EQ(PText(text), "");
}

TEST_F(PrefsFileTest, FailedWritesShowAMessageEachAndGoOn) {
  Make();
  Save("first saved record, long enough");
  TBFailWrites(0, 1000);
  Save("second record, never stored");
  Save("third record, never stored either");
  TBFailWrites(-1, 0);
  ASSERT_EQ(ScriptedAlerts::log.size(), 2u);
  for (const AlertRecord& a : ScriptedAlerts::log) {
    EXPECT_EQ(a.alertID, 180);
    EXPECT_EQ(a.message, kOtherMessage);
  }
  EXPECT_TRUE(prefs->IsOpen());
  EXPECT_EQ(HandleBytes(prefs->ReadPrefs()), "first saved record, long enough");
  Save("fourth record, stored at last");
  Forget();
  EXPECT_EQ(ReadBack(), "fourth record, stored at last");
}

TEST_F(PrefsFileTest, MissingDefaultRecordStopsSilently) {
  gAppRefNum = files.Open("Bare.rsrc", {});
  Make();
  EXPECT_EQ(CaughtCode([&] { prefs->ReadPrefs(); }), 1);
  ASSERT_EQ(ScriptedAlerts::log.size(), 1u);
  EXPECT_EQ(ScriptedAlerts::log[0].alertID, 180);
  EXPECT_EQ(ScriptedAlerts::log[0].message, kMissingMessage);
  EXPECT_EQ(prefs->prefsHandle, nullptr);
}

}  // namespace
