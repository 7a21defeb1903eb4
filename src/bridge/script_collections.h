// Small objects pages hold as values: a data type's file of extra entries
// (VBaggage), the words of a text (VExtractedWords and its VExtractedWord
// items) and a word-break iterator over a text (VTextBreaker). The string
// and integer lists are core/script/script_lists.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/icu/word_break_iterator.h"
#include "platform/script_value.h"
#include "text/words/word_extraction.h"

namespace bridge {

// Scripts see OpenStream(name): the entry's text, or null.
class VBaggage final : public platform::ScriptHostObject {
 public:
  // `path`: the data type file, opened anew by each OpenStream.
  explicit VBaggage(std::string path) : path_(std::move(path)) {}
  const platform::ScriptClass& scriptClass() const override;

  const std::string& path() const { return path_; }
  // The text of the entry named `name`, or nothing after an ERROR line.
  // Names follow IsDataTypeEntryName (files/dtp/data_type_file.h): a refused
  // name is logged as missing.
  std::optional<std::string> openStream(const std::string& name) const;

 private:
  std::string path_;
};

// Scripts see Item(index) and Count. The list is filled once, by the word
// extractor through words(), and never changes afterwards.
class VExtractedWords final : public platform::ScriptHostObject,
                              public std::enable_shared_from_this<VExtractedWords> {
 public:
  const platform::ScriptClass& scriptClass() const override;

  std::vector<ExtractedWord>& words() { return words_; }
  std::size_t count() const { return words_.size(); }
  const ExtractedWord& word(std::size_t index) const { return words_[index]; }

 private:
  std::vector<ExtractedWord> words_;
};

// One word of a list; scripts see Word. Keeps its list alive.
class VExtractedWord final : public platform::ScriptHostObject {
 public:
  // `index` lies inside the list.
  VExtractedWord(std::shared_ptr<const VExtractedWords> parent, std::size_t index)
      : parent_(std::move(parent)), index_(index) {}
  const platform::ScriptClass& scriptClass() const override;

  std::string word() const;
  std::string language() const;

 private:
  std::shared_ptr<const VExtractedWords> parent_;
  std::size_t index_;
};

// Scripts see GetNextWordBreak(position). Keeps copies of its text and
// locale tag.
class VTextBreaker final : public platform::ScriptHostObject {
 public:
  VTextBreaker(const std::string& text, const std::string& locale);
  const platform::ScriptClass& scriptClass() const override;

  // The first word boundary after `position`; the text length when there is
  // none; `position` itself when it lies outside [0, length) or no break
  // iterator can be made for the locale.
  std::int32_t getNextWordBreak(std::int32_t position);
  std::uint32_t textLength() const { return static_cast<std::uint32_t>(text_.size()); }

 private:
  std::u16string text_;
  std::u16string locale_;
  std::unique_ptr<CWordBreakIterator> breaker_;
};

}  // namespace bridge
