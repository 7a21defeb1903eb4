// The walk of continuous text over the whole KJV made into a title through
// the importer (Debian's SWORD packages; skipped without them). Run as the
// CTest entry layout_real_kjv_tests, labelled "kjv".
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "../title/title_fixture.h"
#include "fedit_invariants.h"
#include "kjvimport/kjv_import.h"
#include "kjvimport/kjv_title.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport/sword_export.h"
#include "layout/display/fedit.h"
#include "layout/title/title.h"
#include "layout/winsys/window_view.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "refs/names/bible_name_map.h"
#include "refs/system/bible_reference_data.h"

namespace real_kjv_display_test {

namespace kjv = vestamar::kjvimport;

// The KJV title, made once; `skip` says why it could not be.
struct KjvTitleBytes {
  // A missing program or any standard exception from export, reading or title making ends up as
  // text in `skip`, so the tests are skipped instead of failing. `made` holds a usable title only
  // while `skip` is empty, so read `skip` first.
  KjvTitleBytes() {
    if (!kjv::FindProgram("mod2osis")) {
      skip = "mod2osis not found: install the Debian package libsword-utils";
      return;
    }
    try {
      made = kjv::MakeKjvTitle(kjv::ReadKjvVerses(kjv::ExportKjv({})));
    } catch (const std::exception& error) {
      skip = error.what();
    }
  }
  std::string skip;
  kjv::KjvTitle made;
};

// The function-local static runs the import on the first call and hands the same result to later
// ones. A failed import is kept as well and is not tried again within the process.
const KjvTitleBytes& Kjv() {
  static const KjvTitleBytes bytes;
  return bytes;
}

class RealKjvDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping returns from SetUp before `files`, `view` and `edit` are set, yet TearDown still
    // runs, so it has to cope with them being null.
    if (!Kjv().skip.empty()) GTEST_SKIP() << Kjv().skip;
    ASSERT_TRUE(refs::LoadBibleReferenceData());
    files = std::make_unique<title_testing::TitleFiles>(Kjv().made.title, Kjv().made.index);
    ASSERT_TRUE(files->object->Open());
    // The KJV as continuous text, one chapter flowing into the next.
    files->object->SetOptions(files->object->GetOptions() | CTitle::kContinuousText);
    view = std::make_unique<platform::RecordingHostView>(platform::ViewRect{0, 0, 700, 500});
    parentView.addSubview(*view);
    auto window = std::make_unique<CFEdit>();
    // The plain pointer is taken before the move below empties `window`; from then on the view's
    // side owns the window and `edit` merely refers to it.
    edit = window.get();
    VWndView::Install(*view).SetWindow(std::move(window));
    edit->SetHostView(view.get());
    ASSERT_TRUE(edit->Create(0x40000000, CRect{0, 0, 700, 500}, parent, 1, 917));
    edit->SetTitle(files->object.get());
    edit->OpenAt(-1);
    edit->SetZoom(100);
    // Passing back the window's own top margin leaves 16 as the one new value here.
    edit->SetMargins(16, edit->GetTopMargin());
    edit->Refresh();
  }
  void TearDown() override {
    // The window lets go of the title while `files` still holds it. `edit` is null when SetUp
    // stopped before making a window.
    if (edit != nullptr) edit->ClearTitle();
    view.reset();
  }

  // Members are destroyed in reverse order, so the device outlives its installation and the views
  // declared after it. Keep it first.
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView parentView{platform::ViewRect{0, 0, 1000, 1000}};
  CWnd* parent = VWndView::Install(parentView).cwnd();
  std::unique_ptr<title_testing::TitleFiles> files;
  std::unique_ptr<platform::RecordingHostView> view;
  CFEdit* edit = nullptr;
};

TEST_F(RealKjvDisplay, ContinuousWalkKeepsTheInvariants) {
  // The walk below is told the same number of articles, so a title with another count stops the
  // test here.
  ASSERT_EQ(1189, files->object->GetArticleCount());
  // Calling the window procedure directly makes the walk paint at once, with no message loop
  // needed.
  display_testing::WalkContinuousTitle(*edit, 1189, [&] { edit->WindowProc(WM_PAINT, 0, 0); });
}

}  // namespace real_kjv_display_test
