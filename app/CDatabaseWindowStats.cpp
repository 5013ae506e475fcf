// The database window's footer and game view as results: the count and
// score lines with the performance rating, the move statistics of a
// position search, and the progress of long operations.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/CDatabaseResults.h"
#include "app/CDatabaseWindow.h"
#include "app/DBWindowTables.h"
#include "app/DatabaseStats.h"
#include "app/Prefs.h"
#include "chess/GameInfo.h"
#include "chess/StrMatch.h"
#include "database/CDatabase.h"
#include "database/MoveStats.h"
#include "foundation/Strings.h"
#include "framework/CEditText.h"
#include "framework/CProgressBar.h"
#include "framework/CWASTEText.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/MacMemory.h"
#include "toolbox/text/Fonts.h"

// Chooses what the time field shows: microseconds per game when true, thousands of games per
// second when false.
Boolean gProcessingTime = false;

namespace {

// Below this many matches a searched player's games are read one by one for the score and average
// rating; larger lists use the totals the database already holds.
constexpr int32_t kPlayerStatsLimit = 400;
// Ticks are sixtieths of a second, so an operation finished in under about a fifth of a second
// shows no progress at all.
constexpr uint32_t kFirstReportTicks = 11;
constexpr uint32_t kTimingWindowTicks = 59;
constexpr int16_t kRunningKinds = 16;
constexpr int16_t kOtherDBNameLength = 22;
constexpr size_t kMoveStatsText = 2000;
// The closing zero is not a tab stop; it is left out of the count passed to SetTabs.
constexpr int16_t kStatsTabs[] = {15, 80, 240, 0};

// Items done and ticks used at the start of the current timing window.
int32_t gLastDone = 0;
int32_t gLastTimeUsed = 0;

void SetText(CEditText* field, const char* text) { field->SetTextPtr(text, int32_t(std::strlen(text))); }

std::string Message(int32_t n) {
  char text[256];
  StrX(text, n);
  return text;
}

bool Matches(const char* name, const char* pattern) { return StrMatch(name, pattern, int16_t(std::strlen(name))); }

}  // namespace

