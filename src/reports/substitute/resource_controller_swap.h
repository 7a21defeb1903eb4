// VResourceControllerSwap: the page a resource window shows in place of its
// text when it cannot show its resource: "SubstituteViews/ResourceUnknown.html"
// when the catalogue does not know the resource, "ResourceUnexpected.html"
// when showing a known one failed. It works over the window's web view
// "substituteView" and gives the page one root, `SubstituteResource`, with
// which the page fills itself from what the catalogue knows of the resource
// (title, "about" text, cover, citation, copyright, publishers) and asks for
// more.
//
// Nothing from the library reaches the page as script text: markup from the
// resource (the "about" text, the copyright) passes the HTML sanitiser, and
// titles, names and the cover's address go to the page's functions
// (SubstituteView.*, SubstituteViews/substitute.js) as arguments. The
// commands the page asks for are built as parameter sets, so the page's text
// stays one value.
//
//   auto swap = std::make_unique<VResourceControllerSwap>(window, page, services);
//   swap->setSwapType(VResourceControllerSwap::kUnknown);
//   swap->update();  // loads the page
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/bridge.h"
#include "frontend/command_parameters.h"
#include "frontend/reswindow.h"

namespace platform {
class ScriptEngine;
class ScriptValue;
}  // namespace platform
namespace web {
class PageHost;
}

namespace reports {

// What the swap knows of a resource from the catalogue.
struct SwapResource {
  std::string preferredTitle;
  std::string fullPathToFile;
  std::string metadataXML;  // UTF-8; empty for none
};

// The swap's neighbours. The program fills them (ProgramReports); tests hand
// in fakes. Empty functions answer nothing.
struct SwapServices {
  std::function<std::optional<SwapResource>(const std::string& resourceID)> resource;
  // The resource's bibliographic citation (HTML) in the user's style.
  std::function<std::optional<std::string>(const std::string& resourceID)> bibliographicCitation;
  std::function<std::optional<bridge::CompanyTitles>(const std::string& name)> companyWithName;
  // The HTML sanitiser; empty: no markup reaches the page.
  std::function<std::string(const std::string& html)> sanitizeHtml;
  // Runs a command (the executor).
  std::function<void(const shell::VVestamarParameters& command)> executeCommand;
};

class VResourceControllerSwap final : public reswindow::SubstitutePage {
 public:
  static constexpr const char* kUnknown = "SubstituteResourceUnknown";
  static constexpr const char* kUnexpected = "SubstituteResourceUnexpected";
  static constexpr const char* kUnknownPage = "SubstituteViews/ResourceUnknown.html";
  static constexpr const char* kUnexpectedPage = "SubstituteViews/ResourceUnexpected.html";
  static constexpr const char* kScriptRoot = "SubstituteResource";
  static constexpr const char* kFacility = "Report";

  // `view` is the window's web view; null: nothing is shown.
  VResourceControllerSwap(reswindow::ResourceController& controller, web::PageHost* view, SwapServices services);
  ~VResourceControllerSwap() override;
  VResourceControllerSwap(const VResourceControllerSwap&) = delete;
  VResourceControllerSwap& operator=(const VResourceControllerSwap&) = delete;

  void setSwapType(const std::string& swapType) override { swapType_ = swapType; }
  const std::string& swapType() const { return swapType_; }
  // Loads the page of the swap type; another type loads nothing and is
  // logged.
  void update() override;
  reswindow::ResourceController& controller() const { return controller_; }
  web::PageHost* view() const { return view_; }

  // The element's content becomes the markup, sanitised; nothing for none.
  void insertHTMLString(const std::optional<std::string>& html, const std::string& elementId);

  // --- Script methods (`SubstituteResource`) ---
  std::string getLinkCommand() const { return {}; }
  std::string getResourceID() const;
  // "report|name=AboutResource|res=<id>".
  void getMoreInfo(const std::string& resourceID);
  // "report|name=CompanyInfo|company=<name>".
  void getCompanyAction(const std::string& companyName);
  // Title, "about" text and cover.
  void getLoadResource();
  void getDisplayBibliographicInfo();
  void getDisplayCopyrightInfo();
  void getDisplayAdvancedInfo();

  // The cover's address: "qelres://" and the file's path, "?" and the
  // picture's entry, each percent-escaped.
  static std::string coverAddress(const std::string& filePath, const std::string& entry);

  // The page's root: the swap while it lives.
  class Script;

 private:
  void windowScriptObjectAvailable(platform::ScriptEngine& engine);
  // The resource and its parsed metadata, when it has metadata text that
  // parses.
  struct Metadata;
  std::optional<Metadata> readMetadata() const;
  // SubstituteView.<function>(arguments) in the page; nothing without one.
  void callPage(const char* function, std::vector<platform::ScriptValue> arguments);
  void showElement(const char* elementId, bool shown);
  std::string sanitized(const std::string& html) const;

  reswindow::ResourceController& controller_;
  web::PageHost* view_ = nullptr;
  SwapServices services_;
  std::string swapType_;
  std::shared_ptr<Script> script_;
  // The page's window object; null before it is ready.
  platform::ScriptEngine* javaScriptObject_ = nullptr;
  // The page being loaded has its window object.
  bool committed_ = false;
};

}  // namespace reports
