// The resource's display options, read from its metadata.
#include <string>

#include "core/xml/xpath_literal.h"
#include "layout/title/title.h"
#include "reswindow/resource_display.h"

namespace {

// The title flag that says the text is Bible text only.
constexpr std::uint32_t kBibleTextOnlyFlag = 0x8;

}  // namespace

XmlDom::XmlElement ResourceDisplay::GetDisplayOption(const std::string& name) const {
  if (resource_ == nullptr) return {};
  const XmlDom::XmlElement metadata = resource_->MetadataElement();
  if (metadata.IsNull()) return {};
  const std::string path =
      "controls/control[@name = 'display']/options/option[@name = " + XPathStringLiteral(name) + "]";
  const XmlDom::XmlNode found = metadata.SelectSingleNode(path.c_str());
  if (found.IsNull() || found.GetNodeType() != 1) return {};
  return XmlDom::XmlElement(found);
}

bool ResourceDisplay::LacksDisplayOption(const std::string& name) const {
  if (!GetDisplayOption(name).IsNull()) return false;
  if (name == "bible-text-only" && title_ != nullptr && (title_->GetTitleFlags() & kBibleTextOnlyFlag) != 0)
    return false;
  return true;
}
