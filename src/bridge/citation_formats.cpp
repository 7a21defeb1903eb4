/*
 * Turns a library resource's metadata into a finished citation by driving the engine's components.
 * The MARC or Dublin Core record is picked out of the resource's XML, the converter rewrites it as
 * a citation element, and a renderer opened from a chosen format loads that element and renders it
 * in a named style. Load has to precede Render, because the renderer holds the data between the
 * two calls. Engine calls run through Guarded, and their failures are logged here. The script
 * tables at the top expose the same methods to pages.
 */
#include "bridge/citation_formats.h"

#include <climits>
#include <cstdint>
#include <utility>

#include "bridge/engine_calls.h"
#include "bridge/librarian_objects.h"
#include "bridge/script_util.h"
#include "bridge/script_results.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/citation_formats.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/metadata_converter.h"
#include "core/log/log.h"
#include "core/log/loglib.h"
#include "core/script/script_arguments.h"
#include "core/script/script_metadata.h"
#include "core/script/script_xml.h"
#include "frontend/shell.h"
#include "platform/user_defaults.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptValue;
using script::Arguments;

namespace {

constexpr const char* kCitationFormatsFacility = "CitationFormats";
constexpr const char* kConverterFacility = "MetadataConverter";
constexpr const char* kSplashText = "Initializing COM...";
constexpr const char* kCitationStyleKey = "CitationStyle";
// Shared by load and render: the same text is logged when either call fails.
constexpr const char* kLoadFailure = "VCitationRenderer unable to load XML data";

void LogFailure(const char* facility, const std::string& message) {
  if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, facility, message);
}

// The source forms the engine's converter reads as text; the others it
// reads as an XML element (or knows none of).
bool TakesText(const std::string& sourceFormat) { return sourceFormat == "usmarc" || sourceFormat == "usmarc-base64"; }

// ---- script tables

const ScriptMethod kFormatsMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& name = script::RequiredText(arguments, 0, "formatName != nil");
       return HostValue(Self<VCitationFormats>(self).formatForString(name));
     }},
    {"ItemAtIndex", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return HostValue(Self<VCitationFormats>(self).formatAtIndex(script::IntegerArgument(arguments[0])));
     }},
    {"RenderCitationsAsHTML", 4,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& name = script::RequiredText(arguments, 0, "formatName != nil");
       const auto* list = arguments[1].hostObjectAs<VLibrarianResources>();
       script::CheckParameter(list != nullptr, "[resources isKindOfClass:[VLibrarianResources class]]");
       // The last two arguments choose the part of the list to render. Null as the whole answer
       // means the format could not be had; otherwise the page gets one entry per resource of the
       // slice, with null where there is no citation, so positions still match.
       const auto citations = Self<VCitationFormats>(self).citationsAsHtml(
           name, list->slice(script::IntegerArgument(arguments[2]), script::IntegerArgument(arguments[3])));
       if (!citations) return ScriptValue::null();
       std::vector<ScriptValue> values;
       values.reserve(citations->size());
       for (const std::optional<std::string>& citation : *citations)
         values.push_back(citation ? ScriptValue::string(*citation) : ScriptValue::null());
       return ScriptValue::list(std::move(values));
     }},
};
const ScriptClass kFormatsClass{"VCitationFormats", kFormatsMethods, {}};

const ScriptMethod kFormatMethods[] = {
    {"OpenRenderer", 0,
     [](ScriptHostObject& self, Arguments) { return HostValue(Self<VCitationFormat>(self).openRenderer()); }},
};
const ScriptClass kFormatClass{"VCitationFormat", kFormatMethods, {}};

