// The advanced query parser as the Bible speed search's page reaches it:
// parsing and translating in two steps, over the script XML objects. It
// stands on its own; making one touches nothing the pages share.
#pragma once

#include <memory>
#include <string>

#include "core/script/script_xml.h"
#include "platform/script_value.h"
#include "searchui/query/advanced_query_parser.h"

namespace searchui {

class VAdvancedQueryParser final : public platform::ScriptHostObject {
 public:
  // Cannot fail: the parser has nothing to load.
  VAdvancedQueryParser() = default;

  const platform::ScriptClass& scriptClass() const override;

  // The parse tree root of `query` (UTF-8, parsed as written: no language
  // markup conversion), or an element over a null node when it does not parse.
  std::shared_ptr<VXmlElement> parse(const std::string& query, const std::string& language);
  // The translation of a parse tree; `document` then holds the translation's
  // document. A null element comes back as it was given.
  std::shared_ptr<VXmlElement> translateAdvancedQuery(const VXmlElement& element, const std::string& language,
                                                      VXmlDocument& document);

  const std::u16string& lastQuery() const { return strQuery1_; }
  const std::string& lastLanguage() const { return strLanguage1_; }

 private:
  std::u16string strQuery1_;
  std::string strLanguage1_;
  CQelAdvancedQueryParser parser_;
};

}  // namespace searchui
