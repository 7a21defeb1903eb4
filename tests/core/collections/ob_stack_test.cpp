#include <gtest/gtest.h>

#include <memory>

#include "core/collections/ob_array.h"

namespace {

class StackedObject : public CObject {
 public:
  MFCObjectType GetObjectType() const override { return MFCObjectType::Tab; }
};

TEST(ObStack2, PushPopAndTop) {
  CObStack2 stack;
  EXPECT_EQ(MFCObjectType::ObArray2, stack.GetObjectType());
  EXPECT_EQ(nullptr, stack.Pop());
  EXPECT_EQ(nullptr, stack.Top());
  auto first = std::make_unique<StackedObject>();
  auto second = std::make_unique<StackedObject>();
  stack.Push(first.get());
  stack.Push(second.get());
  EXPECT_EQ(second.get(), stack.Top());
  EXPECT_EQ(2, stack.GetSize());
  EXPECT_EQ(second.get(), stack.Pop());
  EXPECT_EQ(first.get(), stack.Top());
  EXPECT_EQ(first.get(), stack.Pop());
  EXPECT_TRUE(stack.IsEmpty());
  EXPECT_EQ(nullptr, stack.Pop());
}

}  // namespace
