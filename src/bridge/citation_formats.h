// Citations for pages and windows, over the engine's library tools:
// - `VCitationFormats` (Application.CitationFormats): the installed formats
//   by name (Item) and position (ItemAtIndex), the name and title maps of
//   the preferences window, and the bibliographic citation of a resource;
// - `VCitationFormat`: one format, OpenRenderer;
// - `VCitationRenderer`: Load citation data (an XML element), Render a style;
// - `VMetadataConverter` (Application.MetadataConverter): Convert metadata
//   between the engine's forms ("usmarc-base64", "dc-qel", "citation-qel"...).
//
//   var renderer = Application.CitationFormats.Item('Standard').OpenRenderer();
//   renderer.Load(Application.MetadataConverter.Convert('dc-qel', dc, 'citation-qel', 'basic'));
//   renderer.Render('bibliographic');
//
// A page listing many resources renders a slice of a librarian list in one
// call: RenderCitationsAsHTML(formatName, resources, start, count) gives
// each resource's bibliographic citation as the HTML utility's
// RenderRichText makes it, or null for a resource that has none.
//
// A failed engine call is logged (facility "CitationFormats", the
// converter's "MetadataConverter") and answers null or "". Each wrapper keeps
// the engine objects that made its own alive (a renderer its format, a
// format the collection), not their wrappers. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bridge/catalogue_lookup.h"
#include "core/xml/xml_dom.h"
#include "frontend/bridge.h"
#include "frontend/shell.h"
#include "platform/script_value.h"

class DIQelCitationFormat;
class DIQelCitationRenderer;
class IQelCitationFormats;
class IQelFileManager;
class IQelMetadataConverter;
class VXmlElement;

namespace platform {
class UserDefaults;
}

namespace bridge {

class VCitationFormat;
class VCitationRenderer;
class VMetadataConverter;

class VCitationFormats final : public platform::ScriptHostObject, public CitationFormats {
 public:
  struct Services {
    // What the engine's collection reads the formats through (the file
    // manager's "CitationFormats" category); it outlives the object.
    IQelFileManager* fileManager = nullptr;
    // "CitationStyle", the name of the user's format; none: the first.
    const platform::UserDefaults* defaults = nullptr;
    CatalogueLookup catalogue;
    std::shared_ptr<VMetadataConverter> converter;
    // Shows a status text on the splash window while the collection is made.
    std::function<void(const std::string&)> showSplashText;
  };

  // Makes the engine's collection over the file manager and reads every
  // format's name and title once.
  explicit VCitationFormats(Services services);
  ~VCitationFormats() override;

  const platform::ScriptClass& scriptClass() const override;

  // Null (logged) for a name no format has.
  std::shared_ptr<VCitationFormat> formatForString(const std::string& name) const;
  // Null (logged) past the end; a negative index fails the parameter check.
  std::shared_ptr<VCitationFormat> formatAtIndex(std::int32_t index) const;

  // CitationFormats
  const std::map<std::string, std::string>& nameToTitleMap() const override { return nameToTitleMap_; }
  const std::map<std::string, std::string>& titleToNameMap() const override { return titleToNameMap_; }
  std::optional<std::string> bibliographicCitationForResourceID(const std::string& resourceID) override;

  // The bibliographic citation of each resource in the format, as sanitised
  // HTML; none for a resource without citation data or a rendering. None at
  // all (logged) for a name no format has.
  std::optional<std::vector<std::optional<std::string>>> citationsAsHtml(
      const std::string& name, std::span<const shell::ResourceRef> resources) const;

 private:
  // The citation data of what a metadata document holds at `context` and
  // below: from the MARC record, else the Dublin Core metadata; null when
  // it gives none.
  std::shared_ptr<VXmlElement> citationData(const XmlDom::XmlNode& context) const;

  Services services_;
  std::shared_ptr<IQelCitationFormats> formats_;
  std::map<std::string, std::string> nameToTitleMap_;
  std::map<std::string, std::string> titleToNameMap_;
};

class VCitationFormat final : public platform::ScriptHostObject {
 public:
  explicit VCitationFormat(std::shared_ptr<DIQelCitationFormat> format) : format_(std::move(format)) {}
  const platform::ScriptClass& scriptClass() const override;

  // "" (logged) when the engine gives none.
  std::string name() const;
  // The English title; "" (logged) when the engine gives none.
  std::string title() const;
  // Null (logged) when the format opens none.
  std::shared_ptr<VCitationRenderer> openRenderer() const;

 private:
  std::shared_ptr<DIQelCitationFormat> format_;
};

class VCitationRenderer final : public platform::ScriptHostObject {
 public:
  explicit VCitationRenderer(std::shared_ptr<DIQelCitationRenderer> renderer) : renderer_(std::move(renderer)) {}
  const platform::ScriptClass& scriptClass() const override;

  // A "citation-data" element; anything else is refused (logged).
  void load(const XmlDom::XmlElement& element);
  // The citation in the style; none (logged on failure) when it gives none.
  std::optional<std::string> render(const std::string& style);

 private:
  std::shared_ptr<DIQelCitationRenderer> renderer_;
};

class VMetadataConverter final : public platform::ScriptHostObject {
 public:
  // The one converter, made at the first call.
  static const std::shared_ptr<VMetadataConverter>& sharedInstance();
  // Over a new engine converter (none: every conversion is logged and null).
  VMetadataConverter();
  ~VMetadataConverter() override;

  const platform::ScriptClass& scriptClass() const override;

  // The source data is text (a string) or an XML element object; anything
  // else gives null without asking the engine. A new element, or null when
  // the engine gives none (logged when it fails).
  std::shared_ptr<VXmlElement> convert(const std::string& sourceFormat, const platform::ScriptValue& sourceData,
                                       const std::string& destinationFormat, const std::string& sensitivity) const;

 private:
  std::shared_ptr<IQelMetadataConverter> converter_;
};

}  // namespace bridge
