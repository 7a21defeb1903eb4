#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/html_sanitizer.h"
#include "shell/news/feed_cache.h"
#include "shell/news/feed_item.h"
#include "shell/news/feed_markup.h"
#include "shell/news/news_fixture.h"

namespace {

using namespace news_test;
using shell::VRSSFeedItem;

const shell::HtmlSanitizer kSanitize = [](const std::string& html) { return bridge::SanitizeHtml(html); };

std::vector<VRSSFeedItem> Parse(const std::string& text) {
  std::vector<VRSSFeedItem> items;
  EXPECT_TRUE(shell::ParseFeedItems(text, items));
  return items;
}

TEST(FeedFormat, ItemsFieldsAndPrefixes) {
  const std::vector<VRSSFeedItem> items = Parse(FixtureFeed("news.xml"));
  ASSERT_EQ(items.size(), 4u);  // the channel is not an item
  const VRSSFeedItem& old = items[0];
  EXPECT_EQ(old.newsTitle, "Month-old notice");
  EXPECT_EQ(old.newsID, "month-old");
  EXPECT_EQ(old.newsLink, "https://news.example.org/month-old");
  EXPECT_EQ(old.newsCategory, "general");
  // A word, a tab, a word, two newlines, two blanks and a word.
  EXPECT_EQ(old.newsDescription, "Older notice text");
  EXPECT_TRUE(old.importantFlag);  // a prefixed attribute counts
  EXPECT_EQ(old.newsDate, std::chrono::sys_days{std::chrono::year{2026} / 1 / 29} + 12h);
  EXPECT_EQ(items[1].newsDescription, "A <b>new</b> edition.");
  EXPECT_FALSE(items[1].importantFlag);
  EXPECT_TRUE(items[2].importantFlag);
  // "yes" is not "true"; a date without its Z leaves the item undated.
  EXPECT_FALSE(items[3].importantFlag);
  EXPECT_FALSE(items[3].dated());
}

TEST(FeedFormat, WhatIsNotAFeed) {
  const char* notFeeds[] = {
      "",
      "<rdf><item><title>No declaration</title></item></rdf>",
      " <?xml version=\"1.0\"?><rdf><item/></rdf>",  // must begin with it
      "<?xml version=\"1.0\"?><rdf><item>",          // not well formed
      "<?xml version=\"1.0\"?>",
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r><item><title>&x;</title></item></r>",
  };
  for (const char* text : notFeeds) {
    std::vector<VRSSFeedItem> items;
    const bool parsed = shell::ParseFeedItems(text, items);
    // An external entity is never read, whatever becomes of the document.
    for (const VRSSFeedItem& item : items) EXPECT_EQ(item.newsTitle.find("root:"), std::string::npos);
    if (std::string(text).find("ENTITY") == std::string::npos) {
      EXPECT_FALSE(parsed) << text;
      EXPECT_TRUE(items.empty()) << text;
    }
  }
  // Bytes that are not UTF-8 under a UTF-8 declaration.
  std::vector<VRSSFeedItem> items;
  EXPECT_FALSE(shell::ParseFeedItems("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><item><title>\xff\xfe</title></item></r>",
                                     items));
}

TEST(FeedFormat, EmptyElementsSetNothingAndDatesNeedTheirZ) {
  const std::vector<VRSSFeedItem> items = Parse(
      "<?xml version=\"1.0\"?><r><item><title>   </title><link/><date>2008-05-14T19:22:40Z</date></item>"
      "<item><date>2008-05-14T19:22:40+00:00</date></item><item><date>2008-05-14</date></item></r>");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(items[0].newsTitle.empty());
  EXPECT_TRUE(items[0].dated());
  EXPECT_FALSE(items[1].dated());
  EXPECT_FALSE(items[2].dated());
}

TEST(FeedFormat, DescriptionsNormalised) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"word\tword\n\n  word", "word word word"},
      {"  \n lead and trail \t\n", "lead and trail"},
      {"a\r\nb", "a b"},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::NormaliseDescription(c.in), c.out) << c.in;
}

class FeedMarkup : public NewsFixture {};

TEST_F(FeedMarkup, NewsNewestFirstWithNewMarksAndRefreshedLine) {
  const std::vector<VRSSFeedItem> items = Parse(FixtureFeed("news.xml"));
  const std::string markup = shell::NewsMarkup(items, kNow, std::nullopt, kSanitize);
  const std::size_t fresh = markup.find("Fresh release");
  const std::size_t week = markup.find("Week-old update");
  const std::size_t month = markup.find("Month-old notice");
  const std::size_t undated = markup.find("Undated");
  ASSERT_NE(undated, std::string::npos);
  EXPECT_LT(fresh, week);
  EXPECT_LT(week, month);
  EXPECT_LT(month, undated);
  // Two days old is new; eight days and more is not.
  EXPECT_NE(markup.find("Fresh release&nbsp;<img src=\"images/newIcon.gif\">"), std::string::npos) << markup;
  EXPECT_NE(markup.find("Week-old update&nbsp;</a>"), std::string::npos) << markup;
  EXPECT_EQ(markup.find("newIcon"), markup.rfind("newIcon"));
  EXPECT_NE(markup.find("<span class=\"hideText\"><a href=\"https://news.example.org/fresh\" "
                        "data-news-link=\"https://news.example.org/fresh\">More... </a></span>"),
            std::string::npos);
  EXPECT_EQ(markup.find("Last Refreshed"), std::string::npos);

  using namespace std::chrono;
  const std::string refreshed = shell::NewsMarkup(items, kNow, sys_days{2008y / May / 14} + 19h + 22min + 40s, kSanitize);
  EXPECT_NE(refreshed.find("<p>Last Refreshed: May 14, 2008 07:22:40 PM UTC</p>\n"), std::string::npos) << refreshed;
  EXPECT_TRUE(shell::NewsMarkup({}, kNow, std::nullopt, kSanitize).empty());
}

