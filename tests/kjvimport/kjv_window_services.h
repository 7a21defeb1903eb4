// The imported KJV opened as a resource window opens it, over fake
// front-end services: the installed-resource record, the window's
// controller and a stand-in for the library's data-type manager.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/com/wide_str.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "kjvimport/kjv_resource.h"
#include "layout/title/title.h"
#include "resource/stock/stock_indexes.h"
#include "resource/window/window_resource.h"
#include "support/data_type_manager_double.h"

namespace vestamar::kjvimport::test {

// The front end's record of the installed KJV: its search-index version is
// the one the variant's manifest gives.
class KjvRecord final : public resource_window::InstalledResource, public resource_window::ResourceManager {
 public:
  explicit KjvRecord(ResourceVariant variant) {
    std::string xml = "<qel-resource><manifest>";
    if (variant == ResourceVariant::kStock)
      xml += "<search-index version=\"" + std::to_string(kStockSearchIndexVersion) + "\"/>";
    xml += "</manifest></qel-resource>";
    document_ = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
  }
  std::string version() const override { return "2024-01-01T00:00:00Z"; }
  const XmlDom::XmlDocument* metadataDocument() const override { return &document_; }
  const resource_window::InstalledResource* resourceForResourceID(const std::string& id) override {
    return id == kKjvResourceId ? this : nullptr;
  }

 private:
  XmlDom::XmlDocument document_;
};

class KjvWindowController final : public resource_window::Controller {
 public:
  std::string resourceID() const override { return kKjvResourceId; }
};

// Whose data types the resource compares and reads references with: a
// stand-in, or the library system's own (the program's path; only in a
// program with a common-components home holding the definitions).
enum class KjvDataTypes { kStandIn, kLibrary };

// The resource file at `file` opened with its title, as the window opens
// it; the services outlive the resource.
class OpenedKjvWindow {
 public:
  OpenedKjvWindow(const std::filesystem::path& file, ResourceVariant variant,
                  KjvDataTypes dataTypes = KjvDataTypes::kStandIn)
      : record_(variant) {
    // The library's Bible data type declares its references a numeric
    // hierarchy (book, chapter, verse): the stock data types read that to
    // step by chapters and books.
    dataTypes_.settings.syntaxByType = {{u"bible", "numeric-hierarchy"}};
    const bool standIn = dataTypes == KjvDataTypes::kStandIn;
    CKardoResourceServices services;
    services.resources = &record_;
    if (standIn) {
      services.usableDataTypes = []() -> IUnknown* { return nullptr; };
      services.dataTypeManager = [this]() -> IQelDataTypeManager* { return &dataTypes_; };
    }
    resource = std::make_unique<::WindowResource>(&controller_, services);
    const std::string name = file.string();
    const unicode::ustring path = UTF8ToUString(name.data(), name.size());
    EXPECT_EQ(resource->OpenByPath(path.c_str()), 0);
    auto title = std::make_unique<CTitle>(resource->contentEntry(), resource->indexEntry());
    EXPECT_TRUE(title->Open());
    resource->SetTitleObject(title.release());
    resource->Initialize();
    // The library's data-type manager compares the references of the search
    // index; a double stands in for it.
    if (ResUtil::CStockIndex* index = resource->stockIndexes().GetIndex(0); index != nullptr && standIn)
      index->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes_));
  }

  ~OpenedKjvWindow() { resource.reset(); }
  OpenedKjvWindow(const OpenedKjvWindow&) = delete;
  OpenedKjvWindow& operator=(const OpenedKjvWindow&) = delete;

  std::unique_ptr<::WindowResource> resource;

 private:
  KjvRecord record_;
  KjvWindowController controller_;
  vestamar::test::DataTypeManagerDouble dataTypes_;
};

}  // namespace vestamar::kjvimport::test
