/*
 * Turns the tagged elements of a text range into lemma records and picks the one a word link
 * should follow. getLemmasFromElements walks the elements once, in order, while Words holds the
 * record that later elements add their details to. A record enters the result only when a text
 * lemma or a Strong's number gives it a reference. bestLemma then runs through the records with
 * compareLemmas. Separately, parseLemmaOverrides reads a text of word pairs into a map.
 */
#include "shell/commands/lemma_records.h"

#include <sstream>

namespace shell {
namespace {

bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Each single space separates, so "a  b" gives "a", an empty word and "b", and an empty text gives
// one empty word.
std::vector<std::string> words(const std::string& fields) {
  std::vector<std::string> split;
  std::size_t start = 0;
  while (true) {
    std::size_t space = fields.find(' ', start);
    split.push_back(fields.substr(start, space == std::string::npos ? space : space - start));
    if (space == std::string::npos) return split;
    start = space + 1;
  }
}

bool holds(const std::vector<std::string>& list, std::string_view word) {
  for (const std::string& item : list)
    if (item == word) return true;
  return false;
}

// The word being read: a record not yet listed, or one already in the list
// (later elements of the word still add to it).
class Words {
 public:
  explicit Words(std::vector<LemmaRecord>& list) : list_(list) {}
  // Listed records are reached by index because push_back may move them. A reference from here
  // must be fetched again after begin() or list().
  LemmaRecord& current() { return listed_ ? list_[index_] : pending_; }
  bool isListed() const { return listed_; }
  // Details gathered for a record that was never listed are dropped here; listed records stay in
  // the list.
  void begin() {
    pending_ = LemmaRecord();
    listed_ = false;
  }
  void list() {
    if (listed_) return;
    list_.push_back(pending_);
    index_ = list_.size() - 1;
    listed_ = true;
  }

 private:
  std::vector<LemmaRecord>& list_;
  LemmaRecord pending_;
  std::size_t index_ = 0;
  bool listed_ = false;
};

}  // namespace

std::vector<LemmaRecord> getLemmasFromElements(const std::vector<LemmaElement>& elements) {
  std::vector<LemmaRecord> records;
  Words word(records);
  std::string wordNumber;
  const std::optional<std::string>* previousRange = nullptr;
  for (const LemmaElement& element : elements) {
    // A change of range starts a new word. An element without a range never does, but the next one
    // with a range will: for ranges A, A, none, A, a word starts at the first and the fourth.
    if (element.range && (previousRange == nullptr || !*previousRange || **previousRange != *element.range))
      word.begin();
    previousRange = &element.range;

    const std::string type = element.reference.substr(0, element.reference.find('.'));
    const std::vector<std::string> fieldWords = words(element.fields);
    LemmaRecord* record = &word.current();
    if (type == "wn") {
      // The number stays in force until the next "wn" element, across changes of range, and is
      // copied into each text lemma that follows.
      wordNumber = element.reference;
      word.begin();
    } else if (startsWith(type, "text") && holds(fieldWords, "lemma")) {
      // Skips the five characters of "text+", so "text+he" gives "he" and plain "text" gives no
      // language.
      const std::string language = type.size() > 5 ? type.substr(5) : std::string();
      if (language == "x-tl") {
        record->transliterated = element.reference;
        continue;
      }
      // A second lemma within the same word gets a record of its own. The pointer is fetched again
      // because begin() has switched to a fresh record.
      if (!record->reference.empty()) word.begin();
      record = &word.current();
      record->reference = element.reference;
      record->language = language;
      record->isText = true;
      record->fields = element.fields;
      record->ketiv = holds(fieldWords, "ketiv");
      record->qere = holds(fieldWords, "qere");
      record->position = element.range ? element.position : std::string();
      record->wordNumber = wordNumber;
      word.list();
    } else if (startsWith(type, "text")) {
      // The first gloss and the first literal text have their own fields; whatever finds no free
      // field goes to the alternates.
      if (record->glossReference.empty() && holds(fieldWords, "gloss"))
        record->glossReference = element.reference;
      else if (record->literalReference.empty() && holds(fieldWords, "literal"))
        record->literalReference = element.reference;
      else
        record->alternateText.push_back(element.reference);
    } else if (startsWith(type, "hg")) {
      if (record->homographDistinctor.empty()) record->homographDistinctor = element.reference;
    } else if (type.find("morph") != std::string::npos || type == "tvm") {
      record->morphMap[type].push_back(element.reference);
    } else if (startsWith(type, "strongs")) {
      // Next to a text lemma a Strong's number is only a detail of it. Otherwise it becomes a
      // record itself, and a second number in that word makes another.
      if (!record->reference.empty() && !startsWith(record->reference, "strongs")) {
        record->strongsNumbers.push_back(element.reference);
        continue;
      }
      // While the list is empty, the pending record is kept with what it has gathered so far.
      if (!records.empty()) word.begin();
      record = &word.current();
      record->reference = element.reference;
      record->language.clear();
      record->isText = false;
      word.list();
    } else if (startsWith(type, "genre")) {
      record->genres.push_back(element.reference);
    }
  }
  return records;
}

// The "P" rule applies only when both records have a code, and looks at the first code of each.
// Otherwise length decides: references of 12 and 9 characters give 9 - 12 = -3, so the longer goes
// first. Sizes are cast before subtracting because unsigned values would wrap.
int compareLemmas(const LemmaRecord& a, const LemmaRecord& b) {
  constexpr const char* kHebrewMorphology = "hvr-morph+he";
  auto code = [&](const LemmaRecord& record) -> const std::string* {
    auto found = record.morphMap.find(kHebrewMorphology);
    return found == record.morphMap.end() || found->second.empty() ? nullptr : &found->second.front();
  };
  const std::string* codeA = code(a);
  const std::string* codeB = code(b);
  if (codeA != nullptr && codeB != nullptr) {
    const bool pronounA = !codeA->empty() && codeA->back() == 'P';
    const bool pronounB = !codeB->empty() && codeB->back() == 'P';
    if (pronounA && !pronounB) return 1;
    if (pronounB && !pronounA) return -1;
  }
  return static_cast<int>(b.reference.size()) - static_cast<int>(a.reference.size());
}

// On a tie the earlier record stays. The result points into records, which must outlive it.
const LemmaRecord* bestLemma(const std::vector<LemmaRecord>& records) {
  const LemmaRecord* best = nullptr;
  for (const LemmaRecord& record : records)
    if (best == nullptr || compareLemmas(record, *best) < 0) best = &record;
  return best;
}

// Words after the second are ignored, a line with only one is skipped, and the first pair for a
// source wins.
std::map<std::string, std::string> parseLemmaOverrides(const std::string& text) {
  std::map<std::string, std::string> overrides;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream pair(line.substr(0, line.find('#')));
    std::string source;
    std::string target;
    if (pair >> source >> target) overrides.emplace(source, target);
  }
  return overrides;
}

}  // namespace shell
