// Raising the open-file limit: the soft limit up to 1024 where the hard limit
// allows, neither ever lowered, failures ignored.
#include <gtest/gtest.h>

#include <limits>

#include "app/open_file_limit.h"

namespace app {
namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// Stands in for the process's limits. While current is empty, get() reports that the limits can't
// be read.
class FakeFileLimits : public FileLimitAccess {
 public:
  std::optional<FileLimits> get() override { return current; }
  bool set(const FileLimits& limits) override {
    // Counted before the refusal, so sets is the number of attempts, not of successes.
    ++sets;
    if (!setWorks) return false;
    current = limits;
    return true;
  }
  std::optional<FileLimits> current;
  bool setWorks = true;
  int sets = 0;
};

TEST(OpenFileLimit, RaisesTheSoftLimitAndNeverLowersEither) {
  // sets tells a limit left alone from one rewritten with the same value: it must be 0 wherever
  // the soft limit already suffices. With {256, 512} the target is the smaller of 1024 and 512, so
  // one call sets 512.
  const struct {
    FileLimits before;
    FileLimits after;
    int sets;
  } cases[] = {
      {{256, 4096}, {1024, 4096}, 1},
      {{1024, 4096}, {1024, 4096}, 0},
      {{2048, 4096}, {2048, 4096}, 0},          // the Part's 1024 would lower it
      {{256, 512}, {512, 512}, 1},              // no higher than the hard limit
      {{512, 512}, {512, 512}, 0},
      {{256, kUnlimited}, {1024, kUnlimited}, 1},
      {{kUnlimited, kUnlimited}, {kUnlimited, kUnlimited}, 0},
      {{1048576, 1048576}, {1048576, 1048576}, 0},  // the hard limit stays
  };
  for (const auto& c : cases) {
    FakeFileLimits limits;
    limits.current = c.before;
    raiseOpenFileLimit(limits);
    EXPECT_EQ(limits.current, c.after) << c.before.soft << "/" << c.before.hard;
    EXPECT_EQ(limits.sets, c.sets) << c.before.soft << "/" << c.before.hard;
  }
}

TEST(OpenFileLimit, FailuresAreIgnored) {
  // current is never filled, so there is nothing to raise and set() must not be called.
  FakeFileLimits unreadable;
  EXPECT_NO_THROW(raiseOpenFileLimit(unreadable));
  EXPECT_EQ(unreadable.sets, 0);

  FakeFileLimits refused;
  refused.current = FileLimits{256, 4096};
  refused.setWorks = false;
  EXPECT_NO_THROW(raiseOpenFileLimit(refused));
  EXPECT_EQ(refused.current, (FileLimits{256, 4096}));
}

// Works on the real limits of the test process and doesn't restore them, so a raised soft limit
// lasts for later tests in the same process. The soft limit is only compared with its earlier
// value, because the result depends on the machine's limits.
TEST(OpenFileLimit, TheProcessKeepsItsHardLimit) {
  FileLimitAccess& process = FileLimitAccess::process();
  const auto before = process.get();
  ASSERT_TRUE(before);
  raiseOpenFileLimit();
  const auto after = process.get();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->hard, before->hard);
  EXPECT_GE(after->soft, before->soft);
}

}  // namespace
}  // namespace app
