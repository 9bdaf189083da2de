// The reasons a test may skip itself. The test run fails on a skip for any
// other reason (scripts/test-skips.py reads the reasons from the results the
// shards leave), so a test that quietly stops running is seen: a missing
// locale, tool or display is for the machine to provide, not for the test
// to step around.
#pragma once

#include <gtest/gtest.h>

namespace tlytest {

// The case does not apply to the product the test runs against (a product
// without procedures, a pair that needs two servers of one kind).
inline constexpr char kSkipNotForProduct[] = "not for this product: ";
// The product's server is not available to this run.
inline constexpr char kSkipProductUnavailable[] = "product not available: ";

}  // namespace tlytest

// GTEST_SKIP() with the reason's prefix; stream the rest of the reason.
#define TLY_SKIP_NOT_FOR_PRODUCT() GTEST_SKIP() << ::tlytest::kSkipNotForProduct
#define TLY_SKIP_PRODUCT_UNAVAILABLE() GTEST_SKIP() << ::tlytest::kSkipProductUnavailable
