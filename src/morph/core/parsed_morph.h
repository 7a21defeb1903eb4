// A morphology code parsed from its text form "prefix.code"; the base of the
// scheme classes, which refine it through the three hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "morph/core/morph_element.h"
#include "morph/core/morph_text.h"

namespace MorphUtil {

class CParsedMorph {
 public:
  CParsedMorph() = default;
  virtual ~CParsedMorph() = default;
  CParsedMorph(const CParsedMorph&) = delete;
  CParsedMorph& operator=(const CParsedMorph&) = delete;

  // Parses the whole text into this object; false for a code that is not usable.
  bool Parse(const MorphText& text);
  // The same for a NUL-terminated text; null fails.
  bool Parse(const char16_t* text) { return text && Parse(MakeText(text)); }

  const MorphText& GetPrefix() const { return prefix_; }
  const MorphText& GetText() const { return text_; }
  const MorphText& GetCode() const { return code_; }

  size_t GetElementCount() const { return elements_.size(); }
  const MorphElement* GetElement(size_t index) const { return elements_.At(index); }
  const MorphElementList& GetElements() const { return elements_; }

  void AppendElements(size_t n, char16_t letter);
  void InsertElements(size_t index, size_t n, char16_t letter);
  void Clear();

  MorphText GetNormalizedText() const;

  // Reads one element starting at `pos` and returns how many units it took
  // (at least one while pos is inside the text, none at its end).
  static size_t ParseElement(std::u16string_view code, size_t pos, MorphElement& element);
  // Reads a whole code into a list; "*" ends it and marks the list open.
  static void ParseElements(std::u16string_view code, MorphElementList& list);

 protected:
  // May check the prefix and rewrite either text; false refuses the code.
  virtual bool OnBeforeParseReference(std::u16string& prefix, std::u16string& code);
  // Runs after the elements are read; may complete them; false refuses the code.
  virtual bool Validate();
  // May extend the normalised text.
  virtual void OnFormatText(std::u16string& text) const;
  // Resets the scheme's own fields before each parse.
  virtual void ResetSchemeFields() {}

  MorphElementList& Elements() { return elements_; }
  // First letter of the first element, 0 when there is none.
  char16_t FirstLetter() const;
  // True when the first element is a single letter and the code is not open at its end.
  bool IsPaddable() const;

 private:
  MorphElementList elements_;
  MorphText prefix_;
  MorphText code_;
  MorphText text_;
};

}  // namespace MorphUtil
