// The XML utility of ScriptUtil.
#include <vector>

#include "bridge/script_text.h"
#include "bridge/script_util.h"
#include "core/script/script_arguments.h"
#include "core/script/script_xml.h"
#include "core/xml/xml_lang.h"
#include "text/language/language_match.h"
#include "text/richtext/escape_xml.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptValue;
using script::Arguments;
using script::RequiredText;

namespace {

std::string PreparedText(const std::string& text, const char16_t* element) {
  unicode::ustring prepared = EngineString(text);
  EscapeXml(prepared, element, nullptr, 0);
  return ScriptString(prepared);
}

struct LanguageNode {
  XmlDom::XmlNode node;
  unicode::ustring language;
};

const ScriptMethod kXmlUtilMethods[] = {
    {"PrepareTextForXML", 1,
     [](ScriptHostObject&, Arguments arguments) {
       return ScriptValue::string(PrepareTextForXML(RequiredText(arguments, 0, "strText != nil")));
     }},
    {"PrepareTextForXML2", 2,
     [](ScriptHostObject&, Arguments arguments) {
       const std::string& text = RequiredText(arguments, 0, "strText != nil");
       const unicode::ustring element = EngineString(RequiredText(arguments, 1, "langElement != nil"));
       return ScriptValue::string(PreparedText(text, element.c_str()));
     }},
    {"MatchLanguage", 2,
     [](ScriptHostObject&, Arguments arguments) {
       const unicode::ustring languages = EngineString(RequiredText(arguments, 0, "language != nil"));
       auto* list = arguments[1].hostObjectAs<::VXmlNodeList>();
       script::CheckParameter(list != nullptr, "nodeList != nil");
       std::vector<LanguageNode> nodes;
       list->reset();
       for (XmlDom::XmlNode node = list->nextNode(); !node.IsNull(); node = list->nextNode()) {
         const XmlDom::XmlElement element(node);
         nodes.push_back({node, element.IsNull() ? unicode::ustring() : GetXmlLang(element)});
       }
       const auto chosen = BestLanguageMatchForList(languages.view(), nodes.begin(), nodes.end(),
                                                    [](const LanguageNode& entry) { return entry.language.view(); });
       if (chosen == nodes.end()) return ScriptValue::null();
       return ScriptValue::hostObject(std::make_shared<::VXmlElement>(chosen->node.CloneNode(true)));
     }},
};
const ScriptClass kXmlUtilClass{"VXmlUtil", kXmlUtilMethods, {}};

}  // namespace

const ScriptClass& VXmlUtil::scriptClass() const { return kXmlUtilClass; }

std::string PrepareTextForXML(const std::string& text) { return PreparedText(text, nullptr); }

}  // namespace bridge
