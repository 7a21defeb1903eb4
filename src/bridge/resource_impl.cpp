#include "bridge/resource_impl.h"

#include <climits>
#include <exception>

#include "bridge/resource_contents.h"
#include "bridge/resource_engine.h"
#include "bridge/resource_references.h"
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

VResourceImpl& Self(ScriptHostObject& self) { return static_cast<VResourceImpl&>(self); }

// The catalogue entry's "/qel-resource/metadata" element, or null.
ScriptValue MetadataElement(const shell::Resource& resource) {
  const std::string& xml = resource.metadataXML();
  if (xml.empty() || xml.size() > static_cast<std::size_t>(INT_MAX)) return ScriptValue::null();
  const XmlDom::XmlDocument document = XmlDom::ParseXmlBytes(xml.data(), static_cast<int>(xml.size()));
  if (document.IsNull()) return ScriptValue::null();
  return script::NodeValue(document.SelectSingleNode(reinterpret_cast<const XmlDom::XChar*>("/qel-resource/metadata")));
}

ScriptValue None(ScriptHostObject&) { return ScriptValue::null(); }

const platform::ScriptMethod kMethods[] = {
    {"Close", 0,
     [](ScriptHostObject& self, script::Arguments) {
       Self(self).close();
       return ScriptValue();
     }},
};
const platform::ScriptProperty kProperties[] = {
    {"Contents", [](ScriptHostObject& self) { return ScriptValue::hostObject(Self(self).contents()); }},
    // Text ranges and positions come with the text ranges of pages.
    {"TextRanges", None},
    {"SearchArticles", [](ScriptHostObject& self) { return ScriptValue::hostObject(Self(self).articles()); }},
    {"References", [](ScriptHostObject& self) { return ScriptValue::hostObject(Self(self).references()); }},
    {"Positions", None},
    {"ResourceID", [](ScriptHostObject& self) { return ScriptValue::string(Self(self).resource().resourceID()); }},
    {"ResourceVersion", [](ScriptHostObject& self) { return ScriptValue::string(Self(self).resource().version()); }},
    {"MetadataXML", [](ScriptHostObject& self) { return MetadataElement(Self(self).resource()); }},
};
const platform::ScriptClass kClass{"VResourceImpl", kMethods, kProperties};

}  // namespace

VResourceImpl::VResourceImpl(shell::ResourceRef resource) : m_resource(std::move(resource)) {
  script::CheckParameter(m_resource != nullptr, "resource != nil");
}

VResourceImpl::~VResourceImpl() { close(); }

const platform::ScriptClass& VResourceImpl::scriptClass() const { return kClass; }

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
  if (!engine_) engine_ = std::make_shared<ResourceEngine>(m_resource->resourceID());
  return engine_->resource();
}

std::int32_t VResourceImpl::scoreReference(const std::string& reference, std::int32_t minimum) {
  KardoRes::CKardoResource* resource = comResource();
  if (resource == nullptr) return 0;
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

std::string VResourceImpl::describePosition(const std::string& position) {
  KardoRes::CKardoResource* resource = comResource();
  if (resource == nullptr) return {};
  WideStrArrayHolder text;
  try {
    const unicode::ustring wide = UTF8ToUString(position.data(), position.size());
    if (resource->DescribePosition(wide.c_str(), 0, text.receive()) != S_OK || text.get() == nullptr) return {};
  } catch (const std::exception&) {
    return {};
  }
  return UnicodeRangeToUTF8(std::u16string_view(text.get()));
}

void VResourceImpl::close() {
  contents_.reset();
  articles_.reset();
  references_.reset();
  m_title.reset();
  // Sub-objects a page still holds keep the engine state; it lets go of the
  // resource here and opens it again when they next need it.
  if (engine_) engine_->close();
  engine_.reset();
}

const std::shared_ptr<VResourceContents>& VResourceImpl::contents() {
  if (!contents_) contents_ = std::make_shared<VResourceContents>(titleObject());
  return contents_;
}

const std::shared_ptr<VResourceReferences>& VResourceImpl::references() {
  if (!engine_) engine_ = std::make_shared<ResourceEngine>(m_resource->resourceID());
  if (!references_) references_ = std::make_shared<VResourceReferences>(engine_);
  return references_;
}

const std::shared_ptr<VResourceSearchArticles>& VResourceImpl::articles() {
  if (!engine_) engine_ = std::make_shared<ResourceEngine>(m_resource->resourceID());
  if (!articles_) articles_ = std::make_shared<VResourceSearchArticles>(engine_);
  return articles_;
}

}  // namespace bridge
