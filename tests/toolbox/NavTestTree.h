// The folder tree the file dialog tests browse: the test's scratch folder
// holding Games/ (with c.pgn), a.pgn, b.db and notes, which the dialogs
// list, and .hidden and an invisible file, which they do not. The next
// dialog starts there.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FileTestSupport.h"
#include "toolbox/navigation/Navigation.h"

struct NavTestTree {
  TempFolder dir;
  int32_t gamesID = 0;

  NavTestTree() {
    EXPECT_EQ(DirCreate(dir.ref.vRefNum, dir.ref.parID, PStr("Games"), &gamesID), noErr);
    Create(gamesID, "c.pgn", 'TEXT');
    Create(dir.ref.parID, "a.pgn", 'TEXT');
    Create(dir.ref.parID, "b.db", 'VYXD');
    Create(dir.ref.parID, "notes", 'ttro');
    Create(dir.ref.parID, ".hidden", 'TEXT');
    Create(dir.ref.parID, "secret", 'TEXT');
    FInfo info;
    EXPECT_EQ(HGetFInfo(dir.ref.vRefNum, dir.ref.parID, PStr("secret"), &info), noErr);
    info.fdFlags |= kIsInvisible;
    EXPECT_EQ(HSetFInfo(dir.ref.vRefNum, dir.ref.parID, PStr("secret"), &info), noErr);
    NavSetStartFolder(dir.ref.vRefNum, dir.ref.parID);
  }

  void Create(int32_t folder, const char* name, OSType type) const {
    EXPECT_EQ(HCreate(dir.ref.vRefNum, folder, PStr(name), 'VYXB', type), noErr) << name;
  }
};

inline void SetPascal(Str255 to, const char* text) {
  to[0] = uint8_t(std::strlen(text));
  std::memcpy(to + 1, text, to[0]);
}
