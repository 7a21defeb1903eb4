/*
 * Drives the growable arrays through their public calls to pin down how capacity follows size, how
 * inserting and removing shift elements, which indexes are refused and when stored objects are
 * deleted. Each test builds its own arrays and shares nothing with the others. The order of
 * SetSize calls matters in the growth cases: the first fixes the capacity and the step that later
 * calls work from. Counted reports its destruction to a counter owned by the test, which makes the
 * deletions done by CObArray2 visible.
 */
#include "core/collections/array.h"
#include "core/collections/ob_array.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Growth {
  int32_t size;
  int32_t capacity;
  int32_t growBy;
  int32_t newSize;
  int32_t expectedCapacity;
};

TEST(ArrayGrowth, CapacityFollowsTheGrowthRule) {
  const Growth cases[] = {
      {0, 0, 0, 5, 5},             // first allocation is exact
      {40, 40, 0, 41, 45},         // size / 8
      {3, 3, 0, 4, 7},             // at least 4
      {9000, 9000, 0, 9001, 10024},  // at most 1024
      {8199, 8199, 0, 8200, 9223},
      {10, 10, 100, 11, 110},      // explicit grow-by
      {10, 10, 0, 50, 50},         // a jump past the step takes the new size
  };
  for (const Growth& c : cases) {
    CDWordArray array;
    array.SetSize(c.capacity, c.growBy);
    // The step given above has to survive this call and the next, which pass none: with 100
    // recorded, 10 grows to 110, where the computed step would give 14.
    array.SetSize(c.size);
    array.SetSize(c.newSize);
    EXPECT_EQ(array.GetCapacity(), c.expectedCapacity) << c.size << " -> " << c.newSize;
    EXPECT_EQ(array.GetSize(), c.newSize);
  }
}

TEST(ArrayGrowth, ShrinkKeepsTheBufferAndRegrowingClearsSlots) {
  CObArray array;
  CObArray target;  // any object will do as a pointer
  array.SetSize(5);
  for (int32_t i = 0; i < 5; ++i) array.SetAt(i, &target);
  array.SetSize(2);
  EXPECT_EQ(array.GetCapacity(), 5);
  // Size 5 still fits the capacity of 5, so the old buffer serves again, and slots 2 to 4 would
  // show their former pointers if growing did not null them.
  array.SetSize(5);
  EXPECT_EQ(array.GetAt(1), &target);
  for (int32_t i = 2; i < 5; ++i) EXPECT_EQ(array.GetAt(i), nullptr) << i;
  array.SetSize(0);
  EXPECT_EQ(array.GetCapacity(), 0);
}

TEST(ObArray, InsertPastTheEndLeavesNullsBeforeTheCopies) {
  CObArray array;
  CObArray p;
  array.SetSize(3);
  array.InsertAt(7, &p, 2);
  ASSERT_EQ(array.GetSize(), 9);
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(array.GetAt(i), nullptr) << i;
  EXPECT_EQ(array.GetAt(7), &p);
  EXPECT_EQ(array.GetAt(8), &p);
}

TEST(ObArray, InsertAndRemoveInsideShiftElements) {
  CDWordArray array;
  for (uint32_t v : {1u, 2u, 3u, 4u}) array.SetAtGrow(array.GetSize(), v);
  array.InsertAt(1, 9, 2);
  std::string seen;
  for (int32_t i = 0; i < array.GetSize(); ++i) seen += std::to_string(array.GetAt(i));
  EXPECT_EQ(seen, "199234");
  array.RemoveAt(2, 3);
  seen.clear();
  for (int32_t i = 0; i < array.GetSize(); ++i) seen += std::to_string(array.GetAt(i));
  EXPECT_EQ(seen, "194");
  // The appends allocate 1 and then 1 + 4 = 5 slots; the insertion needs 6 and gets 5 + 4 = 9,
  // which stays when the size drops to 3.
  EXPECT_EQ(array.GetCapacity(), 9);  // removal never shrinks
}

TEST(ObArray, BadIndexesThrowInsteadOfTouchingMemory) {
  CObArray array;
  array.SetSize(2);
  EXPECT_THROW(array.GetAt(2), std::out_of_range);
  EXPECT_THROW(array.GetAt(-1), std::out_of_range);
  EXPECT_THROW(array.SetAt(5, nullptr), std::out_of_range);
  // Index 1 is valid, but two elements from there would end at 3, past the size of 2.
  EXPECT_THROW(array.RemoveAt(1, 2), std::out_of_range);
  EXPECT_THROW(array.InsertAt(-1, nullptr), std::out_of_range);
  EXPECT_THROW(array.SetSize(-1), std::out_of_range);
  EXPECT_EQ(array.GetSize(), 2);
}

class Counted : public CObject {
 public:
  explicit Counted(int& deletions) : deletions_(deletions) {}
  ~Counted() override { ++deletions_; }
  MFCObjectType GetObjectType() const override { return MFCObjectType::Run; }

 private:
  int& deletions_;
};

TEST(ObArray2, SetAtDeletesTheObjectItReplaces) {
  int deletions = 0;
  {
    CObArray2 array;
    array.SetSize(2);
    auto* first = new Counted(deletions);
    array.SetAt(0, first);  // over null: nothing deleted
    EXPECT_EQ(deletions, 0);
    auto* second = new Counted(deletions);
    array.SetAt(0, second);
    EXPECT_EQ(deletions, 1);
    array.SetAt(0, second);  // the same object again stays alive
    EXPECT_EQ(deletions, 1);
    array.SetAt(0, nullptr);
    EXPECT_EQ(deletions, 2);
    // On the stack, so a delete by the array would destroy it wrongly. RemoveAll empties the array
    // while the object is still alive, so no dangling pointer remains in it.
    Counted kept(deletions);
    array.SetAt(1, &kept);
    array.RemoveAll();  // removal frees only the buffer
    EXPECT_EQ(deletions, 2);
  }
  EXPECT_EQ(deletions, 3);  // `kept` going out of scope
}

TEST(WordStack, PushTopPop) {
  CWordStack stack;
  EXPECT_EQ(stack.GetObjectType(), MFCObjectType::WordStack);
  stack.Push(7);
  stack.Push(9);
  EXPECT_EQ(stack.Top(), 9);
  EXPECT_EQ(stack.Pop(), 9);
  EXPECT_EQ(stack.Pop(), 7);
  EXPECT_EQ(stack.GetSize(), 0);
  EXPECT_THROW(stack.Pop(), std::out_of_range);
}

TEST(Array, TypeCodes) {
  EXPECT_EQ(CDWordArray().GetObjectType(), MFCObjectType::DWordArray);
  EXPECT_EQ(static_cast<int>(CWordArray().GetObjectType()), 33);
  EXPECT_EQ(static_cast<int>(CPtrArray().GetObjectType()), 49);
  EXPECT_EQ(static_cast<int>(CObArray().GetObjectType()), 30);
  EXPECT_EQ(static_cast<int>(CObArray2().GetObjectType()), 32);
}

}  // namespace