const ScriptMethod kRendererMethods[] = {
    {"Load", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       // An argument that is no XML element becomes a null element, which load passes to the
       // engine as a null pointer.
       const auto* element = arguments[0].hostObjectAs<VXmlElement>();
       Self<VCitationRenderer>(self).load(element != nullptr ? element->xmlElement() : XmlDom::XmlElement());
       return ScriptValue();
     }},
    {"Render", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const auto text = Self<VCitationRenderer>(self).render(script::OptionalText(arguments, 0));
       return text ? ScriptValue::string(*text) : ScriptValue::null();
     }},
};
const ScriptClass kRendererClass{"VCitationRenderer", kRendererMethods, {}};

const ScriptMethod kConverterMethods[] = {
    {"Convert", 4,
     [](ScriptHostObject& self, Arguments arguments) {
       // The source data is passed on as the raw script value because convert itself decides
       // between text and an element.
       return HostValue(Self<VMetadataConverter>(self).convert(script::OptionalText(arguments, 0), arguments[1],
                                                               script::OptionalText(arguments, 2),
                                                               script::OptionalText(arguments, 3)));
     }},
};
const ScriptClass kConverterClass{"VMetadataConverter", kConverterMethods, {}};

// A format handed out by the collection, kept with it.
std::shared_ptr<VCitationFormat> WrapFormat(void* out, const std::shared_ptr<IQelCitationFormats>& formats) {
  // The format is adopted together with the collection it came from. A null pointer gives a null
  // wrapper, which callers treat as a failure even when the result code was a success.
  std::shared_ptr<DIQelCitationFormat> format = Adopt<DIQelCitationFormat>(out, formats);
  return format ? std::make_shared<VCitationFormat>(std::move(format)) : nullptr;
}

}  // namespace

// ---- VCitationFormats

VCitationFormats::VCitationFormats(Services services) : services_(std::move(services)) {
  // Shown first, so that the text is up before the component is created and its formats are
  // enumerated.
  if (services_.showSplashText) services_.showSplashText(kSplashText);
  formats_ = CreateComponent<IQelCitationFormats>(CLSID_CitationFormats_QelCitationFormats);
  // The file manager is connected before the count is asked for, because the formats are read
  // through it. A failure here is logged but does not end construction; the count is still tried.
  const auto consumer = Facet<IQelFileManagerConsumer>(formats_);
  if (!consumer || services_.fileManager == nullptr ||
      Failed(Guarded([&] { return consumer->SetFileManager(static_cast<IUnknown*>(services_.fileManager)); }))) {
    LOGLIB_EVENT(kCitationFormatsFacility, "QelCitationFormats unable to connect to FileManager");
  }
  std::uint32_t count = 0;
  if (!formats_ || Failed(Guarded([&] { return formats_->GetCount(&count); }))) {
    LOGLIB_EVENT(kCitationFormatsFacility, "QelCitationFormats unable to get installed format count");
    // Reset because a failed call may already have written to it; zero skips the loop below.
    count = 0;
  }
  // The upper bound keeps the index within what formatAtIndex accepts: a larger value would turn
  // negative in the cast and fail its parameter check.
  for (std::uint32_t index = 0; index < count && index <= INT32_MAX; ++index) {
    const auto format = formatAtIndex(static_cast<std::int32_t>(index));
    if (!format) continue;
    std::string name = format->name();
    std::string title = format->title();
    // A format needs both a name and a title to enter the maps. It can still be reached by index
    // or by name.
    if (name.empty() || title.empty()) continue;
    // Copies go into the first map because the next line moves both strings away, so the two lines
    // cannot be swapped. If formats A and B share the title X, the first map keeps both names,
    // while the second holds only X -> B, the later one.
    nameToTitleMap_[name] = title;
    titleToNameMap_[std::move(title)] = std::move(name);
  }
}

VCitationFormats::~VCitationFormats() = default;

const ScriptClass& VCitationFormats::scriptClass() const { return kFormatsClass; }

