// What a resource window's controller needs of the library in tests and
// benchmarks: the catalogue's record of its resources, and, for each
// resource it opens, the tests' data type double behind the stock index (the
// index compares references through the library's data type manager).
#pragma once

#include "resource/stock/stock_indexes.h"
#include "resource/window/window_resource.h"
#include "reswindow/resource_controller.h"
#include "support/data_type_manager_double.h"

namespace vestamar::test {

inline void ServeWindowResources(reswindow::ResourceControllerServices& services,
                                 resource_window::ResourceManager& record, DataTypeManagerDouble& dataTypes) {
  services.resourceServices = [&record] {
    CKardoResourceServices resource;
    resource.resources = &record;
    resource.usableDataTypes = []() -> IUnknown* { return nullptr; };
    return resource;
  };
  services.prepareResource = [&dataTypes](::WindowResource& resource) {
    if (ResUtil::CStockIndex* index = resource.stockIndexes().GetIndex(0))
      index->SetDataTypeManager(SearchUtil::CDataTypeManagerLink(&dataTypes));
  };
}

}  // namespace vestamar::test
