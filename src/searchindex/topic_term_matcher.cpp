/*
 * Decides for each key of a term tree whether it matches a topic pattern and on which side of it
 * further matches may lie. The constructor settles prefix mode, script class and the form of the
 * pattern once; Match then compares classes and passes keys of the same class to ICU or to
 * MatchInScript. MatchInScript draws units from two collators in step until they differ or end.
 */
#include "searchindex/topic_index.h"

#include "core/icu/collation.h"

namespace SearchUtil {
namespace {

bool IsBreathing(char16_t c) { return c == 0x0313 || c == 0x0314; }
bool IsSyriacDot(char16_t c) { return c == 0x0741 || c == 0x0742; }

// Syriac letters and vowels the topic lists do not tell apart.
bool SyriacAlike(char16_t t, char16_t u) {
  // The relation is not transitive: U+0715 and U+072A are each like U+0716 but not like each
  // other, so it cannot serve as a sort order.
  const auto pair = [](char16_t a, char16_t b) {
    return ((a == 0x0715 || a == 0x072A) && b == 0x0716) || ((a == 0x073A || a == 0x073D) && b == 0x073C);
  };
  return t == u || pair(t, u) || pair(u, t);
}

}  // namespace

CTopicTermMatcher::CTopicTermMatcher(const char16_t* pattern, std::uint32_t mode, std::uint16_t version)
    : mode_(mode), version_(version) {
  std::u16string text(pattern != nullptr ? pattern : u"");
  // A trailing star asks for a prefix match: "grac*" becomes "grac" with the prefix bit set. It is
  // removed first, so that the class and both stored forms are taken from the bare text.
  if (!text.empty() && text.back() == u'*') {
    text.pop_back();
    mode_ |= kTopicMatchPrefix;
  }
  plain_ = std::make_shared<CTermRangeMatcher>(text.c_str(), (mode_ & kTopicMatchPrefix) ? 13 : 0, kCollatorPrimary);
  scriptClass_ = TopicScriptClass(version_, text.c_str());
  pattern_ = scriptClass_ != kTopicScriptNone ? topic::Decomposed(text.data(), text.size())
                                              : unicode::ustring(text.data(), text.size());
}

std::uint32_t CTopicTermMatcher::Match(const CTerm& key) const {
  const char16_t* text = key.IsNull() ? u"" : key.c_str();
  const int keyClass = TopicScriptClass(version_, text);
  // Classes are ordered as in the trees: a Greek pattern (1) at a Hebrew key (2) can only match
  // before that key.
  if (scriptClass_ < keyClass) return kMatchBefore;
  if (scriptClass_ > keyClass) return kMatchAfter;
  if (scriptClass_ == kTopicScriptNone) return plain_->Match(key);
  // The temporary lives until the call returns, so the borrowed pointer stays valid throughout
  // MatchInScript.
  return MatchInScript(topic::DecomposedText(text, key.Length()).c_str());
}

std::uint32_t CTopicTermMatcher::MatchInScript(const char16_t* key) const {
  // A prefix match ignores marks even when the caller did not ask for it.
  const bool ignoreMarks = (mode_ & (kTopicMatchPrefix | kTopicMatchIgnoreMarks)) != 0;
  topic::LanguageCollatorSlot patternSlot, keySlot;
  topic::LanguageCollator* const patternUnits =
      topic::MakeLanguageCollator(patternSlot, scriptClass_, pattern_.c_str(), mode_, version_);
  topic::LanguageCollator* const keyUnits = topic::MakeLanguageCollator(keySlot, scriptClass_, key, mode_, version_);
  const bool greek = scriptClass_ == kTopicScriptGreek;
  const bool syriac = scriptClass_ == kTopicScriptSyriac;
  bool matched = false;
  std::uint32_t answer = 0;
  char16_t t = patternUnits->NextUnit();
  char16_t u = keyUnits->NextUnit();
  for (;;) {
    if (greek && ignoreMarks) {
      // A breathing found on one side only is skipped there, so a pattern without it still lines
      // up with the key.
      if (IsBreathing(t) && !IsBreathing(u)) t = patternUnits->NextUnit();
      if (IsBreathing(u) && !IsBreathing(t)) u = keyUnits->NextUnit();
    }
    if (syriac && ignoreMarks && !SyriacAlike(t, u)) {
      if (IsSyriacDot(t) && !IsSyriacDot(u)) t = patternUnits->NextUnit();
      // The units are compared again because the line above may have moved t on to one that now
      // agrees with u.
      if (!SyriacAlike(t, u) && IsSyriacDot(u) && !IsSyriacDot(t)) u = keyUnits->NextUnit();
    }
    const bool alike = syriac ? SyriacAlike(t, u) : t == u;
    if (!alike) {
      // The end unit 0 is smaller than any other, so a pattern that ends first lands here. In
      // prefix mode that is a match, with more possible on both sides.
      if (t < u) answer = ((mode_ & kTopicMatchPrefix) && t == 0) ? kMatchThis | kMatchBefore | kMatchAfter : kMatchBefore;
      else answer = kMatchAfter;
      break;
    }
    if (t == 0 || u == 0) {
      answer = kMatchThis | kMatchBefore | kMatchAfter;
      // The flags are complete only once both texts are read to the end. Words that differ just in
      // these marks do not match, but the search goes on both ways.
      if (syriac && static_cast<topic::SyriacCollator&>(*patternUnits).MarkFlags() !=
                        static_cast<topic::SyriacCollator&>(*keyUnits).MarkFlags())
        answer = kMatchBefore | kMatchAfter;
      break;
    }
    matched = true;
    t = patternUnits->NextUnit();
    u = keyUnits->NextUnit();
  }
  // The tree's order knows nothing of the mode's foldings, so once a unit has agreed, a difference
  // further on cannot rule out either side. If the very first units differ, the one-sided answer
  // stands.
  if (matched && (ignoreMarks || (mode_ & (kTopicMatchDropDagesh | kTopicMatchVavHolam))))
    answer |= kMatchBefore | kMatchAfter;
  return answer;
}

}  // namespace SearchUtil