// The score line comes from the selected games when some but not all are selected, from all
// matches when a player was searched for and they are few, and otherwise from the database's
// totals. Only the first two read the games themselves.
void CDatabaseWindow::ShowStats() {
  CDatabase* db = Database();
  const int32_t n = gameList->numSelected, m = db->nMatches;
  lastSelCount = n;
  char line[256];
  if (db->dupMode && n > 0)
    std::snprintf(line, sizeof line, "%s: %ld", Message(kDuplicatesLabel).c_str(), long(n));
  else if (n > 1)
    std::snprintf(line, sizeof line, "%s: %ld", Message(kSelectedLabel).c_str(), long(n));
  else if (db->listMode == 1)
    std::snprintf(line, sizeof line, "%s: %ld", Message(kPlayersLabel).c_str(), long(db->nPlayers));
  else if (db->listMode == 2)
    std::snprintf(line, sizeof line, "%s: %ld", Message(kEventsLabel).c_str(), long(db->nPlayers));
  else
    std::snprintf(line, sizeof line, "%s: %ld", Message(kGamesLabel).c_str(), long(m));
  // During a rebuild this field belongs to the progress report and must not be overwritten.
  if (db->gameIndex->opKind != kOpRebuild) SetText(countText, line);

  const char* player = db->searchedPlayer;
  const bool subset = n > 1 && n < m;
  const bool playerSet = !subset && player[0] && m < kPlayerStatsLimit;
  ScoreCounts counts;
  int32_t averageElo = 0;
  if (subset || playerSet) {
    const int32_t wanted = subset ? n : m;
    // A player with no matches gives a count of 0; at least one element is asked for, so null can
    // only mean a lack of memory.
    auto* numbers = reinterpret_cast<int32_t*>(NewPtr(Size(std::max<int32_t>(wanted, 1)) * 4));
    if (!numbers) {
      SetText(statsText, "");
      return;
    }
    int32_t k = 0;
    // For a selection CurSelect gives the next selected row and a negative number after the last,
    // which ends the loop. The test on `k` keeps the writes inside the block even if the selection
    // and the count differ.
    for (int32_t row = subset ? gameList->CurSelect(0) : 0; row >= 0 && row < m && k < wanted;
         row = subset ? gameList->CurSelect(row + 1) : row + 1) {
      const int32_t g = db->MatchingGame(row);
      if (g >= 0 && !db->IsDeleted(g)) numbers[k++] = g;
    }
    // The index is then read in ascending game order instead of jumping about in list order; the
    // sums come out the same.
    std::sort(numbers, numbers + k);
    int64_t eloSum = 0;
    int32_t rated = 0;
    for (int32_t i = 0; i < k; ++i) {
      GameInfo h;
      db->GetIndexInfo(numbers[i], h, false);
      // With a searched player, wins and losses are counted from that player's side: a win for
      // Black is turned into a win when the player has Black. Without one, a win means a win for
      // White. If both names match, White is taken as the player.
      const bool whiteIsPlayer = player[0] && Matches(h.white, player);
      int result = h.result;
      if (player[0] && (result == kEvalWhiteWins || result == kEvalBlackWins) && !whiteIsPlayer &&
          Matches(h.black, player))
        result = result == kEvalWhiteWins ? kEvalBlackWins : kEvalWhiteWins;
      if (result == kEvalWhiteWins)
        ++counts.wins;
      else if (result == kEvalDraw)
        ++counts.draws;
      else if (result == kEvalBlackWins)
        ++counts.losses;
      else
        ++counts.others;
      const int16_t opponentElo = whiteIsPlayer ? h.blackElo : h.whiteElo;
      // Games without a rating for the opponent are left out of both the sum and the divisor, so
      // they do not pull the average down. Ratings of 2000, 0 and 2200 average 2100.
      if (playerSet && opponentElo > 0) {
        eloSum += opponentElo;
        ++rated;
      }
    }
    DisposePtr(reinterpret_cast<Ptr>(numbers));
    if (rated > 0) averageElo = int32_t(eloSum / rated);
  } else {
    counts = ScoreCounts{db->listResultCounts[0], db->listResultCounts[1], db->listResultCounts[2],
                         db->listResultCounts[3]};
  }
  FormatScoreLine(line, sizeof line, Message(kScoreLabel).c_str(), counts, averageElo);
  SetText(statsText, line);
  if (!gProcessingTime) SetText(timeText, "");
}

void CDatabaseWindow::ShowMoveStats() {
  CDatabase* db = Database();
  if (!db->moveStats) return;
  // These strings must outlive the call below, which is handed only pointers into them.
  const std::string after = Message(kStatsAfterHeading), before = Message(kStatsBeforeHeading);
  const std::string game = Message(kGameWord), games = Message(kGamesWord), score = Message(kScoreLabel);
  char text[kMoveStatsText];
  FormatMoveStats(text, sizeof text, *db->moveStats,
                  MoveStatsWords{after.c_str(), before.c_str(), game.c_str(), games.c_str(), score.c_str()});
  gameView->SetTextPtr(text, int32_t(std::strlen(text)));
  gameView->SetTabs(int16_t(std::size(kStatsTabs) - 1), kStatsTabs);
  gameView->SetFontNumberAll(GetPref(kPrefListFont));
  gameView->SetFontSizeAll(GetPref(kPrefListSize));
  gameView->SetFontStyleAll(normal);
}

