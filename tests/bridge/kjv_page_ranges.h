// A KJV export (the committed excerpt, or another cut of mod2osis output)
// imported as the sample library imports it, Strong's numbers and fields
// included, and opened by path as the library's resource object, with the
// page's range factory over it: for the fuzz program and the benchmark of
// the page text ranges, which run without the library's catalogue.
// Header-only.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "bridge/resource_engine.h"
#include "bridge/resource_text_ranges.h"
#include "core/unicode/utf8.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_modules.h"
#include "refs/system/bible_reference_data.h"
#include "resource/kardo/kardo_resource.h"
#include "support/files.h"
#include "support/stand_in_driver.h"
#include "support/temp_home.h"

namespace page_range_testing {

class KjvPageRanges {
 public:
  // `osis`: an export of the KJV module, such as
  // tests/data/kjv/excerpt.osis.xml.
  explicit KjvPageRanges(const std::filesystem::path& osis) : driver_((home_.root() / "caches").string()) {
    refs::LoadBibleReferenceData();
    vestamar::swordimport::SampleImportOptions options;
    options.exportFile = osis;
    std::ostringstream log;
    vestamar::swordimport::ImportSample(*vestamar::swordimport::FindSampleModule("KJV"), file(), options, log);
    open();
  }
  KjvPageRanges(const KjvPageRanges&) = delete;
  KjvPageRanges& operator=(const KjvPageRanges&) = delete;
  // Ranges a script still holds must go first.
  ~KjvPageRanges() { ranges_.reset(); }

  bool opened() const { return opened_; }
  const std::shared_ptr<bridge::VResourceTextRanges>& ranges() const { return ranges_; }

 private:
  std::filesystem::path file() const { return home_.root() / "kjv.qelres"; }
  void open() {
    resource_ = std::make_unique<KardoRes::CKardoResource>();
    resource_->SetParent(&driver_);
    const std::string path = file().string();
    const unicode::ustring wide = UTF8ToUString(path.data(), path.size());
    opened_ = resource_->OpenByPath(wide.c_str()) == 0 && resource_->title() != nullptr;
    // The resource stays this object's: the engine holds it without owning.
    auto held = std::shared_ptr<KardoRes::CKardoResource>(resource_.get(), [](KardoRes::CKardoResource*) {});
    ranges_ = std::make_shared<bridge::VResourceTextRanges>(
        std::weak_ptr<bridge::VResourceImpl>(),
        std::make_shared<bridge::ResourceEngine>("SAMPLE:KJV", std::move(held)));
  }

  vestamar::test::TempHome home_;
  vestamar::test::StandInDriver driver_;
  std::unique_ptr<KardoRes::CKardoResource> resource_;
  std::shared_ptr<bridge::VResourceTextRanges> ranges_;
  bool opened_ = false;
};

}  // namespace page_range_testing
