// One test binary for the whole project: every case starts from a clean engine (see Fixtures.h).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  engine::Log::SetEcho(false);
  engine::Resources::SetRoot(KADIRO_ASSETS_DIR);
  return RUN_ALL_TESTS();
}
