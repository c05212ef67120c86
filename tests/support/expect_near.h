#pragma once
#include <gtest/gtest.h>

#include "engine/math/vector.h"

namespace testing_support {

/// Component-wise closeness of two vectors, reported per component.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testing_support
