// The database window's fixed tables: its commands, toolbar and header
// buttons, colours, message numbers and the preference offsets it reads.
#pragma once

#include <cstdint>

#include "app/AppQuickDraw.h"

// Commands of the database window and its panes.
enum : int32_t {
  kCmdStop = 101,
  kCmdSaveLayout = 218,
  kCmdShowGameView = 317,
  kCmdShowDBList = 324,
  kCmdClearSearch = 502,
  kCmdSearch = 503,
  kCmdPositionSearch = 504,
  kCmdSearchNotMatching = 506,
  kCmdOpenGames = 508,
  kCmdDuplicates = 516,
  kCmdRebuildIndex = 523,
  kCmdListClick = 8456,
  kCmdSortFirst = 8800,
  kCmdSortLast = 8804,
  kCmdListModeFirst = 9230,
  kCmdListModeLast = 9233,
};

// Preference offsets read by the database window (besides PrefsRecord.h).
enum : int32_t {
  kPrefColumnPositions = 78,      // 5 x 16: column edges in hundredths
  kPrefCopyLimit = 898,           // games copied as text
  kPrefShowRatings = 882,
  kPrefNameStyle = 880,
  kPrefEventStyle = 902,
  kPrefWindowsPerDatabase = 908,  // windows placed from their database's summary
  kPrefFullDates = 912,
  kPrefGameViewHeight = 916,
  kPrefEcoOptions = 992,
  kPrefSoundAfterTicks = 354,
};

struct ToolbarButton {
  int32_t command;
  int16_t icon;
  int16_t x;
};

// Entry i sits at x = 60 + 24 i - 10 (gaps before it); the index of an
// entry is the tooltip's help item.
inline constexpr ToolbarButton kToolbarButtons[] = {
    {502, 1029, 60},   {503, 1031, 84},   {504, 1039, 108},  {419, 1019, 132},  {508, 1032, 156},
    {101, 1021, 180},  {18, 1033, 218},   {19, 1034, 242},   {20, 1035, 266},   {21, 1004, 290},
    {324, 1051, 328},  {317, 1042, 352},  {516, 1018, 376},  {9230, 1038, 414}, {9231, 1110, 438},
    {9232, 1111, 462}, {9233, 1104, 486}, {523, 1050, 524},
};
constexpr int16_t kToolbarButtonWidth = 24;

struct HeaderButton {
  int32_t command;
  int16_t icon;
  int16_t x;
};
// New view, database list, games folder.
inline constexpr HeaderButton kHeaderButtons[] = {{501, 1053, 36}, {708, 1052, 60}, {702, 1106, 84}};

// Colours.
inline constexpr RGBColor kLightGray1Color{0xDDDD, 0xDDDD, 0xDDDD};
inline constexpr RGBColor kPaleBlueColor{0xE700, 0xED00, 0xF600};
inline constexpr RGBColor kMediumBlueColor{0xBE61, 0xBE61, 0xFFFF};
inline constexpr RGBColor kToolbarPaneColor = kMediumBlueColor;
inline constexpr RGBColor kToolbarViewColor = kPaleBlueColor;
inline constexpr RGBColor kDBHeaderPaneColor = kLightGray1Color;
inline constexpr RGBColor kSearchPaneColor = kLightGray1Color;
inline constexpr RGBColor kDragPaneColor = kLightGray1Color;
inline constexpr RGBColor kFooterColor = kLightGray1Color;

// Status-area rectangles of the toolbar (top, left, bottom, right).
inline constexpr Rect kFormatRect{1, 6, 16, 40};
inline constexpr Rect kLineEndRect{14, 6, 27, 40};
inline constexpr Rect kSQLRect{0, 20, 16, 36};
inline constexpr Rect kPadlockRect{12, 20, 28, 36};
inline constexpr Rect kPosRect{0, 32, 16, 48};
inline constexpr Rect kOpTreeRect{12, 32, 28, 48};

// The database list's column titles (messages 33002..33006) and where
// they sit: title i spans kDBListStringPos[i] + kDBListLabelDiff[i] to
// the same of i + 1.
constexpr int kDBListColumns = 5;
constexpr int32_t kDBListTitles = 33002;
inline constexpr int16_t kDBListStringPos[] = {34, 196, 248, 300, 344, 400};
inline constexpr int16_t kDBListLabelDiff[] = {0, 0, -8, -10, 4, 0};

// Messages.
enum : int32_t {
  kColumnTitles = 32001,  // 32001..32005
  kSetupLabel = 32006,
  kStatsBeforeHeading = 32007,
  kStatsAfterHeading = 32008,
  kGameWord = 32009,
  kGamesWord = 32010,
  kScoreLabel = 32011,
  kMissingGame = 32012,
  kDuplicatesLabel = 32015,
  kSelectedLabel = 32016,
  kPlayersLabel = 32017,
  kEventsLabel = 32018,
  kGamesLabel = 32019,
  kDoneManyTemplate = 32021,
  kDoneOneTemplate = 32022,
  kRunningNames = 32022,  // + kind 1..16
  kRunningOther = 32038,
  kDoneNames = 32038,  // + kind 1..16
  kDoneOther = 32053,
  kSaveInText = 32062,
  kSaveLayoutMessage = 41009,
};
constexpr int16_t kConfirmAlert = 170;

// Resources.
constexpr int16_t kOpeningMovesIcon = 1041;
constexpr int16_t kOpeningMovesMenu = 135;
constexpr int16_t kSplitterIcon = 320;
constexpr int16_t kColumnCursor = 128;
constexpr int16_t kRowCursor = 129;
constexpr int16_t kToolbarHelp = 371;

// Footer layout.
constexpr int16_t kFooterMargin = 8;
constexpr int16_t kCountWidth = 200;
constexpr int16_t kStatsLeft = 212;
constexpr int16_t kStatsWidth = 300;
constexpr int16_t kProgressWidth = 100;
