/*
 * Puts one of two built-in substitute pages into a web view and serves the scripts that run there.
 * update picks the page from the swap type and starts the load; when the page's window object is
 * ready, the swap publishes its script object there and remembers the engine. The page then calls
 * the script methods, which look up the resource through the services and send what they find back
 * through SubstituteView functions. The script object is shared with the page and points back to
 * the swap, so the destructor has to cut that link.
 */
#include "reports/substitute/resource_controller_swap.h"

#include <climits>
#include <span>
#include <utility>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/xml/xml_dom.h"
#include "platform/script_engine.h"
#include "platform/script_value.h"
#include "platform/web/page_host.h"
#include "platform/web/url_request.h"

namespace reports {

using platform::ScriptHostObject;
using platform::ScriptValue;

namespace {

void Log(int level, const std::string& message) {
  if (LogLevelEnabled(level)) VLogMessage(level, VResourceControllerSwap::kFacility, message);
}

// A null text becomes an empty one, so callers need only test for empty.
std::string Text(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : std::string(text.chars()); }

// Splits at blanks, leaving out empty names.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      // The move leaves the word in an unspecified state, so the clear below is needed before
      // letters are added again.
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  // The last name may have no blank after it: "ab cd" reaches this point with "cd" still unpushed.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

// One reading of a resource: its bytes, the tree parsed from them and the root. readMetadata hands
// one out only when neither document nor root is null.
struct VResourceControllerSwap::Metadata {
  SwapResource resource;
  XmlDom::XmlDocument document;
  XmlDom::XmlElement root;
};

// `SubstituteResource`: the swap's eight methods and no properties. It
// outlives the swap while a page holds it; then it does nothing.
class VResourceControllerSwap::Script final : public ScriptHostObject {
 public:
  explicit Script(VResourceControllerSwap* owner) : owner(owner) {}
  const platform::ScriptClass& scriptClass() const override;
  // Not owned. Null once the swap is destroyed, so it must be tested on each call.
  VResourceControllerSwap* owner;
};

namespace {

using Arguments = std::span<const ScriptValue>;

VResourceControllerSwap* OwnerOf(ScriptHostObject& self);

// The action is a template argument, so each use becomes a plain function that fits the method
// table without captured state.
template <void (VResourceControllerSwap::*Action)()>
ScriptValue Run(ScriptHostObject& self, Arguments) {
  if (VResourceControllerSwap* swap = OwnerOf(self)) (swap->*Action)();
  return ScriptValue();
}

template <void (VResourceControllerSwap::*Action)(const std::string&)>
ScriptValue RunWithText(ScriptHostObject& self, Arguments arguments) {
  // Only text names a resource or a company.
  if (!arguments[0].isString()) return ScriptValue();
  if (VResourceControllerSwap* swap = OwnerOf(self)) (swap->*Action)(arguments[0].asString());
  return ScriptValue();
}

// The first two methods hand text straight back, empty once the swap is gone. The other six return
// a default value and act through a command or through calls into the page.
const platform::ScriptMethod kResourceControllerSwapMethods[] = {
    {"getLinkCommand", 0,
     [](ScriptHostObject& self, Arguments) {
       VResourceControllerSwap* swap = OwnerOf(self);
       return ScriptValue::string(swap != nullptr ? swap->getLinkCommand() : std::string());
     }},
    {"getResourceID", 0,
     [](ScriptHostObject& self, Arguments) {
       VResourceControllerSwap* swap = OwnerOf(self);
       return ScriptValue::string(swap != nullptr ? swap->getResourceID() : std::string());
     }},
    {"getMoreInfo", 1, RunWithText<&VResourceControllerSwap::getMoreInfo>},
    {"getCompanyAction", 1, RunWithText<&VResourceControllerSwap::getCompanyAction>},
    {"getLoadResource", 0, Run<&VResourceControllerSwap::getLoadResource>},
    {"getDisplayBibliographicInfo", 0, Run<&VResourceControllerSwap::getDisplayBibliographicInfo>},
    {"getDisplayCopyrightInfo", 0, Run<&VResourceControllerSwap::getDisplayCopyrightInfo>},
    {"getDisplayAdvancedInfo", 0, Run<&VResourceControllerSwap::getDisplayAdvancedInfo>},
};
const platform::ScriptClass kResourceControllerSwapClass{"VResourceControllerSwap", kResourceControllerSwapMethods, {}};

}  // namespace

const platform::ScriptClass& VResourceControllerSwap::Script::scriptClass() const {
  return kResourceControllerSwapClass;
}

namespace {
VResourceControllerSwap* OwnerOf(ScriptHostObject& self) {
  // The cast checks nothing, so the methods of this table must only be called on a Script.
  return static_cast<VResourceControllerSwap::Script&>(self).owner;
}
}  // namespace

// --- Creation ---

VResourceControllerSwap::VResourceControllerSwap(reswindow::ResourceController& controller, web::PageHost* view,
                                                 SwapServices services)
    : controller_(controller), view_(view), services_(std::move(services)), script_(std::make_shared<Script>(this)) {
  // Without a view the text getters and the commands still work, while loading and calls into the
  // page do nothing.
  if (view_ == nullptr) return;
  // The three handlers capture a bare this, which is why the destructor takes them off the view
  // again.
  view_->onWindowObjectCleared = [this](platform::ScriptEngine& engine) { windowScriptObjectAvailable(engine); };
  // Once a load has finished, a failure counts as provisional until the next window object
  // arrives.
  view_->onLoadFinished = [this] { committed_ = false; };
  view_->onLoadFailed = [this](const std::string& error) {
    // A failure once the page had its window object is a failed load; one
    // before it, a failed provisional load.
    if (committed_) {
      Log(kLogError, "didLoadFail");
    } else {
      Log(kLogError, "otherLoadFail: " + error);
    }
    committed_ = false;
  };
}

VResourceControllerSwap::~VResourceControllerSwap() {
  script_->owner = nullptr;
  swapType_.clear();
  // The view is not owned, and if there is one it must still be alive here.
  if (view_ != nullptr) {
    view_->onWindowObjectCleared = nullptr;
    view_->onLoadFinished = nullptr;
    view_->onLoadFailed = nullptr;
  }
}

void VResourceControllerSwap::update() {
  // The match is exact. Any other swap type, an empty one included, is logged and leaves the
  // present page in place.
  const char* page = swapType_ == kUnknown ? kUnknownPage : swapType_ == kUnexpected ? kUnexpectedPage : nullptr;
  if (page == nullptr) {
    Log(kLogError, "No substitute page for the swap type \"" + swapType_ + "\"");
    return;
  }
  if (view_ == nullptr) return;
  // Forgetting the engine before the load makes callPage drop its calls until the new page has its
  // window object, so nothing is sent to the outgoing page.
  javaScriptObject_ = nullptr;
  committed_ = false;
  view_->load(page);
}

void VResourceControllerSwap::windowScriptObjectAvailable(platform::ScriptEngine& engine) {
  javaScriptObject_ = &engine;
  committed_ = true;
  // Set for each new window object, since a global set on the previous one does not carry over.
  engine.setGlobal(kScriptRoot, ScriptValue::hostObject(script_));
}

// --- Calls into the page ---

void VResourceControllerSwap::callPage(const char* function, std::vector<ScriptValue> arguments) {
  // Drops the call when no window object has been announced, there is no view, or the view now
  // runs another engine than the remembered one.
  if (javaScriptObject_ == nullptr || view_ == nullptr || view_->scriptEngine() != javaScriptObject_) return;
  const platform::ScriptResult ran =
      javaScriptObject_->call(std::string("SubstituteView.") + function, std::span<const ScriptValue>(arguments));
  // A failed call is only logged, so callers go on with their next step.
  if (ran.failed()) Log(kLogDebug, std::string("SubstituteView.") + function + " failed: " + ran.failure().message);
}

void VResourceControllerSwap::showElement(const char* elementId, bool shown) {
  callPage("show", {ScriptValue::string(elementId), ScriptValue::boolean(shown)});
}

std::string VResourceControllerSwap::sanitized(const std::string& html) const {
  // Without a sanitizer the markup is replaced by an empty text and never passed on raw.
  return services_.sanitizeHtml ? services_.sanitizeHtml(html) : std::string();
}

void VResourceControllerSwap::insertHTMLString(const std::optional<std::string>& html, const std::string& elementId) {
  // None leaves the element as it is, whereas an empty text is sent and replaces its content.
  if (!html) return;
  callPage("setHtml", {ScriptValue::string(elementId), ScriptValue::string(sanitized(*html))});
}

// --- Script methods ---

std::string VResourceControllerSwap::getResourceID() const { return controller_.resourceID(); }

void VResourceControllerSwap::getMoreInfo(const std::string& resourceID) {
  shell::VVestamarParameters command;
  command.setValue("report", "");
  command.setValue("AboutResource", "name");
  // The value comes first and its key second. The ID is the one the page passed, which need not be
  // the controller's own resource.
  command.setValue(resourceID, "res");
  if (services_.executeCommand) services_.executeCommand(command);
}

void VResourceControllerSwap::getCompanyAction(const std::string& companyName) {
  shell::VVestamarParameters command;
  command.setValue("report", "");
  command.setValue("CompanyInfo", "name");
  command.setValue(companyName, "company");
  if (services_.executeCommand) services_.executeCommand(command);
}

// Asks the service and parses anew on each call, so nothing is cached between script methods. Each
// obstacle gives none, but only a failed parse is logged.
std::optional<VResourceControllerSwap::Metadata> VResourceControllerSwap::readMetadata() const {
  if (!services_.resource) return std::nullopt;
  std::optional<SwapResource> resource = services_.resource(controller_.resourceID());
  // The parser takes its length as an int, so a size above 2,147,483,647 would not survive the
  // cast below.
  if (!resource || resource->metadataXML.empty() || resource->metadataXML.size() > INT_MAX) return std::nullopt;
  Metadata read{std::move(*resource), {}, {}};
  // The bytes now live in the result, so they are read from there and not from the moved-from
  // local.
  read.document =
      XmlDom::ParseXmlBytes(read.resource.metadataXML.data(), static_cast<int>(read.resource.metadataXML.size()));
  if (read.document.IsNull()) {
    Log(kLogWarning, "The metadata of " + controller_.resourceID() + " does not parse");
    return std::nullopt;
  }
  read.root = read.document.GetDocumentElement();
  if (read.root.IsNull()) return std::nullopt;
  return read;
}

void VResourceControllerSwap::getLoadResource() {
  std::optional<Metadata> read = readMetadata();
  if (!read) return;
  callPage("setTitle", {ScriptValue::string(read->resource.preferredTitle)});
  const XmlDom::XmlNode about = read->document.SelectSingleNode("qel-resource/metadata/about");
  if (!about.IsNull()) insertHTMLString(Text(about.GetXml()), "divAbout");
  // Hidden before the lookup, so a resource without a front cover, or with an empty path, ends
  // with no cover showing.
  showElement("imgCover", false);
  const XmlDom::XmlElement cover = read->document.SelectSingleNode("qel-resource/metadata/image[@type='front-cover']");
  if (cover.IsNull()) return;
  const std::string path = Text(cover.GetAttribute("path"));
  if (path.empty()) return;
  callPage("setCover", {ScriptValue::string(coverAddress(read->resource.fullPathToFile, path))});
}

void VResourceControllerSwap::getDisplayBibliographicInfo() {
  std::optional<std::string> citation;
  if (services_.bibliographicCitation) citation = services_.bibliographicCitation(controller_.resourceID());
  // A missing citation is turned into an empty text so that the element is overwritten; passing
  // none would leave its old content.
  insertHTMLString(citation.value_or(std::string()), "BibliographicInfo");
}

void VResourceControllerSwap::getDisplayCopyrightInfo() {
  std::optional<Metadata> read = readMetadata();
  if (!read) return;
  showElement("divCopyrightBlock", false);
  XmlDom::XmlNode found;
  // Tried from most to least preferred. The last path has no type test: if the only element has
  // the type "short", the first two miss and the third finds it.
  for (const char* path : {"qel-resource/metadata/copyright[@type='extended']",
                           "qel-resource/metadata/copyright[@type='standard']", "qel-resource/metadata/copyright"}) {
    found = read->document.SelectSingleNode(path);
    if (!found.IsNull()) break;
  }
  if (found.IsNull()) return;
  const std::string xml = Text(found.GetXml());
  if (!xml.empty()) insertHTMLString(xml, "CopyrightInfo");
  showElement("divCopyrightBlock", true);
}

void VResourceControllerSwap::getDisplayAdvancedInfo() {
  std::optional<Metadata> read = readMetadata();
  if (!read) return;
  std::vector<ScriptValue> owners;
  // The attribute can name several owners. With "a b a" and no company known for "b", the page
  // gets two pairs, both for "a", in the attribute's order.
  for (const std::string& name : Words(Text(read->root.GetAttribute("owner")))) {
    std::optional<bridge::CompanyTitles> company;
    if (services_.companyWithName) company = services_.companyWithName(name);
    if (!company) continue;
    owners.push_back(
        ScriptValue::list({ScriptValue::string(name), ScriptValue::string(company->titleForLanguage("en"))}));
  }
  // Taken before the list is moved away on the next line, because the block's visibility still
  // depends on it.
  const bool any = !owners.empty();
  if (any) callPage("setOwners", {ScriptValue::list(std::move(owners))});
  showElement("divAdvancedInfo", any);
}

std::string VResourceControllerSwap::coverAddress(const std::string& filePath, const std::string& entry) {
  // Each part is encoded before joining, so a "?" within the file path is not taken for the
  // separator. An entry "my cover.jpg" ends up as "my%20cover.jpg".
  return "qelres://" + web::percentEncode(filePath, "/") + "?" + web::percentEncode(entry, "/");
}

}  // namespace reports