std::shared_ptr<VCitationFormat> VCitationFormats::formatForString(const std::string& name) const {
  const std::u16string wide = unicode::Utf16(name);
  void* out = nullptr;
  const HRESULT hr =
      formats_ ? Guarded([&] { return formats_->GetFormat(wide.c_str(), IID_DIQelCitationFormat, &out); }) : E_FAIL;
  // Wrapped before the result code is tested, so a pointer handed out along with a failure code is
  // taken over as well.
  std::shared_ptr<VCitationFormat> format = WrapFormat(out, formats_);
  if (Failed(hr) || !format) {
    LogFailure(kCitationFormatsFacility, "VCitationFormats unable to get citation format with name: " + name);
    return nullptr;
  }
  return format;
}

std::shared_ptr<VCitationFormat> VCitationFormats::formatAtIndex(std::int32_t index) const {
  // Checked before the cast to unsigned, which would turn -1 into 4294967295.
  script::CheckParameter(index >= 0, "index >= 0");
  void* out = nullptr;
  const HRESULT hr = formats_ ? Guarded([&] {
    return formats_->GetFormatAt(static_cast<std::uint32_t>(index), IID_DIQelCitationFormat, &out);
  })
                              : E_FAIL;
  std::shared_ptr<VCitationFormat> format = WrapFormat(out, formats_);
  if (Failed(hr) || !format) {
    LogFailure(kCitationFormatsFacility,
               "VCitationFormats unable to get citation format at index: " + std::to_string(index));
    return nullptr;
  }
  return format;
}

// Prefers the MARC record and falls back to Dublin Core when there is none or its conversion
// yields nothing. The search covers the context node itself as well as what lies below it, so a
// whole document, a metadata element or the record alone will do.
std::shared_ptr<VXmlElement> VCitationFormats::citationData(const XmlDom::XmlNode& context) const {
  if (context.IsNull() || !services_.converter) return nullptr;
  std::shared_ptr<VXmlElement> data;
  const XmlDom::XmlNode marc = context.SelectSingleNode("descendant-or-self::marc-record");
  if (!marc.IsNull()) {
    const XmlDom::XmlString text = marc.GetRawText();
    // The record's text goes to the converter as it stands, undecoded; the source form tells the
    // converter what it is. Absent text is passed as an empty string.
    data = services_.converter->convert("usmarc-base64", ScriptValue::string(text.IsNull() ? "" : text.chars()),
                                        "citation-qel", "basic");
  }
  if (data) return data;
  const XmlDom::XmlNode dublinCore = context.SelectSingleNode("descendant-or-self::dc-metadata");
  if (dublinCore.IsNull()) return nullptr;
  return services_.converter->convert("dc-qel", ScriptValue::hostObject(std::make_shared<VXmlElement>(dublinCore)),
                                      "citation-qel", "basic");
}

// Empty text and nothing mean different things here. A missing format, resource, metadata or
// citation data answers empty text; nothing is answered when the renderer cannot be opened or
// render gives no text.
std::optional<std::string> VCitationFormats::bibliographicCitationForResourceID(const std::string& resourceID) {
  const std::string style = services_.defaults ? services_.defaults->textValue(kCitationStyleKey) : std::string();
  // The user's saved style is tried first. When it is unset, or names a format that cannot be had,
  // the first installed format is used.
  std::shared_ptr<VCitationFormat> format = style.empty() ? nullptr : formatForString(style);
  if (!format) format = formatAtIndex(0);
  const shell::ResourceManager* catalogue = services_.catalogue ? services_.catalogue() : nullptr;
  const shell::ResourceRef resource = catalogue ? catalogue->resourceForResourceID(resourceID) : nullptr;
  if (!format || !resource) return std::string();
  const std::string& xml = resource->metadataXML();
  // The parser takes its length as an int, so a larger size is turned away before the cast.
  if (xml.empty() || xml.size() > static_cast<std::size_t>(INT32_MAX)) return std::string();
  const XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  const std::shared_ptr<VXmlElement> data = citationData(document);
  if (!data) return std::string();
  const std::shared_ptr<VCitationRenderer> renderer = format->openRenderer();
  if (!renderer) return std::nullopt;
  // Load returns no status, so a failure there is only logged, and the answer is whatever render
  // gives afterwards.
  renderer->load(data->xmlElement());
  return renderer->render("bibliographic");
}

