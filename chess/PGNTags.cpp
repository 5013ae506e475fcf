/*
 * Merges two lists of tags: those kept from reading and those PGNTagsOf makes from the current
 * header. A tag name is mapped to a header field, and comparing that field in the current header
 * and the header as read decides which list supplies the value. The roster is settled first, then
 * the remaining kept tags, then what is left of the header's own; ownUsed runs through all three
 * steps so that no own tag is written twice.
 */
#include "chess/PGNTags.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "chess/HeaderFormat.h"

namespace {

// The header field a tag stands for; kNone when the header holds no field
// for it.
enum class Field { kNone, kEvent, kDate, kRound, kWhite, kBlack, kResult, kPlyCount, kWhiteElo, kBlackElo, kEco,
                   kReference, kAnnotator, kVariant };

struct TagField {
  const char* name;
  Field field;
};

// Several names may share a field: Site goes with Event because the header has no site of its own,
// and both spellings of the Elo tags are accepted. Names are compared with case.
constexpr TagField kTagFields[] = {
    {"Event", Field::kEvent},         {"Site", Field::kEvent},         {"Date", Field::kDate},
    {"EndYear", Field::kDate},        {"Round", Field::kRound},        {"White", Field::kWhite},
    {"Black", Field::kBlack},         {"Result", Field::kResult},      {"PlyCount", Field::kPlyCount},
    {"WhiteElo", Field::kWhiteElo},   {"WhiteELO", Field::kWhiteElo},  {"BlackElo", Field::kBlackElo},
    {"BlackELO", Field::kBlackElo},   {"ECO", Field::kEco},            {"Reference", Field::kReference},
    {"Annotator", Field::kAnnotator}, {"Variant", Field::kVariant},
};

constexpr const char* kRoster[] = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};

Field FieldOf(const std::string& name) {
  for (const TagField& t : kTagFields)
    if (name == t.name) return t.field;
  return Field::kNone;
}

bool InRoster(const std::string& name) {
  return std::any_of(std::begin(kRoster), std::end(kRoster), [&](const char* r) { return name == r; });
}

bool Edited(Field field, const GameInfo& now, const GameInfo& was) {
  switch (field) {
    // A tag without a header field cannot be edited there, so its kept text stands.
    case Field::kNone: return false;
    case Field::kEvent: return std::strcmp(now.event, was.event) != 0;
    case Field::kDate: return now.year != was.year || now.month != was.month || now.day != was.day;
    case Field::kRound: return now.round != was.round;
    case Field::kWhite: return std::strcmp(now.white, was.white) != 0;
    case Field::kBlack: return std::strcmp(now.black, was.black) != 0;
    // The mask limits the comparison to the evaluation symbol; a change in the other bits of
    // result does not count as an edit.
    case Field::kResult: return ((now.result ^ was.result) & kEvalSymbolMask) != 0;
    case Field::kPlyCount: return now.resultPly != was.resultPly;
    case Field::kWhiteElo: return now.whiteElo != was.whiteElo;
    case Field::kBlackElo: return now.blackElo != was.blackElo;
    case Field::kEco: return now.headerEco != was.headerEco;
    case Field::kReference: return std::strcmp(now.reference, was.reference) != 0;
    case Field::kAnnotator: return std::strcmp(now.annotator, was.annotator) != 0;
    // A Chess960 start is known once the game is played through, after its
    // tags were read: the variant is then written the way readers know it.
    case Field::kVariant: return ((now.flags ^ was.flags) & kInfoChess960) != 0;
  }
  return false;
}

// The kept tags as a list; an unterminated text ends at the block's end.
std::vector<PGNTag> KeptList(const char* kept, int32_t size) {
  std::vector<PGNTag> tags;
  const char* const end = kept + size;
  auto text = [end](const char** p) {
    // The search for the zero stops at the block's end. After an unterminated text the pointer
    // lies one beyond the end, so the callers test with < and >=, not for equality.
    std::string s(*p, strnlen(*p, size_t(end - *p)));
    *p += s.size() + 1;
    return s;
  };
  for (const char* p = kept; p < end;) {
    PGNTag tag;
    tag.name = text(&p);
    // A name with nothing behind it is dropped.
    if (p >= end) break;
    tag.value = text(&p);
    tags.push_back(std::move(tag));
  }
  return tags;
}

const PGNTag* Named(const std::vector<PGNTag>& tags, const char* name) {
  auto it = std::find_if(tags.begin(), tags.end(), [&](const PGNTag& t) { return t.name == name; });
  return it == tags.end() ? nullptr : &*it;
}

}  // namespace

std::string FormatKeptPGNTitle(const GameInfo* info, const GameInfo* asRead, const char* kept, int32_t size) {
  const std::vector<PGNTag> keptTags = KeptList(kept, size);
  const std::vector<PGNTag> own = PGNTagsOf(info);
  std::vector<bool> ownUsed(own.size());
  std::vector<PGNTag> out;
  auto edited = [&](Field field) { return Edited(field, *info, *asRead); };
  // Writes the header's own tags that `pick` chooses and that are not used yet.
  auto putOwn = [&](auto pick) {
    for (size_t i = 0; i < own.size(); ++i)
      if (!ownUsed[i] && pick(own[i])) out.push_back(own[i]), ownUsed[i] = true;
  };

  for (const char* name : kRoster) {
    const Field field = FieldOf(name);
    const PGNTag* keptTag = Named(keptTags, name);
    // Needs PGNTagsOf to supply all seven roster names, since the result of Named is used without
    // a null test.
    const size_t ownIndex = size_t(Named(own, name) - own.data());
    ownUsed[ownIndex] = true;
    // An edit of the event text rewrites both Event and Site from the header. Unedited, a missing
    // one of the two becomes "?", so that a site which went into the event text is not written
    // again as the event.
    if (edited(field))
      out.push_back(own[ownIndex]);
    else if (keptTag)
      out.push_back(*keptTag);
    else
      out.push_back({name, field == Field::kEvent ? "?" : own[ownIndex].value});  // the event text held the other
  }
  for (const PGNTag& tag : keptTags) {
    if (InRoster(tag.name) || tag.name == "SetUp" || tag.name == "FEN") continue;
    const Field field = FieldOf(tag.name);
    // The header's tags for an edited field go where its first kept tag stood. If both WhiteElo
    // and WhiteELO were kept, the second finds nothing unused, and one line results.
    if (edited(field))
      putOwn([&](const PGNTag& t) { return FieldOf(t.name) == field; });
    else
      out.push_back(tag);
  }
  // The header's tags that no kept tag stands for.
  putOwn([&](const PGNTag& t) {
    // Tags without a field are matched by name, the others by field: an unedited kept WhiteELO
    // also holds back the header's WhiteElo, while a PlyCount that was not kept is written.
    const Field field = FieldOf(t.name);
    return std::none_of(keptTags.begin(), keptTags.end(), [&](const PGNTag& k) {
      return field == Field::kNone ? k.name == t.name : FieldOf(k.name) == field && !edited(field);
    });
  });
  return PGNTagLines(out);
}
