// Several resource windows over the committed excerpts, headless, each a
// real controller on the fake toolkit, registered under "window1",
// "window2", ... so that link sets find each other; Bible references are
// parsed and rendered by the Bible data type; the link sets' posts are
// recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../swordimport/sword_test_data.h"
#include "controller_fixture.h"
#include "frontend/registry.h"
#include "kjv_navigation_window.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_toolbar.h"
#include "reswindow/resource_view.h"
#include "support/files.h"
#include "support/golden_png.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"
#include "window_lookups.h"

namespace linked_windows_testing {

using navigation_testing::FakeRecord;
using reswindow::VResourceController;

// Bible references as the active index, "Bible" titled by the data types.
inline constexpr const char* kBibleMetadata =
    "<qel-resource><metadata>"
    "<data-types><data-type name=\"bible\"/></data-types>"
    "<active-data-types><active-data-type name=\"bible\" default=\"yes\"/></active-data-types>"
    "</metadata></qel-resource>";

inline constexpr const char* kWebResourceId = "SAMPLE:WEB";

// The catalogue: the KJV and the WEB.
class Catalogue final : public shell::ResourceManager {
 public:
  shell::ResourceRef resourceForResourceID(const std::string& id) const override {
    if (id == reswindow_testing::ControllerFixture::kResourceId) return kjv;
    if (id == kWebResourceId) return web;
    return nullptr;
  }
  std::vector<shell::ResourceRef> installedResources() const override { return {kjv, web}; }
  std::vector<shell::ResourceRef> openResources() const override { return {}; }
  std::vector<shell::ResourceRef> lastInstalledResources() const override { return {}; }
  bool resourcesHaveChanged() const override { return false; }
  bool cachesHaveBeenCleared() const override { return false; }
  bool isBibleResource(const std::string& id) const override { return resourceForResourceID(id) != nullptr; }
  std::vector<shell::ResourceRef> allPathsForResourceID(const std::string&) const override { return {}; }
  std::vector<std::string> resourceIDsWithTypePrefix(const std::string&) const override { return {}; }
  std::vector<std::string> allOfType(const std::string&) const override { return {}; }
  std::vector<std::string> bibleResourceIDs() override { return {}; }
  std::shared_ptr<platform::ScriptHostObject> librarian() override { return nullptr; }

  std::shared_ptr<FakeRecord> kjv = std::make_shared<FakeRecord>(
      std::vector<std::string>{"text.monograph.bible.kjv"}, "King James Version", "KJV");
  std::shared_ptr<FakeRecord> web = std::make_shared<FakeRecord>(
      std::vector<std::string>{"text.monograph.bible.web"}, "World English Bible", "WEB");
};

class LinkedWindows {
 public:
  LinkedWindows() {
    fixture.dataTypes.settings.syntaxByType = {{u"bible", "numeric-hierarchy"}};
    for (const char* letter : {"A", "B", "C"}) {
      const std::string name = std::string("com.kardo.vestamar.res.linkSet") + letter + "Change";
      observing.push_back(fixture.center.addObserver(
          name, std::nullopt, platform::NotificationDelivery::PostingThread,
          [this, letter](const platform::Notification& note) { posts.push_back(std::string(letter) + " " + note.object); }));
    }
  }

  // The WEB excerpt imported as the sample library imports the WEB.
  std::filesystem::path WebFile() {
    const std::filesystem::path file = fixture.home.root() / "WEB.qelhvr";
    if (!std::filesystem::exists(file)) {
      std::ostringstream log;
      vestamar::test::writeFile(file, vestamar::swordimport::MakeSampleResource(
                                          *vestamar::swordimport::FindSampleModule("WEB"),
                                          vestamar::swordimport::test::WebExcerpt(), {}, log));
    }
    return file;
  }

  reswindow::ResourceControllerServices Services(const std::string& metadata) {
    reswindow::ResourceControllerServices services = fixture.Services();
    services.metadataXML = [metadata](const std::string&) { return metadata; };
    services.resourceServices = [this] {
      CKardoResourceServices resource;
      resource.resources = &fixture.record;
      resource.usableDataTypes = []() -> IUnknown* { return nullptr; };
      resource.dataTypeManager = [this]() -> IQelDataTypeManager* { return &fixture.dataTypes; };
      return resource;
    };
    vestamar::test::LookUpWindowsIn(windows, services);
    if (adjust) adjust(services);
    return services;
  }

