#include "clock.hpp"

#include <ctime>

int LocalSecond() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local.tm_sec % 60;  // a leap second counts as 0
}
