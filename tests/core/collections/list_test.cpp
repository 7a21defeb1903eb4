/*
 * Checks a linked list of object pointers by filling it with letters and reading it back as a
 * word. Reading in both directions tests the forward and backward links separately, since a broken
 * link may show in only one of them. The letters belong to the fixture and outlive the lists,
 * which only point to them.
 */
#include "core/collections/list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Named objects, so a list's contents read as a word.
class Letter : public CObject {
 public:
  explicit Letter(char c) : c_(c) {}
  MFCObjectType GetObjectType() const override { return MFCObjectType::Run; }
  char c() const { return c_; }

 private:
  char c_;
};

std::string Forward(const CObList& list) {
  std::string s;
  // GetNext returns the current element and advances p, so the loop has no step of its own.
  for (POSITION p = list.GetHeadPosition(); p != nullptr;) s += static_cast<Letter*>(list.GetNext(p))->c();
  return s;
}

std::string Backward(const CObList& list) {
  std::string s;
  for (POSITION p = list.GetTailPosition(); p != nullptr;) s += static_cast<Letter*>(list.GetPrev(p))->c();
  return s;
}

class ObListTest : public ::testing::Test {
 protected:
  Letter a{'A'}, b{'B'}, c{'C'}, d{'D'};
};

TEST_F(ObListTest, AddingListsKeepsTheirOrder) {
  CObList ab;
  ab.AddTail(&a);
  ab.AddTail(&b);
  CObList front;
  front.AddTail(&c);
  // Adds the elements of the other list as a group: pushing A and then B to the head singly would
  // give BAC.
  front.AddHead(&ab);
  EXPECT_EQ(Forward(front), "ABC");
  CObList back;
  back.AddTail(&c);
  back.AddTail(&ab);
  EXPECT_EQ(Forward(back), "CAB");
  // The number of elements to copy must be settled beforehand, or the walk would keep meeting the
  // ones it has just added.
  back.AddTail(&back);  // a list added to itself ends
  EXPECT_EQ(Forward(back), "CABCAB");
  EXPECT_EQ(Backward(back), "BACBAC");
}

TEST_F(ObListTest, InsertWithNullPositionGoesToTheEnds) {
  CObList list;
  list.InsertBefore(nullptr, &b);
  list.InsertAfter(nullptr, &c);
  POSITION pb = list.Find(&b);
  list.InsertBefore(pb, &a);
  list.InsertAfter(list.Find(&c), &d);
  EXPECT_EQ(Forward(list), "ABCD");
  EXPECT_EQ(Backward(list), "DCBA");
  // The position found earlier still names B, although nodes were inserted on both sides of it
  // since.
  list.RemoveAt(pb);
  EXPECT_EQ(Forward(list), "ACD");
  EXPECT_EQ(list.RemoveHead(), &a);
  EXPECT_EQ(list.RemoveTail(), &d);
  EXPECT_EQ(Forward(list), "C");
}

TEST_F(ObListTest, FindIndexAndFindFromAStart) {
  CObList list;
  for (Letter* l : {&a, &b, &a, &c}) list.AddTail(l);
  EXPECT_EQ(list.FindIndex(-1), nullptr);
  EXPECT_EQ(list.FindIndex(4), nullptr);
  EXPECT_EQ(list.GetAt(list.FindIndex(3)), &c);
  POSITION first = list.Find(&a);
  EXPECT_EQ(first, list.FindIndex(0));
  // The start node itself is not considered.
  EXPECT_EQ(list.Find(&a, first), list.FindIndex(2));
  EXPECT_EQ(list.Find(&a, list.FindIndex(2)), nullptr);
  EXPECT_EQ(list.Find(&d), nullptr);
}

TEST_F(ObListTest, EmptyingAndRefillingReusesNothingStale) {
  CObList list(3);  // a small block size makes block turnover frequent
  for (int round = 0; round < 3; ++round) {
    // Index 24 is even, so the last element is A, the one left after the heads are removed.
    for (int i = 0; i < 25; ++i) list.AddTail(i % 2 ? &b : &a);
    while (list.GetCount() > 1) list.RemoveHead();
    EXPECT_EQ(list.GetHead(), &a);
    list.RemoveTail();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
  }
}

TEST_F(ObListTest, EmptyListAndNullPositionsThrow) {
  CObList list;
  EXPECT_THROW(list.RemoveHead(), std::out_of_range);
  EXPECT_THROW(list.RemoveTail(), std::out_of_range);
  EXPECT_THROW(list.GetHead(), std::out_of_range);
  // GetNext advances its argument, so it needs a variable and not a literal null.
  POSITION none = nullptr;
  EXPECT_THROW(list.GetNext(none), std::out_of_range);
  EXPECT_THROW(list.RemoveAt(nullptr), std::out_of_range);
}

TEST(PtrList, TypeCodesOfLists) {
  EXPECT_EQ(static_cast<int>(CObList().GetObjectType()), 31);
  // The extra parentheses keep the macro from splitting its argument at the comma between the
  // template arguments.
  EXPECT_EQ(static_cast<int>((CList<void*, void*>(10)).GetObjectType()), 51);
}

}  // namespace
