#include "testsupport/doubles/apptest.h"

namespace mmntest {
std::atomic<int> TestItem::s_nDestroyed{0};
std::atomic<int> TestFcd::s_nDestroyed{0};
std::atomic<int> TestWnd::s_nDestroyed{0};
}  // namespace mmntest
