// The kept header orders of a database's sorts.
#include "database/HeaderOrders.h"

#include <utility>

const HeaderOrder* HeaderOrders::Find(const HeaderOrderStamp& stamp) const {
  for (const HeaderOrder& order : orders_)
    if (order.stamp == stamp) return &order;
  return nullptr;
}

const HeaderOrder& HeaderOrders::Keep(const HeaderOrderStamp& stamp, std::vector<int32_t> games) {
  // Made before a kept order changes: refused memory leaves them as they were.
  std::vector<int32_t> places(games.size());
  for (size_t place = 0; place < games.size(); ++place) places[size_t(games[place])] = int32_t(place);
  HeaderOrder* kept = nullptr;
  for (HeaderOrder& order : orders_)
    if (order.stamp.sortType == stamp.sortType && order.stamp.firstKey == stamp.firstKey) kept = &order;
  if (!kept) kept = &orders_.emplace_back();
  kept->stamp = stamp;
  kept->games = std::move(games);
  kept->places = std::move(places);
  return *kept;
}
