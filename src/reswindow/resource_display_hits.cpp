// Search-hit highlighting: the hits of every open search in this window's
// resource, coloured by their terms, handed to the window.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "frontend/registry.h"
#include "indexes/position/position_string.h"
#include "layout/display/fedit.h"
#include "layout/title/title.h"
#include "reswindow/resource_display.h"

namespace {

using HitMap = std::map<std::uint32_t, std::vector<CFEdit::HighlightRange>>;

// What a term colour that is not "#" and six hexadecimal digits gives.
constexpr std::uint32_t kDefaultHitColour = 0xFF0000;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The caller must make sure that `at` + 1 lies inside the text; TermColour does so by checking the
// length first. "7f" gives 7 * 16 + 15 = 127, and one bad digit makes the whole pair -1.
int HexPair(const std::string& text, std::size_t at) {
  const int high = HexDigit(text[at]);
  const int low = HexDigit(text[at + 1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// "#RRGGBB" as a Windows colour: blue in the high byte, red in the low.
std::uint32_t TermColour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return kDefaultHitColour;
  const int red = HexPair(text, 1);
  const int green = HexPair(text, 3);
  const int blue = HexPair(text, 5);
  if (red < 0 || green < 0 || blue < 0) return kDefaultHitColour;
  // "#FF8000" has red 255, green 128 and blue 0, which gives 0x0080FF. In this byte order the
  // default 0xFF0000 is pure blue.
  return static_cast<std::uint32_t>(blue) << 16 | static_cast<std::uint32_t>(green) << 8 |
         static_cast<std::uint32_t>(red);
}

std::string AttributeText(const XmlDom::XmlElement& element, const char* name) {
  // A missing attribute reads as empty text, so callers need no null check of their own.
  const XmlDom::XmlString value = element.GetAttribute(name);
  return value.IsNull() ? std::string() : std::string(value.chars());
}

// The template the agents answer in: the window's resource as an attribute
// value, which the DOM escapes.
XmlDom::XmlDocument ResultsTemplate(const std::string& resourceID) {
  // The nesting and attribute names must match what AddAgentHits reads back: results/result with
  // "article", and below it hits/hit with "pos" and "term-id".
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  XmlDom::XmlElement root = document.CreateElement("qel-search-results");
  document.AppendChild(root);
  XmlDom::XmlElement results = document.CreateElement("results");
  results.SetAttribute("resource", resourceID.c_str());
  root.AppendChild(results);
  XmlDom::XmlElement result = document.CreateElement("result");
  result.SetAttribute("article", "");
  results.AppendChild(result);
  XmlDom::XmlElement hits = document.CreateElement("hits");
  result.AppendChild(hits);
  XmlDom::XmlElement hit = document.CreateElement("hit");
  hit.SetAttribute("pos", "");
  hit.SetAttribute("term-id", "");
  hits.AppendChild(hit);
  return document;
}

void AddAgentHits(searchui::SearchAgent& agent, const std::string& resourceID, CTitle* title, HitMap& hits) {
  XmlDom::XmlDocument shape = ResultsTemplate(resourceID);
  const XmlDom::XmlElement answer = agent.results(shape.GetDocumentElement());
  if (answer.IsNull()) return;
  XmlDom::XmlNodeList results = answer.SelectNodes("results/result");
  for (XmlDom::XmlNode node = results.NextNode(); !node.IsNull(); node = results.NextNode()) {
    // Node type 1 is an element in the DOM; other nodes are passed over before the conversion to
    // XmlElement.
    if (node.GetNodeType() != 1) continue;
    const XmlDom::XmlElement result(node);
    const std::string article = AttributeText(result, "article");
    XmlDom::XmlNodeList hitNodes = result.SelectNodes("hits/hit");
    for (XmlDom::XmlNode hitNode = hitNodes.NextNode(); !hitNode.IsNull(); hitNode = hitNodes.NextNode()) {
      if (hitNode.GetNodeType() != 1) continue;
      const XmlDom::XmlElement hit(hitNode);
      // The article text and the hit's "pos" are joined into one position string, which is parsed
      // against the title to get article, offset and length.
      const std::string text = article + AttributeText(hit, "pos");
      if (text.empty()) continue;
      const std::uint32_t colour = TermColour(agent.getTermColor(AttributeText(hit, "term-id")));
      HvrUtil::CPositionString position(title);
      const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
      if (!position.Parse(wide.c_str())) {
        // One bad hit must not hide the others.
        if (LogLevelEnabled(kLogWarning))
          LogMessage(kLogWarning, "ResourceDisplay", "Search hit position '%s' does not parse; skipped", text.c_str());
        continue;
      }
      // The map entry is made only once a hit has parsed. An article whose hits all fail thus
      // stays out of the map, and its old highlights are dropped later.
      hits[position.GetArticle()].push_back({static_cast<std::int32_t>(position.GetOffset()),
                                             static_cast<std::int32_t>(position.GetLength()),
                                             static_cast<std::int32_t>(colour)});
    }
  }
}

bool SameRanges(const std::vector<CFEdit::HighlightRange>& a, const std::vector<CFEdit::HighlightRange>& b) {
  // Compares pairwise in order, so both lists need the same sorting. The four-iterator form also
  // makes lists of different length unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.offset == y.offset && x.length == y.length;
  });
}

}  // namespace