  // A window opened as the opener opens it and registered under the next
  // "window<n>".
  std::shared_ptr<VResourceController> Open(const std::filesystem::path& file, const std::string& id,
                                            const std::string& title, const std::string& metadata = kBibleMetadata) {
    auto controller = std::make_shared<VResourceController>(Services(metadata));
    controller->setResourceType(4);
    controller->setResourceID(id);
    controller->loadUI();
    controller->showWindow();
    controller->setResourceFilePath(file.string());
    controller->setResourceTitle(title);
    controller->setupResource();
    controller->setWindowKey("window" + std::to_string(windows.size() + 1));
    // The fake toolkit leaves the text pane at its least size.
    if (controller->textView() != nullptr) controller->textView()->hostView().setFrame({0, 0, 600, 480});
    windows.push_back(controller);
    return controller;
  }
  std::shared_ptr<VResourceController> OpenKjv(const std::string& metadata = kBibleMetadata) {
    return Open(fixture.kjvFile, reswindow_testing::ControllerFixture::kResourceId, "King James Version", metadata);
  }
  // The KJV under another resource ID, whose preferences are its own: its
  // metadata declares no active index.
  std::shared_ptr<VResourceController> OpenKjvWithoutIndex() {
    return Open(fixture.kjvFile, "VM:KJV-PLAIN", "King James Version", "<qel-resource><metadata/></qel-resource>");
  }
  std::shared_ptr<VResourceController> OpenWeb() { return Open(WebFile(), kWebResourceId, "World English Bible"); }

  static platform::ui::FakeControl& Control(VResourceController& window, const char* id) {
    return dynamic_cast<platform::ui::FakeWindow&>(*window.window()).fakeControl(id);
  }
  // Whether the window shows the reference box's control: the toolbar holds
  // only the form in use.
  static bool Shows(VResourceController& window, const char* id) {
    const platform::ui::Control* control = window.window()->control(id);
    return control != nullptr && !control->isHidden();
  }
  // Whether the toolbar holds the reference locations pop-up (the combo
  // form's).
  static bool ShowsLocations(const VResourceController& window) {
    const std::vector<std::string>& items = window.toolbarItemIdentifiers();
    return std::find(items.begin(), items.end(), reswindow::toolbar_item::kRefLocations) != items.end();
  }
  // The user types into the reference box's text field and presses Return.
  static void TypeReference(VResourceController& window, const std::string& text) {
    platform::ui::FakeControl& field = Control(window, reswindow::ReferenceBoxControls::kTextFieldId);
    field.type(text);
    EXPECT_TRUE(field.command("insertNewline"));
  }
  int Beeps() const {
    return static_cast<int>(std::count(fixture.toolkit.trace().begin(), fixture.toolkit.trace().end(), "beep"));
  }

  // Draws the engine view afresh and compares it with the golden.
  static void ExpectView(VResourceController& window, const std::string& golden) {
    auto& host = dynamic_cast<platform::CairoHostView&>(window.textView()->hostView());
    host.eventSink()->draw({0, 0, host.frame().width, host.frame().height});
    EXPECT_EQ("", vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("layout", golden), host.surface()));
  }

  static reswindow::LinkSender MenuItem(const std::string& title, int tag = 0) { return {title, tag, true}; }

  reswindow_testing::ControllerFixture fixture;
  Catalogue catalogue;
  frontend::Registration<shell::ResourceManager> catalogueRegistered{catalogue};
  kjv_navigation_testing::BibleDataTypes dataTypes;
  frontend::Registration<bridge::DataTypeManager> dataTypesRegistered{dataTypes};
  // Changes the services of the windows opened next.
  std::function<void(reswindow::ResourceControllerServices&)> adjust;
  std::vector<std::shared_ptr<VResourceController>> windows;
  std::vector<std::string> posts;
  std::vector<platform::NotificationToken> observing;
};

}  // namespace linked_windows_testing
