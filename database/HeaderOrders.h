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

class HeaderOrders {
 public:
  // Each game's place in the order kept for `stamp`; null when none is.
  const int32_t* Places(const HeaderOrderStamp& stamp) const;
  // Keeps the order `games` (every game once, first to last) for `stamp`,
  // in the room of one made from the same keys before.
  const int32_t* Keep(const HeaderOrderStamp& stamp, const int32_t* games);

 private:
  struct Order {
    HeaderOrderStamp stamp;
    std::vector<int32_t> places;
  };
  std::vector<Order> orders_;
};
