// Every game's place in the order of a sort type's keys, kept between sorts
// while the index entries and the names' ranks stay as they were: a sort of
// a long list then takes one number per row instead of reading its entry.
#pragma once

#include <cstdint>
#include <vector>

// What an order was made from.
struct HeaderOrderStamp {
  uint64_t entries = 0;  // the main index's version
  uint64_t names = 0;    // the names' ranks' generation; 0 for keys without names
  int32_t games = 0;
  int16_t sortType = -1;
  int16_t firstKey = 0;  // the keys from this one on
  bool origEco = false;  // the ECO key's debug switch
  bool operator==(const HeaderOrderStamp&) const = default;
};

// One kept order of every game.
struct HeaderOrder {
  HeaderOrderStamp stamp;
  std::vector<int32_t> games;   // first to last
  std::vector<int32_t> places;  // by game number, its index in `games`
};

class HeaderOrders {
 public:
  // The order kept for `stamp`; null when none is.
  const HeaderOrder* Find(const HeaderOrderStamp& stamp) const;
  // Keeps `games` (every game once, first to last) as the order for
  // `stamp`, in the room of one made from the same keys before. Refused
  // memory (std::bad_alloc) changes nothing.
  const HeaderOrder& Keep(const HeaderOrderStamp& stamp, std::vector<int32_t> games);

 private:
  std::vector<HeaderOrder> orders_;
};