int ResourceDisplay::HighlightSearchResults() {
  if (edit_ == nullptr) return 0;
  HitMap hits;
  // Without a registered controller `hits` stays empty, and the steps below then remove the
  // highlights the window still has.
  if (frontend::isRegistered<shell::AppController>()) {
    const std::string resourceID = services_.controller != nullptr ? services_.controller->resourceID() : std::string();
    for (frontend::WindowController* window : frontend::implementation<shell::AppController>().listOfAllSearchControllers()) {
      auto* search = dynamic_cast<searchui::SearchController*>(window);
      searchui::SearchAgent* agent = search != nullptr ? search->searchAgent() : nullptr;
      // Windows that are not search controllers, and searches without an agent or results,
      // contribute nothing.
      if (agent == nullptr || agent->totalResultCount() == 0) continue;
      AddAgentHits(*agent, resourceID, title_, hits);
    }
  }
  for (auto& [article, ranges] : hits) {
    // Sorting by offset and length puts equal ranges side by side, which std::unique needs. The
    // sort is stable, so when two searches hit the same range, the colour of the one listed first
    // is kept.
    std::stable_sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) {
      return a.offset != b.offset ? a.offset < b.offset : a.length < b.length;
    });
    ranges.erase(std::unique(ranges.begin(), ranges.end(),
                             [](const auto& a, const auto& b) { return a.offset == b.offset && a.length == b.length; }),
                 ranges.end());
  }

  const auto& current = edit_->GetHighlights();
  bool changed = false;
  const std::uint32_t first = edit_->GetFirstArticle();
  const std::uint32_t last = edit_->GetLastArticle();
  // Must run before the new ranges are stored, since it compares them with the old ones. Only
  // articles between the window's first and last are checked, and the first difference ends the
  // search.
  for (std::uint32_t article = first; !changed && article != CFEdit::kNoArticle && article <= last; ++article) {
    const auto now = current.find(article);
    const auto next = hits.find(article);
    // True when just one side has the article, for instance when it has hits now but had no
    // highlights before.
    if ((now == current.end()) != (next == hits.end())) {
      changed = true;
    } else if (now != current.end() && !SameRanges(now->second, next->second)) {
      changed = true;
    }
    // Leaving at `last` keeps the counter from wrapping to 0 if `last` is the largest 32-bit
    // value.
    if (article == last) break;
  }

  // The articles to clear are collected first, so that SetArticleHighlights is not called while
  // `current` is being walked.
  std::vector<std::uint32_t> dropped;
  for (const auto& [article, ranges] : current) {
    if (hits.find(article) == hits.end()) dropped.push_back(article);
  }
  for (const std::uint32_t article : dropped) edit_->SetArticleHighlights(article, {});
  // Moves the ranges out, so `hits` must not be read after this loop.
  for (auto& [article, ranges] : hits) edit_->SetArticleHighlights(article, std::move(ranges));

  // New ranges are stored for all articles with hits, but the window is redrawn only if an article
  // in its current span differs.
  if (changed) {
    edit_->ClearHighlights();
    edit_->ApplyHighlights(-1, -1, true);
    edit_->Invalidate();
  }
  return 0;
}
