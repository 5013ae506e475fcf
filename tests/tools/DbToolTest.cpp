#include <gtest/gtest.h>

#include <string>

#include "FileTestSupport.h"
#include "TestSupport.h"
#include "toolbox/processes/Process.h"
#include "tools/pgn/PgnExtract.h"

namespace {

// Runs dbtool with `args`; its exit status, its output in *output.
int RunDbTool(const std::vector<std::string>& args, const std::string& log, std::string* output) {
  int status = RunProgram(VYX_DBTOOL, args, {.outputPath = log, .errorsToOutput = true});
  *output = ReadFileBytes(log);
  return status;
}

// The number of games pgn-extract reads in the file, -1 when it cannot run.
int PgnExtractGames(const std::string& path, const std::string& folder) {
  const std::string out = folder + "/extracted.pgn";
  if (RunPgnExtract({"--quiet", "-o", out, path}, folder + "/extract.log") != 0) return -1;
  const std::string text = ReadFileBytes(out);
  int games = 0;
  for (size_t at = text.find("[Event "); at != std::string::npos; at = text.find("\n[Event ", at + 1)) ++games;
  return games;
}

TEST(DbTool, CountsAndExportsTheGamesOfAPgnFile) {
  if (PgnExtractPath().empty()) GTEST_SKIP() << "pgn-extract is not installed";
  TempFolder dir;
  const std::string db = dir.Path("games.pgn"), out = dir.Path("out.pgn"), log = dir.Path("dbtool.log");
  WriteFileBytes(db, ReadFileBytes(FixturePath("engine-games.pgn")));
  const int games = PgnExtractGames(db, dir.path);
  ASSERT_EQ(games, 1023);
  std::string output;
  // The parse errors are the chess core's Chess960 castlings.
  const std::string info = "games 1023\ndeleted 0\nparse errors 45\n";
  ASSERT_EQ(RunDbTool({"info", db}, log, &output), 0) << output;
  EXPECT_EQ(output, info);
  ASSERT_EQ(RunDbTool({"info", db}, log, &output), 0) << output;  // from the saved index
  EXPECT_EQ(output, info);

  ASSERT_EQ(RunDbTool({"export", db, out}, log, &output), 0) << output;
  EXPECT_EQ(PgnExtractGames(out, dir.path), games);
  ASSERT_EQ(RunDbTool({"info", out}, log, &output), 0) << output;
  EXPECT_TRUE(output.starts_with("games 1023\ndeleted 0\n")) << output;
}

TEST(DbTool, RefusesWhatItCannotRead) {
  TempFolder dir;
  const std::string log = dir.Path("dbtool.log");
  WriteFileBytes(dir.Path("notes.txt"), "no games\n");
  std::string output;
  EXPECT_EQ(RunDbTool({"info"}, log, &output), 2);
  EXPECT_EQ(RunDbTool({"count", dir.Path("games.pgn")}, log, &output), 2);
  EXPECT_EQ(RunDbTool({"info", dir.Path("missing.pgn")}, log, &output), 1);
  EXPECT_EQ(RunDbTool({"info", dir.Path("notes.txt")}, log, &output), 1);
  EXPECT_EQ(RunDbTool({"export", dir.Path("notes.txt"), dir.Path("out.pgn")}, log, &output), 1);
  EXPECT_FALSE(PathExists(dir.Path("missing.pgn")));
}

}  // namespace
