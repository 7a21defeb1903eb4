#include <cstdint>
#include <string_view>
#include <vector>

#include "core/xml/xml_dom.h"
#include "core/xml/xml_lang.h"
#include "diesel/xml/template_xml.h"

namespace {

constexpr int32_t kExactScore = 6;
// A preference that reaches more than this ends the choice.
constexpr int32_t kDecisiveAbove = 4;

// Equal when identical or the same ASCII letter in either case; language
// tags are ASCII, so nothing else needs folding.
bool SameTagText(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  const auto fold = [](char16_t u) -> char16_t { return u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u; };
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// The tag up to its last "-", not counting a leading private-use prefix;
// the whole tag when there is none (en-US: en, x-klingon: x-klingon).
size_t PrimaryLength(std::u16string_view tag, bool upperPrefixToo) {
  const bool privateUse =
      tag.size() >= 2 && tag[1] == u'-' && (tag[0] == u'x' || (upperPrefixToo && tag[0] == u'X'));
  const size_t dash = tag.rfind(u'-');
  if (dash == std::u16string_view::npos || dash < (privateUse ? 2u : 0u)) return tag.size();
  return dash;
}

struct Preference {
  std::u16string_view word;
  size_t primaryLength;
  int32_t bestScore = 0;
  XmlDom::XmlNode bestNode;
};

int32_t Score(const Preference& preference, std::u16string_view tag) {
  const size_t tagPrimary = PrimaryLength(tag, true);
  if (!SameTagText(preference.word.substr(0, preference.primaryLength), tag.substr(0, tagPrimary))) {
    return tag.empty() ? 2 : 1;
  }
  if (SameTagText(preference.word, tag)) return kExactScore;
  if (tag.size() > tagPrimary) return preference.word.size() > preference.primaryLength ? 3 : 4;
  return 5;
}

unicode::ustring XmlLangOf(const XmlDom::XmlNode& node) {
  if (node.GetNodeType() != XmlDom::kElementNode) return {};
  const XmlDom::XmlElement element(node);
  return GetXmlLang(element);
}

std::vector<std::u16string_view> SplitAtBlanks(std::u16string_view list) {
  std::vector<std::u16string_view> words;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(u' ', start);
    if (end == std::u16string_view::npos) end = list.size();
    if (end > start) words.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  if (words.empty()) words.emplace_back();
  return words;
}

}  // namespace

XmlDom::XmlNode MatchLanguage(const char16_t* languages, XmlDom::XmlNodeList& nodes) {
  std::vector<XmlDom::XmlNode> candidates;
  for (XmlDom::XmlNode node = nodes.NextNode(); !node.IsNull(); node = nodes.NextNode()) candidates.push_back(node);
  return MatchLanguage(languages, candidates);
}

XmlDom::XmlNode MatchLanguage(const char16_t* languages, const std::vector<XmlDom::XmlNode>& nodes) {
  std::vector<Preference> preferences;
  for (const std::u16string_view word : SplitAtBlanks(languages ? std::u16string_view(languages) : u"")) {
    preferences.push_back({word, PrimaryLength(word, false), 0, XmlDom::XmlNode()});
  }

  for (const XmlDom::XmlNode& node : nodes) {
    const unicode::ustring lang = XmlLangOf(node);
    const std::u16string_view tag(lang.c_str(), lang.size());
    for (Preference& preference : preferences) {
      if (preference.bestScore == kExactScore) continue;
      const int32_t score = Score(preference, tag);
      if (score > preference.bestScore) {
        preference.bestScore = score;
        preference.bestNode = node;
      }
    }
  }

  // The first preference that fits well enough wins; short of that the best
  // fit, the earlier preference winning ties.
  const Preference* chosen = nullptr;
  int32_t runningMaximum = 0;
  for (const Preference& preference : preferences) {
    if (preference.bestScore > runningMaximum) {
      chosen = &preference;
      runningMaximum = preference.bestScore;
    }
    if (runningMaximum > kDecisiveAbove) break;
  }
  return chosen ? chosen->bestNode : XmlDom::XmlNode();
}