// An operation calls this with `done` -1 to start, then with counts of finished items, and finally
// with -2 to end. opStartTicks ties the calls together: it is 0 outside an operation.
void CDatabaseWindow::ShowProgress(int16_t kind, int32_t done, int32_t total) {
  CDatabase* db = Database();
  const uint32_t now = TickCount();
  const auto t = int32_t(now - opStartTicks);
  char line[256];
  if (done == -1) {
    lastPercent = -1;
    // A tick count of 0 would read as no operation running, so it is stored as 1.
    opStartTicks = now ? now : 1;
    gLastDone = gLastTimeUsed = 0;
    db->gameIndex->opKind = kind;
    int32_t sleep = 0;
    // Run at once so that the toolbar takes on its state for the operation without waiting for the
    // next idle call.
    Dawdle(&sleep);
    return;
  }
  if (done == -2) {
    line[0] = 0;
    if (kind != 0 && kind != kOpSort) {
      const std::string tmpl = Message(total == 1 ? kDoneOneTemplate : kDoneManyTemplate);
      const std::string name = Message(kind >= 1 && kind <= kRunningKinds ? kDoneNames + kind : kDoneOther);
      FillTemplate(line, sizeof line, tmpl.c_str(), name.c_str(), total);
    }
    SetText(countText, line);
    db->otherDBName[0] = 0;
    SetText(statsText, "");
    // The statistics text was moved right to make room for the bar. Moving it back only when the
    // bar is visible keeps the two shifts in pairs.
    if (progressBar->IsVisible()) {
      progressBar->Hide();
      statsText->Offset(-(kProgressWidth + 8), 0, true);
    }
    if (gProcessingTime && total > 0 && t > 0) {
      // Ticks are turned into microseconds per game: 300 ticks for 10000 games are 5 seconds,
      // which gives 500.0.
      std::snprintf(line, sizeof line, "%.*f \xB5s/game", 1, double(t) * 1000000.0 / (double(total) * 60.0));
      SetText(timeText, line);
    }
    // Otherwise Dawdle would see a changed count and replace the closing message straight away.
    lastSelCount = gameList->numSelected;
    const int16_t beepAfter = GetPref(kPrefSoundAfterTicks);
    if (beepAfter > 0 && t > beepAfter) {
      SysBeep(1);
      SysBeep(1);
    }
    opStartTicks = 0;
    db->gameIndex->opKind = 0;
    return;
  }
  if (opStartTicks == 0 || uint32_t(t) < kFirstReportTicks) return;
  // The percentage never goes back within an operation.
  const int16_t p = std::max(ProgressPercent(done, total), lastPercent);
  // Nothing is drawn until the percentage rises, so frequent calls cost little.
  if (p == lastPercent) return;
  lastPercent = p;
  const std::string running = Message(kind >= 1 && kind <= kRunningKinds ? kRunningNames + kind : kRunningOther);
  std::snprintf(line, sizeof line, "%s: %d%%", running.c_str(), int(p));
  SetText(countText, line);
  // A bar that is not up yet is not brought up merely to show 100.
  if (!progressBar->IsVisible() && p != 100) {
    if (kind != 5 && kind != 6) SetText(statsText, "");
    statsText->Offset(kProgressWidth + 8, 0, true);
    progressBar->Show();
  }
  progressBar->SetValue(p);
  unsigned char* other = db->otherDBName;
  // The name is cut in its own field: a length of 30 becomes 22, of which the last byte is the Mac
  // Roman ellipsis. Later calls find 22 and leave it alone.
  if (other[0] > kOtherDBNameLength) {
    other[0] = kOtherDBNameLength;
    other[kOtherDBNameLength] = 0xC9;
  }
  const std::string otherName(reinterpret_cast<const char*>(other + 1), other[0]);
  if (kind == kOpSearch) {
    std::snprintf(line, sizeof line, "%s%s%s: %ld", otherName.c_str(), otherName.empty() ? "" : "   ",
                  Message(kGamesLabel).c_str(), long(db->nMatches));
    SetText(statsText, line);
  } else if (kind == 5 || kind == 6) {
    SetText(statsText, otherName.c_str());
  }
  if (done < 1 || t <= 0) return;
  if (gProcessingTime) {
    // The time per game covers only the current window of about a second, so it follows changes in
    // speed instead of averaging the whole run.
    const int32_t items = done - gLastDone, ticks = t - gLastTimeUsed;
    if (items > 0 && ticks > 0) {
      std::snprintf(line, sizeof line, "%.*f \xB5s/game", 1, double(ticks) * 1000000.0 / (double(items) * 60.0));
      SetText(timeText, line);
    }
    if (ticks > int32_t(kTimingWindowTicks)) {
      gLastDone = done;
      gLastTimeUsed = t;
    }
  } else {
    // Thousands of games per second: 250000 games in 600 ticks give 25, shown without a decimal;
    // 50000 give 5.0, since rates below 20 keep one.
    const double rate = double(done) * 60.0 / (double(t) * 1000.0);
    std::snprintf(line, sizeof line, "%.*fk %s/s", rate < 20 ? 1 : 0, rate, Message(kGamesWord).c_str());
    SetText(timeText, line);
  }
}
