// The resource's display options, read from its metadata.
#include <string>

#include "layout/title/title.h"
#include "reswindow/resource_display.h"

namespace {

// The title flag that says the text is Bible text only.
constexpr std::uint32_t kBibleTextOnlyFlag = 0x8;

// An XPath string literal of the name: quoted with whichever quote it lacks,
// else pieced together with concat(), so no name changes the expression.
std::string XPathLiteral(const std::string& name) {
  if (name.find('"') == std::string::npos) return "\"" + name + "\"";
  if (name.find('\'') == std::string::npos) return "'" + name + "'";
  std::string literal = "concat(";
  std::size_t start = 0;
  while (true) {
    const std::size_t quote = name.find('"', start);
    literal += "\"" + name.substr(start, quote - start) + "\"";
    if (quote == std::string::npos) break;
    literal += ", '\"', ";
    start = quote + 1;
  }
  return literal + ")";
}

}  // namespace

XmlDom::XmlElement CKardoResourceDisplay::GetDisplayOption(const std::string& name) const {
  if (resource_ == nullptr) return {};
  const XmlDom::XmlElement metadata = resource_->MetadataElement();
  if (metadata.IsNull()) return {};
  const std::string path =
      "controls/control[@name = 'display']/options/option[@name = " + XPathLiteral(name) + "]";
  const XmlDom::XmlNode found = metadata.SelectSingleNode(path.c_str());
  if (found.IsNull() || found.GetNodeType() != 1) return {};
  return XmlDom::XmlElement(found);
}

bool CKardoResourceDisplay::LacksDisplayOption(const std::string& name) const {
  if (!GetDisplayOption(name).IsNull()) return false;
  if (name == "bible-text-only" && title_ != nullptr && (title_->GetTitleFlags() & kBibleTextOnlyFlag) != 0)
    return false;
  return true;
}
