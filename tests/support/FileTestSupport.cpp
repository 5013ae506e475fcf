/*
 * Connects ordinary paths and C strings with the FSSpecs, length-prefixed strings and handles that
 * the toolbox uses. TempFolder resolves its folder once, and Spec then only fills a name into a
 * copy of that reference.
 */
#include "FileTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/files/Resources.h"

TempFolder::TempFolder() {
  char real[PATH_MAX];
  path = realpath(TestTempDir().c_str(), real);
  FSSpec spec;
  EXPECT_EQ(FSPathMakeFSSpec(path.c_str(), &spec), noErr);
  // The FSSpec gives the folder as an item of its parent; the catalog call replaces ioDirID with
  // the folder's own ID, which items inside it need.
  CInfoPBRec pb{};
  pb.ioNamePtr = spec.name;
  pb.ioVRefNum = spec.vRefNum;
  pb.ioDirID = spec.parID;
  EXPECT_EQ(PBGetCatInfoSync(&pb), noErr);
  ref = FSSpec{spec.vRefNum, pb.ioDirID, {}};
}

FSSpec TempFolder::Spec(const char* macName) const {
  FSSpec spec = ref;
  std::memcpy(spec.name, PStr(macName), std::strlen(macName) + 1);
  return spec;
}

const unsigned char* PStr(const char* text) {
  static unsigned char buffers[8][256];
  static int next = 0;
  // Eight buffers take turns, so a result survives the next seven calls and is overwritten by the
  // eighth.
  unsigned char* b = buffers[next++ % 8];
  size_t n = std::min<size_t>(std::strlen(text), 255);
  b[0] = uint8_t(n);
  std::memcpy(b + 1, text, n);
  return b;
}

std::string PText(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string HandleBytes(Handle h) { return std::string(*h, size_t(GetHandleSize(h))); }

// A file that cannot be opened reads as an empty string.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool PathExists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link still counts as existing.
  return lstat(path.c_str(), &st) == 0;
}

int16_t CreateAndOpenResFile(const FSSpec& spec) {
  FSpCreateResFile(&spec, 0, 0, 0);
  EXPECT_EQ(ResError(), noErr);
  int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  EXPECT_GT(ref, 0) << ResError();
  return ref;
}
