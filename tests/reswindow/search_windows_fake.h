// Search windows as the application delegate lists them, each with an agent
// that answers in the shape of the template it is given.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/xml/xml_dom.h"
#include "frontend/registry.h"

namespace reswindow_testing {

// Gives a test an application delegate whose list of search windows it fills itself.
// AddSearchWindow makes a window and hands back its agent, on which the test sets hits, colours
// and count. The code under test goes the other way, from the delegate's list to a window and
// through searchAgent to that same agent. The agent writes its results as XML at the moment of
// asking, so the test may change the hits between two questions. The delegate's other answers are
// empty, null or false, except that a window frame comes back as it was given.
struct FakeHit {
  std::string article;  // "HVR-AOL:1"
  std::string pos;      // ".5.3"
  std::string termID;
};

class FakeSearchAgent final : public searchui::SearchAgent {
 public:
  // Not derived from hits: a test that needs the two to agree has to set both.
  std::int64_t totalResultCount() const override { return count; }
  // Neighbouring hits of one article share a result element. Hits in articles A, A, B give two of
  // them, while A, B, A gives three, so the order of hits decides the grouping.
  XmlDom::XmlElement results(const XmlDom::XmlElement& shape) override {
    // Counted before the resource is compared, so a question about another resource counts too.
    ++asked;
    const XmlDom::XmlNode results = shape.SelectSingleNode("results");
    askedResource = results.IsNull() ? "" : XmlDom::XmlElement(results).GetAttribute("resource").chars();
    // Another resource gets an element without a document, and document_ keeps the last answer.
    if (askedResource != resource) return {};
    std::string xml = "<qel-search-results><results>";
    std::string article;
    for (const FakeHit& hit : hits) {
      // article starts empty, so the first hit opens a group only if its own article is not empty.
      if (hit.article != article) {
        if (!article.empty()) xml += "</hits></result>";
        article = hit.article;
        xml += "<result article='" + article + "'><hits>";
      }
      // Values go in unescaped between single quotes, so they must hold no apostrophe, ampersand
      // or less-than sign.
      xml += "<hit pos='" + hit.pos + "' term-id='" + hit.termID + "'/>";
    }
    // Closes the last group; with no hits none was opened, and the results element stays empty.
    if (!article.empty()) xml += "</hits></result>";
    xml += "</results></qel-search-results>";
    document_ = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
    return document_.GetDocumentElement();
  }
  // The first pair with the id wins, and an id not listed is black.
  std::string getTermColor(const std::string& termID) override {
    for (const auto& [id, colour] : colours) {
      if (id == termID) return colour;
    }
    return "#000000";
  }

  std::int64_t count = 1;
  std::string resource = "VM:SAMPLE";
  std::vector<FakeHit> hits;
  std::vector<std::pair<std::string, std::string>> colours;
  int asked = 0;
  std::string askedResource;

 private:
  // Kept as a member so that the document of the returned root element is still there after
  // results() returns, until the next answer replaces it.
  XmlDom::XmlDocument document_;
};

// One object carries both interfaces: the delegate lists it as a window controller, and its agent
// is reached through the search controller side.
class FakeSearchWindow final : public frontend::WindowController, public searchui::SearchController {
 public:
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kOther; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  platform::ui::Window* window() override { return nullptr; }
  void showWindow() override {}
  void makeWindowKeyAndOrderFront() override {}
  searchui::SearchAgent* searchAgent() override { return &agent; }

  FakeSearchAgent agent;

 private:
  std::string key_;
};

// Only the list of search windows is asked of it; tests derive from it to
// answer more.
class FakeAppController : public shell::AppController {
 public:
  // The controller passed in is not kept, so registering it does not prolong its life.
  std::string addWindowController(std::shared_ptr<frontend::WindowController>) override { return {}; }
  void addWindowController(std::shared_ptr<frontend::WindowController>, const std::string&) override {}
  std::string registerReportWindowController(std::shared_ptr<frontend::WindowController>) override { return {}; }
  void removeWindowController(const std::string&) override {}
  reswindow::ResourceController* resourceControllerForResourceID(const std::string&) override { return nullptr; }
  reswindow::ResourceController* resourceControllerForName(const std::string&) override { return nullptr; }
  reswindow::ResourceController* resourceControllerWithLinkSet(const std::string&) override { return nullptr; }
  frontend::WindowController* windowControllerForName(const std::string&) override { return nullptr; }
  frontend::WindowController* frontWindowController() override { return nullptr; }
  bool frontWindowIsResource() override { return false; }
  frontend::WindowController* frontmostSearchResult() override { return nullptr; }
  frontend::WindowController* homePageController() override { return nullptr; }
  std::vector<std::string> listOfOpenResourceIDs() override { return {}; }
  std::vector<frontend::WindowController*> listOfOpenReports() override { return {}; }
  // Borrowed pointers in the order the windows were added, good as long as searchWindows holds
  // them.
  std::vector<frontend::WindowController*> listOfAllSearchControllers() override {
    std::vector<frontend::WindowController*> list;
    for (const auto& window : searchWindows) list.push_back(window.get());
    return list;
  }
  std::vector<reswindow::ResourceController*> getReferenceTargetResourceControllers() override { return {}; }
  frontend::WindowController* searchTarget() override { return nullptr; }
  reswindow::ResourceController* openResource(const std::string&, bool, int, bool) override { return nullptr; }
  platform::ViewRect frameRectForWindow(int) override { return {}; }
  platform::ViewRect reviseWindowFrame(const platform::ViewRect& frame, int) override { return frame; }
  platform::ViewRect availableScreenFrame() const override { return {}; }
  void scheduleUpdateAvailableScreenFrame() override {}

  // The reference stays good when more windows are added: each window has its own allocation, and
  // a growing vector moves just the pointers.
  FakeSearchAgent& AddSearchWindow() {
    searchWindows.push_back(std::make_unique<FakeSearchWindow>());
    return searchWindows.back()->agent;
  }

  std::vector<std::unique_ptr<FakeSearchWindow>> searchWindows;
};

}  // namespace reswindow_testing
