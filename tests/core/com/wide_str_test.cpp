#include "core/com/wide_str.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "support/heap_watch.h"

namespace {

TEST(WideStr, DupOfNullIsANewEmptyText) {
  WideStrArrayHolder copy(WideStrDup(nullptr));
  ASSERT_NE(copy.get(), nullptr);
  EXPECT_EQ(copy.get()[0], u'\0');
  WideStrArrayHolder thrown(WideStrDupOrThrow(nullptr));
  ASSERT_NE(thrown.get(), nullptr);
  EXPECT_EQ(thrown.view(), u"");
}

TEST(WideStr, DupMakesAnIndependentCopy) {
  char16_t source[] = u"Genesis \u05D0 \U0001D11E";
  WideStrArrayHolder copy(WideStrDup(source));
  ASSERT_NE(copy.get(), static_cast<char16_t*>(source));
  source[0] = u'X';
  EXPECT_EQ(copy.view(), u"Genesis \u05D0 \U0001D11E");
}

TEST(WideStr, CopyWritesTextAndTerminator) {
  char16_t destination[8];
  std::char_traits<char16_t>::assign(destination, 8, u'#');
  EXPECT_EQ(WideStrCopy(destination, u"abc"), destination);
  EXPECT_EQ(std::u16string_view(destination, 5), std::u16string_view(u"abc\0#", 5));
  EXPECT_EQ(WideStrCopy(destination, nullptr), destination);
  EXPECT_EQ(destination[0], u'\0');
}

TEST(WideStr, DupSizedCopiesAtMostTheGivenCount) {
  struct Case {
    const char16_t* source;
    std::size_t count;
    std::u16string_view expected;
  };
  const Case cases[] = {
      {u"hello", 5, u"hello"},
      {u"hello", 3, u"hel"},        // a short count cuts instead of overrunning
      {u"hi", 6, u"hi"},            // a long count leaves the rest terminated
      {u"", 0, u""},
      {nullptr, 4, u""},
  };
  for (const Case& c : cases) {
    WideStrArrayHolder copy(WideStrDupSized(c.source, c.count));
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_EQ(copy.view(), c.expected);
    EXPECT_EQ(copy.get()[c.count], u'\0');  // the array has count + 1 units
  }
}

TEST(WideStrArrayHolder, OwnsOneTextAtATime) {
  WideStrArrayHolder holder(WideStrDup(u"one"));
  holder.reset(WideStrDup(u"two"));  // frees "one"
  EXPECT_EQ(holder.view(), u"two");
  WideStrArrayHolder moved(std::move(holder));
  EXPECT_EQ(holder.get(), nullptr);
  EXPECT_EQ(holder.view(), u"");
  EXPECT_EQ(moved.view(), u"two");
  char16_t* released = moved.release();
  EXPECT_EQ(moved.get(), nullptr);
  delete[] released;
  *moved.receive() = WideStrDup(u"three");
  EXPECT_EQ(moved.view(), u"three");
}

TEST(WideStrListHolder, FreesEveryTextAndTheArray) {
  // Filled slot by slot, with a null slot left at the end, then released.
  WideStrListHolder made(3);
  made[0] = WideStrDup(u"a");
  made[1] = WideStrDup(u"b");
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made.get()[2], nullptr);
  char16_t** released = made.release();
  EXPECT_EQ(made.size(), 0u);
  EXPECT_EQ(made.get(), nullptr);

  // Taken over with its count; a slot handed to an operation frees what was
  // held before.
  WideStrListHolder adopted(released, 3);
  EXPECT_EQ(std::u16string(adopted.get()[1]), u"b");
  *adopted.textsSlot() = new char16_t*[1]{WideStrDup(u"c")};
  *adopted.countSlot() = 1;
  ASSERT_EQ(adopted.size(), 1u);
  EXPECT_EQ(std::u16string(adopted.get()[0]), u"c");

  WideStrListHolder empty;
  *empty.countSlot() = 5;  // a count without an array holds nothing
  EXPECT_EQ(empty.size(), 0u);
}

TEST(WideStrResultBuilder, HandsOutEveryTextAndListOnlyWhenAsked) {
  char16_t* name = nullptr;
  const char16_t** list = nullptr;
  {
    WideStrResultBuilder made;
    name = made.text(u"Genesis \u05D0");
    list = made.list(2);
    EXPECT_EQ(list[0], nullptr);
    EXPECT_EQ(list[1], nullptr);
    list[0] = made.text(std::u16string_view(u"a\0b", 3));  // cut at the NUL
    made.handOut();
  }
  // The builder is gone; what it handed out is the receiver's.
  EXPECT_EQ(WideStrArrayHolder(name).view(), u"Genesis \u05D0");
  EXPECT_EQ(WideStrArrayHolder(const_cast<char16_t*>(list[0])).view(), u"a");
  delete[] list;
}

// A result that fails half-way frees everything made for it. The leak checker
// of the sanitized build fails the program if not; the heap figures say so
// here and now.
TEST(WideStrResultBuilder, AResultFailingHalfWayLeaksNothing) {
  vestamar::test::HeapWatch heap;
  try {
    WideStrResultBuilder made;
    made.text(u"first");
    const char16_t** aliases = made.list(3);
    aliases[0] = made.text(u"one");
    aliases[1] = made.text(u"two");
    throw std::runtime_error("the third cannot be made");
  } catch (const std::runtime_error&) {
  }
  if (!vestamar::test::HeapWatch::available()) GTEST_SKIP() << "no heap figures in this build";
  EXPECT_GT(heap.allocations(), 4u);
  EXPECT_LE(heap.liveBytes(), 0);
}

}  // namespace
