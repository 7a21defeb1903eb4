#include "searchui/query/advanced_query_parser_object.h"

#include "core/script/script_arguments.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"

namespace searchui {

namespace {

using platform::ScriptHostObject;
using platform::ScriptValue;
using script::Arguments;

VAdvancedQueryParser& ParserOf(ScriptHostObject& self) { return static_cast<VAdvancedQueryParser&>(self); }

const platform::ScriptMethod kMethods[] = {
    {"parse", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& query = script::RequiredText(arguments, 0, "query != nil");
       return ScriptValue::hostObject(ParserOf(self).parse(query, script::OptionalText(arguments, 1)));
     }},
    {"translateAdvancedQuery", 3,
     [](ScriptHostObject& self, Arguments arguments) {
       const VXmlElement* element = arguments[0].hostObjectAs<VXmlElement>();
       VXmlDocument* document = arguments[2].hostObjectAs<VXmlDocument>();
       script::CheckParameter(element != nullptr, "element != nil");
       script::CheckParameter(document != nullptr, "document != nil");
       return ScriptValue::hostObject(
           ParserOf(self).translateAdvancedQuery(*element, script::OptionalText(arguments, 1), *document));
     }},
};
const platform::ScriptClass kClass{"VAdvancedQueryParser", kMethods, {}};

}  // namespace

const platform::ScriptClass& VAdvancedQueryParser::scriptClass() const { return kClass; }

std::shared_ptr<VXmlElement> VAdvancedQueryParser::parse(const std::string& query, const std::string& language) {
  const unicode::ustring units = UTF8ToUString(query.data(), query.size());
  strQuery1_.assign(units.c_str(), units.size());
  strLanguage1_ = language;
  return std::make_shared<VXmlElement>(parser_.Parse(strQuery1_.c_str()));
}

std::shared_ptr<VXmlElement> VAdvancedQueryParser::translateAdvancedQuery(const VXmlElement& element,
                                                                         const std::string& language,
                                                                         VXmlDocument& document) {
  strLanguage1_ = language;
  const XmlDom::XmlElement tree = element.xmlElement();
  if (tree.IsNull()) return std::make_shared<VXmlElement>(element.xmlNode());
  XmlDom::XmlDocument translation = document.xmlDocument();
  const XmlDom::XmlElement query = parser_.Translate(tree, strLanguage1_.c_str(), translation);
  document = VXmlDocument(translation);
  return std::make_shared<VXmlElement>(query);
}

}  // namespace searchui
