#include "core/xml/xpath_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/xml/xml_dom.h"
#include "xml_test_support.h"

namespace {

using XmlDom::XPathExpressionCache;
using xmltest::Parse;
using xmltest::X;

const xmlChar* Text(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

TEST(XPathExpressionCache, GivesBackTheKeptExpressionForTheSameText) {
  XPathExpressionCache cache(4);
  xmlXPathCompExprPtr first = nullptr;
  {
    const XPathExpressionCache::Loan loan = cache.Take(X("a/b[@c='d']"), nullptr);
    ASSERT_TRUE(loan);
    first = loan.get();
    EXPECT_EQ(cache.size(), 0u);  // on loan, not in the cache
  }
  EXPECT_EQ(cache.size(), 1u);
  const XPathExpressionCache::Loan again = cache.Take(X("a/b[@c='d']"), nullptr);
  EXPECT_EQ(again.get(), first);
  // While it is out, the same text gets an expression of its own.
  const XPathExpressionCache::Loan other = cache.Take(X("a/b[@c='d']"), nullptr);
  ASSERT_TRUE(other);
  EXPECT_NE(other.get(), first);
}

TEST(XPathExpressionCache, KeepsAtMostItsCapacityDroppingTheLeastRecentlyUsed) {
  XPathExpressionCache cache(3);
  auto use = [&](const std::string& text) {
    const XPathExpressionCache::Loan loan = cache.Take(Text(text), nullptr);
    return loan.get();
  };
  xmlXPathCompExprPtr a = use("a");
  use("b");
  use("c");
  EXPECT_EQ(use("a"), a);  // a is now the most recent
  use("d");                // b goes
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(use("a"), a);
  for (int i = 0; i < 50; ++i) use("e" + std::to_string(i));
  EXPECT_EQ(cache.size(), 3u);
}

TEST(XPathExpressionCache, KeepsNeitherBadNorOverlongTexts) {
  XPathExpressionCache cache(8);
  const char* bad[] = {"///bad[", "", "a b", "1 +"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cache.Take(X(text), nullptr));
    testing::internal::GetCapturedStderr();
  }
  EXPECT_FALSE(cache.Take(nullptr, nullptr));
  std::string longText = "a";
  while (longText.size() <= XPathExpressionCache::kLongestKeptText) longText += " or a";
  EXPECT_TRUE(cache.Take(Text(longText), nullptr));
  EXPECT_EQ(cache.size(), 0u);
}

// Selections through the shared cache must not depend on the document or
// context an expression was first compiled for.
TEST(XPathExpressionCache, SharedExpressionsServeEveryDocumentAndThread) {
  constexpr int kThreads = 4;
  std::vector<std::thread> threads;
  std::vector<int> wrong(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int round = 0; round < 200; ++round) {
        const int n = (t + round) % 5 + 1;
        std::string text = "<r xmlns:p='urn:p'>";
        for (int i = 0; i < n; ++i) text += "<p:i k='" + std::to_string(i) + "'/>";
        text += "</r>";
        XmlDom::XmlDocument document = Parse(text);
        // The prefix is bound on some documents only.
        const bool bound = round % 2 == 0;
        if (bound) document.RegisterNamespace("p", "urn:p");
        const unsigned expected = bound ? static_cast<unsigned>(n) : 0u;
        if (document.SelectNodes("/r/p:i").GetLength() != expected) ++wrong[t];
        if (document.SelectNodes("/r/*[@k]").GetLength() != static_cast<unsigned>(n)) ++wrong[t];
        if (document.SelectNodes("/r/*[last()]").GetLength() != 1u) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
