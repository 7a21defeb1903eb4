// A resource window over the KJV excerpt, headless, moved as the jump
// command moves it (to John 3:16 by its reference), then a chapter on by the
// Next button, back and forward: the engine view against golden images,
// the place's title, the reference box, the link set's notification and the
// history menus the window hands to the menu bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../layout/golden_png.h"
#include "controller_fixture.h"
#include "frontend/registry.h"
#include "kjv_navigation_window.h"
#include "linked_windows.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"

namespace controller_navigation_test {
namespace {

using reswindow::JumpSender;
using reswindow::VResourceController;

// The catalogue: the KJV (and the WEB).
using linked_windows_testing::Catalogue;

// The catalogue's metadata of the KJV: Bible references as the active
// index, and the navigation units.
constexpr const char* kMetadata =
    "<qel-resource><metadata>"
    "<active-data-types><active-data-type name=\"bible\" default=\"yes\"/></active-data-types>"
    "<navigation-types>"
    "<navigation-type name=\"article\"><title>Article</title></navigation-type>"
    "<navigation-type name=\"bible-book\"><title>Bible Book</title></navigation-type>"
    "<navigation-type name=\"bible-chapter\"><title>Bible Chapter</title></navigation-type>"
    "<navigation-type name=\"verse\"/>"
    "</navigation-types></metadata></qel-resource>";

class ControllerNavigationTest : public ::testing::Test {
 protected:
  // The KJV opened as the opener opens it, with the metadata above.
  std::shared_ptr<VResourceController> OpenKjv() {
    reswindow::ResourceControllerServices services = fixture_.Services();
    services.metadataXML = [](const std::string&) { return std::string(kMetadata); };
    // The library's Bible data type declares its references a numeric
    // hierarchy, which chapter steps read.
    fixture_.dataTypes.settings.syntaxByType = {{u"bible", "numeric-hierarchy"}};
    services.resourceServices = [this] {
      CKardoResourceServices resource;
      resource.resources = &fixture_.record;
      resource.usableDataTypes = []() -> IUnknown* { return nullptr; };
      resource.dataTypeManager = [this]() -> IQelDataTypeManager* { return &fixture_.dataTypes; };
      return resource;
    };
    auto controller = std::make_shared<VResourceController>(services);
    controller->setResourceType(4);
    controller->setResourceID(reswindow_testing::ControllerFixture::kResourceId);
    controller->loadUI();
    controller->showWindow();
    controller->setResourceFilePath(fixture_.kjvFile.string());
    controller->setResourceTitle("King James Version");
    controller->setupResource();
    controller->setWindowKey("window1");
    // The goldens are drawn larger than the fixture's window.
    if (controller->textView() != nullptr) controller->textView()->hostView().setFrame({0, 0, 600, 480});
    return controller;
  }

  // Draws the engine view afresh and compares it with the golden.
  void ExpectView(VResourceController& controller, const std::string& golden) {
    auto& host = dynamic_cast<platform::CairoHostView&>(controller.textView()->hostView());
    host.eventSink()->draw({0, 0, host.frame().width, host.frame().height});
    layout_testing::ExpectMatchesGolden(host, golden);
  }
  static std::vector<std::string> Titles(const reswindow::ResourceMenu& menu) {
    std::vector<std::string> titles;
    for (const auto& item : menu.items) titles.push_back(item.title);
    return titles;
  }

  reswindow_testing::ControllerFixture fixture_;
  Catalogue catalogue_;
  frontend::Registration<shell::ResourceManager> catalogueRegistered_{catalogue_};
  kjv_navigation_testing::BibleDataTypes dataTypes_;
  frontend::Registration<bridge::DataTypeManager> dataTypesRegistered_{dataTypes_};
};

TEST_F(ControllerNavigationTest, JumpToJohn316ThenNextChapterBackAndForward) {
  std::vector<std::string> posts;
  platform::NotificationToken observing = fixture_.center.addObserver(
      "com.kardo.vestamar.res.linkSetAChange", std::nullopt, platform::NotificationDelivery::PostingThread,
      [&posts](const platform::Notification& note) { posts.push_back(note.object); });
  auto controller = OpenKjv();
  ASSERT_TRUE(controller->isOpen());
  controller->setLinkSet("A");
  EXPECT_EQ("Genesis 1:1 (KJV)", controller->getDescriptiveTitle());

  // What "jump|ref=bible.64.3.16" asks of the window.
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", ""));
  EXPECT_EQ("John 3:16 (KJV)", controller->getDescriptiveTitle());
  EXPECT_EQ("John 3:16", controller->referenceBox().text());
  EXPECT_EQ("bible.64.3.16", controller->currentReference());
  EXPECT_EQ((std::vector<std::string>{"window1"}), posts);
  ExpectView(*controller, "resource_window_john3_16");

  // The bible-chapter item of the Next menu, then the Next button.
  EXPECT_EQ((std::vector<std::string>{"Article", "Bible Book", "Bible Chapter", "Resource"}),
            Titles(controller->nextMenu()));
  JumpSender chapter;
  chapter.kind = JumpSender::Kind::kMenuItem;
  chapter.tag = reswindow::kBibleChapterUnitTag;
  controller->setJumpSettings(chapter);
  EXPECT_EQ("bible-chapter", controller->navType());
  EXPECT_TRUE(controller->nextMenu().items[2].checked);
  EXPECT_FALSE(controller->nextMenu().items[0].checked);
  controller->performNext();
  EXPECT_EQ("Romans 8:26 (KJV)", controller->getDescriptiveTitle());
  EXPECT_EQ("Romans 8:26", controller->referenceBox().text());
  EXPECT_EQ((std::vector<std::string>{"John 3:16 (KJV)"}), Titles(controller->backMenu()));
  EXPECT_TRUE(controller->forwardMenu().items.empty());
  ExpectView(*controller, "resource_window_romans_8_26");

  controller->performBack();
  EXPECT_EQ("John 3:16 (KJV)", controller->getDescriptiveTitle());
  EXPECT_EQ((std::vector<std::string>{"Romans 8:26 (KJV)"}), Titles(controller->forwardMenu()));
  EXPECT_FALSE(controller->canPerformBack());
  ExpectView(*controller, "resource_window_john3_16");

  controller->performForward();
  EXPECT_EQ("Romans 8:26 (KJV)", controller->getDescriptiveTitle());
  EXPECT_EQ(0, controller->historyCurrent());
  ExpectView(*controller, "resource_window_romans_8_26");
  EXPECT_EQ(4u, posts.size()) << "every move told the link set";

  // The menu bar gets the history menus while the window is main.
  controller->windowDidBecomeMain();
  ASSERT_NE(fixture_.menuBar.slots[4], nullptr);
  EXPECT_EQ((std::vector<std::string>{"John 3:16 (KJV)"}), Titles(*fixture_.menuBar.slots[4]));
}

}  // namespace
}  // namespace controller_navigation_test
