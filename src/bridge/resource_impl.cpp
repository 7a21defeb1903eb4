/*
 * Gives pages one object per catalogue entry and builds its parts on demand. The contents come
 * from the title, opened by file path; the other sub-objects share one engine state, made from the
 * resource ID. Each accessor caches what it makes until close() drops it, and a later read builds
 * it anew. The script tables forward to these accessors, and the range methods pass their work on
 * to the text ranges object.
 */
#include "bridge/resource_impl.h"

#include <climits>
#include <exception>

#include "bridge/resource_contents.h"
#include "bridge/resource_engine.h"
#include "bridge/resource_references.h"
#include "bridge/resource_text_range.h"
#include "bridge/resource_text_ranges.h"
#include "bridge/resource_title.h"
#include "core/com/wide_str.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_xml.h"
#include "core/unicode/utf8.h"
#include "resource/kardo/kardo_resource.h"

namespace bridge {

using platform::ScriptHostObject;
using platform::ScriptValue;

namespace {

// The cast is unchecked: it relies on the tables below being used only with objects whose class is
// kResourceImplClass.
VResourceImpl& Self(ScriptHostObject& self) { return static_cast<VResourceImpl&>(self); }

// The catalogue entry's "/qel-resource/metadata" element, or null.
ScriptValue MetadataElement(const shell::Resource& resource) {
  const std::string& xml = resource.metadataXML();
  // The parser takes its length as an int, so a size above INT_MAX would not survive the cast
  // below. Such text, like empty text, reads as null without being parsed.
  if (xml.empty() || xml.size() > static_cast<std::size_t>(INT_MAX)) return ScriptValue::null();
  const XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  if (document.IsNull()) return ScriptValue::null();
  return script::NodeValue(document.SelectSingleNode(reinterpret_cast<const XmlDom::XChar*>("/qel-resource/metadata")));
}

const platform::ScriptMethod kResourceImplMethods[] = {
    {"Close", 0,
     [](ScriptHostObject& self, script::Arguments) {
       Self(self).close();
       return ScriptValue();
     }},
};
// Each read goes through the accessor, so reading Contents or TextRanges after Close makes a new
// sub-object rather than failing.
const platform::ScriptProperty kResourceImplProperties[] = {
    {"Contents", [](ScriptHostObject& self) { return ScriptValue::hostObject(Self(self).contents()); }},
    {"TextRanges", [](ScriptHostObject& self) { return ScriptValue::hostObject(Self(self).ranges()); }},
    {"SearchArticles", [](ScriptHostObject& self) { return ScriptValue::hostObject(Self(self).articles()); }},
    {"References", [](ScriptHostObject& self) { return ScriptValue::hostObject(Self(self).references()); }},
    {"Positions", [](ScriptHostObject& self) { return ScriptValue::hostObject(Self(self).positions()); }},
    {"ResourceID", [](ScriptHostObject& self) { return ScriptValue::string(Self(self).resource().resourceID()); }},
    {"ResourceVersion", [](ScriptHostObject& self) { return ScriptValue::string(Self(self).resource().version()); }},
    {"MetadataXML", [](ScriptHostObject& self) { return MetadataElement(Self(self).resource()); }},
};
const platform::ScriptClass kResourceImplClass{"VResourceImpl", kResourceImplMethods, kResourceImplProperties};

}  // namespace

VResourceImpl::VResourceImpl(shell::ResourceRef resource) : m_resource(std::move(resource)) {
  // The check looks at the member because the parameter has already been moved from. resource()
  // dereferences the member without a check of its own and depends on this.
  script::CheckParameter(m_resource != nullptr, "resource != nil");
}

// Closing matters even though the members would go anyway: a sub-object a page still holds shares
// the engine state, which would otherwise keep its resource open.
VResourceImpl::~VResourceImpl() { close(); }

const platform::ScriptClass& VResourceImpl::scriptClass() const { return kResourceImplClass; }

// Only an opened title is kept. After a failed open m_title is still null, so the next call logs
// and tries again.
std::shared_ptr<OpenedTitle> VResourceImpl::titleObject() {
  if (m_title) return m_title;
  if (LogLevelEnabled(kLogInfo)) {
    LogMessage(kLogInfo, "Resource", "VResourceImpl: Opening resource to get Title object: %s",
               m_resource->resourceID().c_str());
  }
  m_title = OpenTitle(m_resource->fullPathToFile());
  return m_title;
}

KardoRes::CKardoResource* VResourceImpl::comResource() {
  return engine()->resource();
}

std::int32_t VResourceImpl::scoreReference(const std::string& reference, std::int32_t minimum) {
  KardoRes::CKardoResource* resource = comResource();
  if (resource == nullptr) return 0;
  // This 0 is the answer unless the engine writes a score. A result other than S_OK, or an
  // exception, is logged but does not change the value returned.
  std::int32_t score = 0;
  HRESULT result = E_FAIL;
  try {
    const unicode::ustring wide = UTF8ToUString(reference.data(), reference.size());
    result = resource->ScoreReference(wide.c_str(), minimum, 0, &score);
  } catch (const std::exception&) {
    result = E_FAIL;
  }
  if (result != S_OK && LogLevelEnabled(kLogWarning)) {
    LogMessage(kLogWarning, "Resource", "VResourceImpl unable to call ScoreReference for reference: %s",
               reference.c_str());
  }
  return score;
}

std::string VResourceImpl::describePosition(const std::string& position) { return positions()->describe(position); }

// Can be called repeatedly, as the destructor does after a page's Close: resetting an empty
// pointer does nothing, and the engine is tested first.
void VResourceImpl::close() {
  contents_.reset();
  articles_.reset();
  references_.reset();
  ranges_.reset();
  positions_.reset();
  m_title.reset();
  // Sub-objects a page still holds keep the engine state; it lets go of the
  // resource here and opens it again when they next need it.
  if (engine_) engine_->close();
  // The next engine() call makes a new state. Sub-objects from before the close keep the old one,
  // so old and new sub-objects no longer share an opened resource and each state opens its own.
  engine_.reset();
}

const std::shared_ptr<VResourceContents>& VResourceImpl::contents() {
  if (!contents_) contents_ = std::make_shared<VResourceContents>(titleObject());
  return contents_;
}

// Making the state opens nothing; the resource opens when a sub-object or comResource() first asks
// for it.
const std::shared_ptr<ResourceEngine>& VResourceImpl::engine() {
  if (!engine_) engine_ = std::make_shared<ResourceEngine>(m_resource->resourceID());
  return engine_;
}

const std::shared_ptr<VResourceReferences>& VResourceImpl::references() {
  // Called for its side effect: engine_ must be set before it is passed on below, and it is null
  // at first and after close().
  engine();
  if (!references_) references_ = std::make_shared<VResourceReferences>(engine_);
  return references_;
}

const std::shared_ptr<VResourceSearchArticles>& VResourceImpl::articles() {
  engine();
  if (!articles_) articles_ = std::make_shared<VResourceSearchArticles>(engine_);
  return articles_;
}

const std::shared_ptr<VResourceTextRanges>& VResourceImpl::ranges() {
  // The ranges object gets a weak pointer back, since this object owns it and a strong one would
  // form a cycle that keeps both alive. The weak pointer is empty if no shared_ptr owns this
  // object.
  if (!ranges_) ranges_ = std::make_shared<VResourceTextRanges>(weak_from_this(), engine());
  return ranges_;
}

const std::shared_ptr<VResourcePositions>& VResourceImpl::positions() {
  if (!positions_) positions_ = std::make_shared<VResourcePositions>(engine());
  return positions_;
}

std::shared_ptr<TextRangeObject> VResourceImpl::loadRangeFromString(const std::string& saved) {
  return ranges()->loadRangeFromString(saved);
}

std::shared_ptr<TextRangeObject> VResourceImpl::createRangeFromPosition(const std::string& position) {
  return ranges()->createRangeFromPosition(position);
}

std::string VResourceImpl::saveRangeToString(TextRangeObject& range) {
  // A range of another kind makes the cast null and gives "" before ranges() is called, so no
  // sub-object is made for it.
  auto* ours = dynamic_cast<VResourceTextRange*>(&range);
  return ours != nullptr ? ranges()->saveRangeToString(*ours) : std::string();
}

std::string VResourceImpl::convertRangeToPosition(TextRangeObject& range) {
  auto* ours = dynamic_cast<VResourceTextRange*>(&range);
  return ours != nullptr ? ranges()->convertRangeToPosition(*ours) : std::string();
}

}  // namespace bridge
