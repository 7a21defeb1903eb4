#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/collections/ob_array.h"
#include "support/captured_log.h"

namespace {

using vestamar::test::CapturedLog;

class TruncateCounted : public CObject {
 public:
  explicit TruncateCounted(int& deletions) : deletions_(deletions) {}
  ~TruncateCounted() override { ++deletions_; }
  MFCObjectType GetObjectType() const override { return MFCObjectType::Tab; }

 private:
  int& deletions_;
};

TEST(ObArrayTruncateDeleting, DeletesTheCutElementsOnly) {
  struct Case {
    int32_t newSize;
    int deleted;
  };
  const Case cases[] = {{4, 0}, {3, 1}, {1, 3}, {0, 4}, {6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newSize);
    int deletions = 0;
    CObArray array;
    for (int i = 0; i < 4; ++i) array.SetAtGrow(array.GetSize(), new TruncateCounted(deletions));
    array.TruncateDeleting(c.newSize, 8);
    EXPECT_EQ(c.deleted, deletions);
    EXPECT_EQ(c.newSize, array.GetSize());
    EXPECT_EQ(8, array.GetGrowBy());
    for (int32_t i = 0; i < array.GetSize(); ++i) delete array[i];  // the kept ones (null past 4)
  }
}

TEST(ObArrayTruncateDeleting, NegativeSizeDeletesNothing) {
  int deletions = 0;
  CObArray array;
  array.SetAtGrow(array.GetSize(), new TruncateCounted(deletions));
  EXPECT_THROW(array.TruncateDeleting(-1), std::out_of_range);
  EXPECT_EQ(0, deletions);
  EXPECT_EQ(1, array.GetSize());
  array.TruncateDeleting(0);
  EXPECT_EQ(1, deletions);
}

TEST(ObArrayTruncateDeleting, LogsItsDebugLineOnlyWithDebugLogging) {
  CObArray array;
  {
    CapturedLog log(3, CapturedLog::StandardError::kSwallow);
    array.TruncateDeleting(0);
    EXPECT_NE(std::string::npos, log.text().find("Needs to be unit tested.")) << log.text();
  }
  {
    CapturedLog log(2, CapturedLog::StandardError::kSwallow);
    array.TruncateDeleting(0);
    EXPECT_EQ("", log.text());
  }
}

}  // namespace
