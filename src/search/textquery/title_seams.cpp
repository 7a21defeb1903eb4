/*
 * Forwards text operations to CLString and script lookups to CLanguage, adapting arguments and
 * results on the way. The class keeps no state here, so callers can share the one object that
 * Instance returns.
 */
#include "search/textquery/title_seams.h"

#include "text/langtable/language.h"
#include "text/lstring/lstring.h"

namespace KardoRes {

bool LandedTextQueryStrings::NextWord(const CLString& text, int pos, int& start, int& end) const {
  return text.GetNextWord(pos, &start, &end) != 0;
}

// Changes the caller's string in place; const covers only this helper.
void LandedTextQueryStrings::NormalizeWord(CLString& word) const { word.PrepareWordForSearch(0); }

void LandedTextQueryStrings::NormalizeText(CLString& text) const { text.PrepareTextForSearch(0); }

// CLString takes a pointer and a count, so the vector is split into the two.
void LandedTextQueryStrings::RemoveCharTypes(CLString& text, const std::vector<int8_t>& types) const {
  text.RemoveCharTypes(types.data(), static_cast<int>(types.size()));
}

void LandedTextQueryStrings::ReplaceCharType(CLString& text, int type, char16_t with) const {
  text.ReplaceCharType(type, with);
}

void LandedTextQueryStrings::CollapseSpaces(CLString& text) const { text.CollapseSpaces(); }

int LandedTextQueryStrings::FindCharTypes(const CLString& text, const std::vector<int8_t>& types) const {
  return text.FindCharTypes(types.data(), static_cast<int>(types.size()));
}

int LandedTextQueryStrings::LanguageKind(int /*languageId*/) const { return 0; }

int LandedTextQueryStrings::LanguageScript(int languageId) const {
  const CLanguage* language = CLanguage::FindLanguage(languageId);
  // An id with no language entry answers 0.
  return language != nullptr ? language->GetCharSet() : 0;
}

const LandedTextQueryStrings& LandedTextQueryStrings::Instance() {
  // Built on the first call; the language makes that initialisation happen once even when threads
  // race to it.
  static const LandedTextQueryStrings strings;
  return strings;
}

}  // namespace KardoRes