TEST_F(FeedMarkup, LatestNewsImportantAndNotDismissed) {
  const std::vector<VRSSFeedItem> items = Parse(FixtureFeed("news.xml"));
  const std::string all = shell::LatestNewsMarkup(items, {}, kSanitize);
  EXPECT_NE(all.find("Week-old update"), std::string::npos);
  EXPECT_NE(all.find("Month-old notice"), std::string::npos);
  EXPECT_EQ(all.find("Fresh release"), std::string::npos);  // not important
  EXPECT_LT(all.find("Week-old update"), all.find("Month-old notice"));
  EXPECT_NE(all.find("<a href=\"#\" id=\"hideItem-week-old\" data-hide-item=\"week-old\">Hide This Item</a>"),
            std::string::npos)
      << all;

  const std::string less = shell::LatestNewsMarkup(items, {"week-old"}, kSanitize);
  EXPECT_EQ(less.find("Week-old update"), std::string::npos);
  EXPECT_TRUE(shell::LatestNewsMarkup(items, {"week-old", "month-old"}, kSanitize).empty());
}

// Feed text never becomes script: the markup holds no script element, no
// handler, no script address, and quotes cannot leave their attribute.
TEST_F(FeedMarkup, HostileItemsRunNothing) {
  VRSSFeedItem title;
  title.newsTitle = "News')</a><script>alert(1)</script>";
  title.newsLink = "https://news.example.org/a";
  title.newsID = "a";
  title.importantFlag = true;
  VRSSFeedItem link;
  link.newsTitle = "Link";
  link.newsLink = "javascript:alert(1)";
  link.newsID = "b";
  link.importantFlag = true;
  VRSSFeedItem description;
  description.newsTitle = "Picture";
  description.newsDescription = "Look <img src=x onerror=\"alert(1)\"> here <script>alert(2)</script>";
  description.newsID = "c";
  description.importantFlag = true;
  VRSSFeedItem identifier;
  identifier.newsTitle = "Quote";
  identifier.newsLink = "https://news.example.org/\"onmouseover=\"alert(1)";
  identifier.newsID = "d')\" onclick=\"alert(1)";
  identifier.importantFlag = true;
  const std::vector<VRSSFeedItem> items{title, link, description, identifier};

  for (const std::string& markup : {shell::NewsMarkup(items, kNow, std::nullopt, kSanitize), shell::LatestNewsMarkup(items, {}, kSanitize)}) {
    SCOPED_TRACE(markup);
    EXPECT_EQ(markup.find("<script"), std::string::npos);
    EXPECT_EQ(markup.find("javascript:"), std::string::npos);
    EXPECT_EQ(markup.find("onerror"), std::string::npos);
    EXPECT_EQ(markup.find("\" onclick"), std::string::npos);
    EXPECT_EQ(markup.find("\"onmouseover"), std::string::npos);
    EXPECT_NE(markup.find("News&#39;)&lt;/a&gt;&lt;script&gt;"), std::string::npos);
  }
  EXPECT_NE(shell::LatestNewsMarkup(items, {}, kSanitize).find("data-hide-item=\"d&#39;)&quot; onclick=&quot;alert(1)\""),
            std::string::npos);
}

TEST(FeedLinks, OnlyWebAddresses) {
  const struct {
    const char* link;
    bool kept;
  } cases[] = {{"https://a.example/x", true}, {"HTTP://a.example/x", true},     {"javascript:alert(1)", false},
               {"JaVaScRiPt:alert(1)", false}, {"data:text/html,x", false},     {"vestamar://jump", false},
               {"https://a.example/ x", false}, {"/relative", false},           {"", false}};
  for (const auto& c : cases) EXPECT_EQ(!shell::FeedLink(c.link).empty(), c.kept) << c.link;
}

TEST(FeedCacheText, RoundTripAndDamage) {
  using namespace std::chrono;
  const shell::FeedCache cache{std::string("<?xml\0 bytes\xff", 13), sys_days{2008y / May / 14} + 19h};
  const std::optional<shell::FeedCache> back = shell::ParseFeedCache(shell::FeedCacheText(cache));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->data, cache.data);
  EXPECT_EQ(back->lastModified, cache.lastModified);
  const char* damaged[] = {"", "<plist version=\"1.0\"><array/></plist>",
                           "<plist version=\"1.0\"><dict><key>CacheData</key><string>x</string></dict></plist>",
                           "<plist version=\"1.0\"><dict><key>CacheData</key><data>!!</data></dict></plist>"};
  for (const char* text : damaged) EXPECT_FALSE(shell::ParseFeedCache(text)) << text;
}

}  // namespace
