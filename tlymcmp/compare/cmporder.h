// The order of two plain values as every comparator reports it: -1, 0 or 1
// as the first is less than, equal to or greater than the second.
#pragma once

template <class A>
constexpr int CmpOrder(A a, A b) {
  return a < b ? -1 : a > b ? 1 : 0;
}
