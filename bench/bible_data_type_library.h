// The engine's data type manager over a library holding the Bible data
// type, and the front end's face of it: what benchmarks that parse or render
// Bible references stand on.
#pragma once

#include <memory>

#include "bridge/data_type_bridge.h"
#include "core/com/progids.h"
#include "datatypes/manager/qel_data_type_manager.h"
#include "refs/system/bible_reference_data.h"
#include "support/data_type_library.h"
#include "support/fake_file_manager.h"
#include "support/temp_home.h"

namespace bench_support {

struct BridgeBibleLibrary {
  BridgeBibleLibrary() {
    refs::LoadBibleReferenceData();
    vestamar::test::DataTypeDefinition bible;
    bible.metadata = {{"", nullptr, {}, {}}};
    bible.parseRenderLanguages = {"en"};
    bible.progId = CLSID_DataTypeBibleImpl_QelDataTypeBibleParseRender;
    bible.compareProgId = CLSID_DataTypeBibleImpl_QelDataTypeBibleCompare;
    vestamar::test::addDefinition(home.root(), files, u"bible", bible);
    engine.SetFileManager(&files);
  }

  vestamar::test::TempHome home;
  vestamar::test::FakeFileManager files;
  DataTypeManager::CQelDataTypeManager engine;
  std::shared_ptr<bridge::VDataTypeManager> face = std::make_shared<bridge::VDataTypeManager>(&engine);
};

// One library for the whole run: the definition is written once.
inline BridgeBibleLibrary& SharedBridgeBibleLibrary() {
  static BridgeBibleLibrary library;
  return library;
}

}  // namespace bench_support
