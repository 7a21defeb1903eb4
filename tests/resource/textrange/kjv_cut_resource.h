// The committed KJV cut (Psalm 119 and John 3) made into a resource file by
// the importer and opened by path as the library's resource object, for the
// tests and benchmarks of the resource's text-range interfaces. The
// resource, its title and the file live as long as the object.
// Header-only: the benchmarks include it too.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "../../layout/article/kjv_article.h"
#include "core/unicode/utf8.h"
#include "kjvimport/kjv_resource.h"
#include "refs/system/bible_reference_data.h"
#include "resource/kardo/kardo_resource.h"
#include "support/files.h"
#include "support/stand_in_driver.h"
#include "support/temp_home.h"

namespace text_range_testing {

class KjvCutResource {
 public:
  explicit KjvCutResource(vestamar::kjvimport::ResourceVariant variant = vestamar::kjvimport::ResourceVariant::kLegacy)
      : driver_((home_.root() / "caches").string()) {
    refs::LoadBibleReferenceData();
    const std::filesystem::path file = home_.root() / "kjv-cut.qelres";
    vestamar::test::writeFile(file.string(),
                              vestamar::kjvimport::MakeKjvResource(layout_testing::Psalm119John3(), variant));
    resource_ = std::make_unique<KardoRes::CKardoResource>();
    resource_->SetParent(&driver_);
    const std::string path = file.string();
    const unicode::ustring wide = UTF8ToUString(path.data(), path.size());
    opened_ = resource_->OpenByPath(wide.c_str()) == 0 && resource_->title() != nullptr;
  }
  KjvCutResource(const KjvCutResource&) = delete;
  KjvCutResource& operator=(const KjvCutResource&) = delete;

  bool opened() const { return opened_; }
  KardoRes::CKardoResource& resource() { return *resource_; }
  CTitle* title() { return resource_->title(); }

 private:
  vestamar::test::TempHome home_;
  vestamar::test::StandInDriver driver_;
  std::unique_ptr<KardoRes::CKardoResource> resource_;
  bool opened_ = false;
};

}  // namespace text_range_testing
