// The kept header orders of a database's sorts.
#include "database/HeaderOrders.h"

const int32_t* HeaderOrders::Places(const HeaderOrderStamp& stamp) const {
  for (const Order& order : orders_)
    if (order.stamp == stamp) return order.places.data();
  return nullptr;
}

const int32_t* HeaderOrders::Keep(const HeaderOrderStamp& stamp, const int32_t* games) {
  Order* kept = nullptr;
  for (Order& order : orders_)
    if (order.stamp.sortType == stamp.sortType && order.stamp.firstKey == stamp.firstKey) kept = &order;
  if (!kept) kept = &orders_.emplace_back();
  kept->stamp = stamp;
  kept->places.resize(size_t(stamp.games));
  for (int32_t place = 0; place < stamp.games; ++place) kept->places[size_t(games[place])] = place;
  return kept->places.data();
}
