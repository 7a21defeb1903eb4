/*
 * Checks the cache of compiled XPath expressions directly and then through document selections.
 * The direct tests compare the compiled pointers to see whether a text was kept, and watch the
 * size to see what was dropped or refused. The last test runs the same three expressions from
 * several threads over documents of changing size and prefix binding, so a kept expression that
 * carried state over from an earlier use would give a wrong count.
 */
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

const xmlChar* XmlChars(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

TEST(XPathExpressionCache, KeepsAtMostItsCapacityDroppingTheLeastRecentlyUsed) {
  XPathExpressionCache cache(3);
  // The raw pointer serves only as an identity: the same address for the same text means that the
  // kept expression was reused.
  auto find = [&](const std::string& text) { return cache.Find(XmlChars(text), nullptr).get(); };
  xmlXPathCompExprPtr a = find("a/b[@c='d']");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(find("a/b[@c='d']"), a);
  find("b");
  find("c");
  EXPECT_EQ(find("a/b[@c='d']"), a);  // now the most recent
  // With a capacity of 3 the cache holds the path, "b" and "c"; the lookup just above renewed the
  // path, which leaves "b" as the oldest.
  find("d");                          // "b" gives way
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(find("a/b[@c='d']"), a);
  xmlXPathCompExprPtr d = find("d");
  EXPECT_EQ(find("d"), d);
  for (int i = 0; i < 50; ++i) find("e" + std::to_string(i));
  EXPECT_EQ(cache.size(), 3u);
}

TEST(XPathExpressionCache, KeepsNeitherBadNorOverlongTexts) {
  XPathExpressionCache cache(8);
  const char* bad[] = {"///bad[", "", "a b", "1 +"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(cache.Find(X(text), nullptr));
    testing::internal::GetCapturedStderr();
  }
  EXPECT_FALSE(cache.Find(nullptr, nullptr));
  std::string longText = "a";
  while (longText.size() <= XPathExpressionCache::kLongestKeptText) longText += " or a";
  // A text over the limit is still compiled and handed out; it is just not kept, as the size of 0
  // below shows.
  EXPECT_TRUE(cache.Find(XmlChars(longText), nullptr));
  EXPECT_EQ(cache.size(), 0u);
}

// Selections through the kept expressions must not depend on the document or
// context an expression was first compiled for, on any thread.
TEST(XPathExpressionCache, KeptExpressionsServeEveryDocumentAndThread) {
  constexpr int kThreads = 4;
  std::vector<std::thread> threads;
  // Each thread counts into its own element, so no lock is needed, and the counts are read only
  // after the join.
  std::vector<int> wrong(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int round = 0; round < 200; ++round) {
        // Between 1 and 5 elements, shifted by thread: thread 3 in round 4 gives 7 % 5 + 1 = 3.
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
        // last() depends on the size of the node set at hand, so the answer must be one node for
        // each n.
        if (document.SelectNodes("/r/*[last()]").GetLength() != 1u) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
