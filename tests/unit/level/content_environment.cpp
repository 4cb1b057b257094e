// Every test of the level reads shaders and pictures from the built content: a node built before a
// test called ContentFs::init would cache a missing shader for the rest of the program.
#include <gtest/gtest.h>

#include "engine/io/content_fs.h"

namespace {

class ContentEnvironment : public ::testing::Environment {
    void SetUp() override { olg::ContentFs::init(OLG_BUILD_DIR "/content"); }
};

[[maybe_unused]] const auto* const content_environment = ::testing::AddGlobalTestEnvironment(new ContentEnvironment);

}  // namespace
