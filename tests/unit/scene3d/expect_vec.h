// Component-wise closeness of vectors for the 3D tests.
#pragma once

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace olg::test {

inline void expect_near(const glm::vec3 a, const glm::vec3 b, const float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace olg::test
