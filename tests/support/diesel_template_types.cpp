#include "support/diesel_template_types.h"

#include "core/com/progids.h"
#include "support/data_type_library.h"

namespace vestamar::test {

namespace {

constexpr const char* kDigitsMap = "$(IfGroup,1,$(Group,1))";

std::string Element(const std::string& name, const std::string& text) { return "<" + name + ">" + text + "</" + name + ">"; }

std::string Data(const std::string& inner, const std::string& marker = "") {
  return "<data" + (marker.empty() ? "" : " fieldmarker='" + marker + "'") + ">" + inner + "</data>";
}

std::string Render(const std::string& renderTemplate) { return Element("render", Element("template", renderTemplate)); }

std::string Titles(const std::string& form, const std::string& language, const std::string& titles) {
  return "<title-table name='books' form='" + form + "' xml:lang='" + language + "'>" + titles + "</title-table>";
}

}  // namespace

std::string DieselTemplateSettings(const std::vector<std::pair<std::string, std::string>>& methods,
                                   const std::string& renderTemplate) {
  std::string parse;
  for (const auto& [pattern, map] : methods) parse += Element("start-template", pattern) + Element("start-map", map);
  for (const auto& [pattern, map] : methods) parse += Element("end-template", pattern) + Element("end-map", map);
  return Data(Render(renderTemplate) + Element("parse", parse));
}

const std::vector<DieselTemplateType>& DieselTemplateTypes() {
  static const std::vector<DieselTemplateType> types = {
      {u"num",
       Data(Render("^$(Field,1)^") +
            Element("parse",
                    // The second template has no map: it is never tried.
                    Element("start-template", "^([0-9]+)$") + Element("start-template", "^(.*)$") +
                        Element("start-map", kDigitsMap) + Element("end-template", "^([0-9]+)$") +
                        // A map laid out over indented lines.
                        Element("end-map", "$(IfGroup, 1,\n      $(Group,1))")))},
      {u"page", DieselTemplateSettings({{"^([0-9]+|[ivxlcdmIVXLCDM]+)$", "$(IfGroup,1,$(UnFormat,?,$(Group,1)))"}},
                                       "^$(Format,x,$(Field,1))^")},
      {u"book",
       Data(Render("^$(Table,books,$(Field,1))^$(Sp)^$(Field,2)^") +
            Element("parse", Element("start-template", "^(.+) ([0-9]+)$") +
                                 Element("start-map", "$(TableIndex,books,$(Group,1)).$(IfGroup,2,$(Group,2))")) +
            Titles("short", "en",
                   "<title num='1'>Gen</title><title num='2'>Exod</title>"
                   "<title num='0'>Zero</title><title num='x'>Ex</title><title num='-3'>Minus</title>") +
            Titles("long", "en", "<title>Genesis</title><title>Exodus</title>") +
            Titles("short", "de", "<title num='2'>2Mo</title><title num='1'>1Mo</title>") +
            Titles("long", "de", "<title>1. Mose</title><title>2. Mose</title>"))},
      {u"verse",
       Data(Render("^$(Field,1)^:^$(Field,2)^") +
            Element("parse", Element("start-template", "^([0-9]+):([0-9]+)$") +
                                 Element("start-map", "$(IfGroup,1,$(Group,1)).$(IfGroup,2,$(Group,2))") +
                                 Element("end-template", "^([0-9]+)$") + Element("end-map", kDigitsMap)))},
      {u"hash", Data(Render("#$(Field,1)#^#$(Field,2)#"), "#")},
      {u"sub", DieselTemplateSettings({{"^(.+)$", "$(IfGroup,1,$(SubType):$(Group,1))"}}, "^$(SubType)^")},
      {u"plain", DieselTemplateSettings({}, "$(Field,1)")},
      {u"norender", Data(Element("parse", Element("start-template", "^([0-9]+)$") + Element("start-map", kDigitsMap)))},
      {u"single", Data(Render("^$(Field,1)^") + Element("parse", Element("start-template", "^([0-9]+)$") +
                                                                    Element("start-map", kDigitsMap)))},
      // Five IfGroup tests over three groups: three hold (60), four hold (80).
      {u"score", DieselTemplateSettings(
                     {{"^(a)(b)$", "$(IfGroup,1,sixty)$(IfGroup,2,)$(IfGroup,0,)$(IfGroup,5,)$(IfGroup,6,)"},
                      {"^(a)(b)$", "$(IfGroup,1,eighty)$(IfGroup,2,)$(IfGroup,0,)$(IfGroup,1,)$(IfGroup,6,)"}},
                     "^$(Field,1)^")},
      {u"first", DieselTemplateSettings({{"^([0-9]+)$", kDigitsMap}, {".*", "$(NoSuchMacro)"}}, "^$(Field,1)^")},
      {u"broken", DieselTemplateSettings({}, "$(NoSuchMacro)")},
      {u"punct", DieselTemplateSettings({{"^a,b\\)$", "$(IfGroup,0,ok)"}}, "^$(Field,1)^")},
  };
  return types;
}

void addDieselTemplateType(const std::filesystem::path& folder, FakeFileManager& files, const std::u16string& name,
                           const std::string& settings) {
  DataTypeDefinition definition;
  definition.metadata = {{"", nullptr, {}, {}}};
  definition.parseRenderLanguages = {""};
  definition.progId = CLSID_DataTypeStockImpl_QelDataTypeStandardDieselParseRender;
  definition.implementationChildren = settings;
  addDefinition(folder, files, name, definition);
}

}  // namespace vestamar::test