std::optional<std::vector<std::optional<std::string>>> VCitationFormats::citationsAsHtml(
    const std::string& name, std::span<const shell::ResourceRef> resources) const {
  const std::shared_ptr<VCitationFormat> format = formatForString(name);
  // An unknown format answers nothing at all, whereas an empty slice under a known format answers
  // an empty list.
  if (!format) return std::nullopt;
  // One renderer for the whole slice: each resource loads its data into it.
  const std::shared_ptr<VCitationRenderer> renderer = resources.empty() ? nullptr : format->openRenderer();
  std::vector<std::optional<std::string>> citations;
  citations.reserve(resources.size());
  // Every pass adds exactly one entry, even when a step fails. With three resources of which the
  // second has no usable metadata, the result is text, nothing, text. If no renderer could be
  // opened, all entries are empty optionals.
  for (const shell::ResourceRef& resource : resources) {
    std::optional<std::string> citation;
    // Read from the metadata element, as pages read a resource's metadata.
    const std::shared_ptr<VMetadata> metadata =
        resource ? VMetadata::fromXmlData(resource->metadataXML()) : nullptr;
    const std::shared_ptr<VXmlElement> data =
        renderer && metadata && metadata->metadataElement() ? citationData(metadata->metadataElement()->xmlNode())
                                                            : nullptr;
    if (data) {
      renderer->load(data->xmlElement());
      const std::optional<std::string> rendered = renderer->render("bibliographic");
      // Empty rendered text counts as no citation, so a page gets null for it and not an empty
      // string.
      if (rendered && !rendered->empty()) citation = RichTextAsHtml(*rendered);
    }
    citations.push_back(std::move(citation));
  }
  return citations;
}

// ---- VCitationFormat

const ScriptClass& VCitationFormat::scriptClass() const { return kFormatClass; }

std::string VCitationFormat::name() const {
  WideStrArrayHolder text;
  // A call that succeeds but leaves no text is treated like a failed one. The empty name that
  // results keeps the format out of the constructor's maps.
  if (Failed(Guarded([&] { return format_->Name(text.receive()); })) || text.get() == nullptr) {
    LogFailure(kCitationFormatsFacility, "VCitationFormat unable to get citation format name");
    return {};
  }
  return Narrow(text.get());
}

std::string VCitationFormat::title() const {
  WideStrArrayHolder text;
  // The language is fixed at "en", so the keys of the title map do not depend on the user's
  // settings.
  if (Failed(Guarded([&] { return format_->Title(u"en", text.receive()); })) || text.get() == nullptr) {
    LogFailure(kCitationFormatsFacility, "VCitationFormat unable to get citation format title");
    return {};
  }
  return Narrow(text.get());
}

std::shared_ptr<VCitationRenderer> VCitationFormat::openRenderer() const {
  DIQelCitationRenderer* out = nullptr;
  const HRESULT hr = Guarded([&] { return format_->OpenRenderer(&out); });
  // Adopted together with the format that opened it, in the way WrapFormat ties a format to its
  // collection.
  std::shared_ptr<DIQelCitationRenderer> renderer = Adopt<DIQelCitationRenderer>(out, format_);
  if (Failed(hr) || !renderer) {
    LogFailure(kCitationFormatsFacility, "VCitationFormat unable to open renderer");
    return nullptr;
  }
  return std::make_shared<VCitationRenderer>(std::move(renderer));
}

// ---- VCitationRenderer

const ScriptClass& VCitationRenderer::scriptClass() const { return kRendererClass; }

