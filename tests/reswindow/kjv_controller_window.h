// A resource window over the KJV excerpt as the program opens it, headless:
// the excerpts' catalogue, its metadata (Bible references as the
// active index, the navigation units) and the Bible data type itself.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "frontend/registry.h"
#include "kjv_navigation_window.h"
#include "linked_windows.h"
#include "platform/view/cairo/cairo_host_view.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "support/golden_png.h"

namespace kjv_controller_testing {

using reswindow::VResourceController;

// The catalogue: the KJV and the WEB excerpts' entries.
using Catalogue = linked_windows_testing::Catalogue;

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

class KjvControllerTest : public ::testing::Test {
 protected:
  // The KJV opened as the opener opens it, with the metadata above.
  std::shared_ptr<VResourceController> OpenKjv(const std::string& windowKey = "window1") {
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
    controller->setWindowKey(windowKey);
    // The goldens are drawn larger than the fixture's window.
    if (controller->textView() != nullptr) controller->textView()->hostView().setFrame({0, 0, 600, 480});
    return controller;
  }

  // Draws the engine view afresh and compares it with the golden.
  void ExpectView(VResourceController& controller, const std::string& golden) {
    auto& host = dynamic_cast<platform::CairoHostView&>(controller.textView()->hostView());
    host.eventSink()->draw({0, 0, host.frame().width, host.frame().height});
    EXPECT_EQ("", vestamar::test::GoldenPngMismatch(vestamar::test::GoldenPngPath("layout", golden), host.surface()));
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

}  // namespace kjv_controller_testing
