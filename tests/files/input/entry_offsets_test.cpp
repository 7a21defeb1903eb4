#include "files/input/entry_offsets.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryOffsets, ScaleByEntrySizeWithoutWrapping) {
  EXPECT_EQ(EntryOffset10(3), 30u);
  EXPECT_EQ(EntryOffset12(3), 36u);
  EXPECT_EQ(EntryOffset20(3), 60u);
  // Beyond 4 GiB the offset stays exact, so a bounds check can refuse it.
  EXPECT_EQ(EntryOffset20(0xFFFFFFFFu), 0xFFFFFFFFull * 20);
}

}  // namespace
