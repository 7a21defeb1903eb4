// The HTML utility of ScriptUtil. Markup it hands out goes through the HTML
// sanitiser first.
#include "bridge/html_sanitizer.h"
#include "bridge/script_text.h"
#include "bridge/script_util.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_xml.h"
#include "text/richtext/clean_rendered_text.h"
#include "text/richtext/render_rich_text.h"
#include "text/richtext/render_text_as_html.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptValue;
using script::Arguments;

namespace {

// What a URL may hold as it is: letters, digits and the reserved and
// unreserved marks; everything else is escaped.
bool IsUrlCharacter(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-': case '.': case '_': case '~': case '!': case '$': case '&': case '\'': case '*':
    case '+': case ',': case ';': case '=': case '/': case '?': case '@': case '#':
      return true;
    default:
      return false;  // "(", ")" and ":" too: pages put the result inside command strings
  }
}

// The node list's remaining nodes from its cursor, each serialised and
// cleaned; the cursor ends at the end.
std::string RenderNodes(::VXmlNodeList& list) {
  std::string out;
  for (XmlDom::XmlNode node = list.nextNode(); !node.IsNull(); node = list.nextNode()) {
    unicode::ustring text = EngineString(::VXmlElement(node).description());
    CleanRenderedText(text);
    out += ScriptString(text);
  }
  return out;
}

const ScriptMethod kHtmlUtilMethods[] = {
    {"EscapeURLText", 1,
     [](ScriptHostObject&, Arguments arguments) {
       return ScriptValue::string(EscapeURLText(script::OptionalText(arguments, 0)));
     }},
    {"RenderText", 1,
     [](ScriptHostObject&, Arguments arguments) {
       unicode::ustring text = EngineString(script::OptionalText(arguments, 0));
       RenderTextAsHtml(text);
       return ScriptValue::string(ScriptString(text));
     }},
    {"RenderRichText", 1,
     [](ScriptHostObject&, Arguments arguments) {
       const ScriptValue& content = arguments[0];
       script::CheckParameter(!content.isNull() && !content.isUndefined(), "content != nil");
       if (auto* list = content.hostObjectAs<::VXmlNodeList>()) {
         return ScriptValue::string(SanitizeHtml(RenderNodes(*list)));
       }
       if (!content.isString()) {
         if (LogLevelEnabled(kLogError)) {
           LogMessage(kLogError, "HtmlUtil", "Invalid parameter type passed to VHtmlUtil -renderRichText");
         }
         return ScriptValue::null();
       }
       return ScriptValue::string(RichTextAsHtml(content.asString()));
     }},
};
const ScriptClass kHtmlUtilClass{"VHtmlUtil", kHtmlUtilMethods, {}};

}  // namespace

const ScriptClass& VHtmlUtil::scriptClass() const { return kHtmlUtilClass; }

std::string RichTextAsHtml(const std::string& rich) {
  unicode::ustring out;
  RenderRichText(kRenderXml, rich.c_str(), out);
  return SanitizeHtml(ScriptString(out));
}

std::string EscapeURLText(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsUrlCharacter(byte)) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
  return out;
}

}  // namespace bridge