// The engine receives the address of the XmlElement object itself through an untyped pointer, so
// the compiler cannot catch a wrong type being passed here.
void VCitationRenderer::load(const XmlDom::XmlElement& element) {
  // The engine reads a null pointer as "nothing to load" and fails.
  const void* data = element.IsNull() ? nullptr : &element;
  if (Failed(Guarded([&] { return renderer_->Load(data); }))) LogFailure(kCitationFormatsFacility, kLoadFailure);
}

// Nothing is returned both for a failed call, which is logged, and for a successful one that
// leaves no text, which is not. Text that is merely empty comes back as an empty string.
std::optional<std::string> VCitationRenderer::render(const std::string& style) {
  const std::u16string wide = unicode::Utf16(style);
  WideStrArrayHolder text;
  if (Failed(Guarded([&] { return renderer_->Render(wide.c_str(), text.receive()); }))) {
    LogFailure(kCitationFormatsFacility, kLoadFailure);
    return std::nullopt;
  }
  if (text.get() == nullptr) return std::nullopt;
  return Narrow(text.get());
}

// ---- VMetadataConverter

const std::shared_ptr<VMetadataConverter>& VMetadataConverter::sharedInstance() {
  // The holder is allocated once, at the first call, and is deliberately not deleted, so the
  // engine component is not torn down among the static objects at exit.
  static const auto* const instance = new std::shared_ptr<VMetadataConverter>(std::make_shared<VMetadataConverter>());
  return *instance;
}

VMetadataConverter::VMetadataConverter()
    : converter_(CreateComponent<IQelMetadataConverter>(CLSID_MetadataConverter_QelMetadataConverter)) {}

VMetadataConverter::~VMetadataConverter() = default;

const ScriptClass& VMetadataConverter::scriptClass() const { return kConverterClass; }

// Accepts either text or an XML element, checks that this suits the source form, and returns a new
// wrapper around the engine's result. Null stands for every kind of failure.
std::shared_ptr<VXmlElement> VMetadataConverter::convert(const std::string& sourceFormat, const ScriptValue& sourceData,
                                                         const std::string& destinationFormat,
                                                         const std::string& sensitivity) const {
  const auto failure = [&] {
    LogFailure(kConverterFacility, "VMetadataConverter failed to Convert: (sourceFormat: " + sourceFormat +
                                       "; destFormat: " + destinationFormat + ")");
  };
  // Declared outside the branches because input points into one of them and has to stay valid
  // until the engine call below.
  std::u16string text;
  XmlDom::XmlElement element;
  const void* input = nullptr;
  const auto* given = sourceData.hostObjectAs<VXmlElement>();
  // A value that is neither text nor an XML element answers null without a log entry.
  if (!sourceData.isString() && given == nullptr) return nullptr;
  // The engine reads the input as its source form says, unchecked: text
  // handed to an element form (or the reverse) would be read as the wrong
  // kind of object, so it never gets there.
  if (sourceData.isString() != TakesText(sourceFormat)) {
    failure();
    return nullptr;
  }
  if (sourceData.isString()) {
    text = unicode::Utf16(sourceData.asString());
    input = text.c_str();
  } else {
    element = given->xmlElement();
    input = &element;
  }
  const std::u16string from = unicode::Utf16(sourceFormat);
  const std::u16string to = unicode::Utf16(destinationFormat);
  const std::u16string how = unicode::Utf16(sensitivity);
  void* out = nullptr;
  const HRESULT hr =
      converter_ ? Guarded([&] { return converter_->Convert(from.c_str(), input, to.c_str(), how.c_str(), &out); })
                 : E_FAIL;
  // The engine's element is ours to delete once wrapped.
  const std::unique_ptr<XmlDom::XmlElement> result(static_cast<XmlDom::XmlElement*>(out));
  if (Failed(hr)) {
    failure();
    return nullptr;
  }
  // A conversion that succeeds without producing an element is not logged as a failure. In
  // citationData a null from the MARC record leads on to Dublin Core.
  if (!result || result->IsNull()) return nullptr;
  return std::make_shared<VXmlElement>(*result);
}

}  // namespace bridge
