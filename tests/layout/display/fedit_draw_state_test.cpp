// What a display window hands the runs it draws: the drawing state carries
// its client rectangle while the body is painted and is gone afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "../article/kjv_article.h"
#include "../title/title_fixture.h"
#include "display_host/display_host.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/nesting/draw_nesting.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "refs/system/bible_reference_data.h"

namespace fedit_draw_state_test {

using platform::ViewRect;

// A run that notes the client rectangle of the drawing state its paragraph
// holds when it is drawn.
class StateProbe : public CRun {
 public:
  explicit StateProbe(const CPara* para) : para_(para) {}
  void Measure(CDC*) override {
    m_nWidth = 1;
    m_nHeight = 1;
  }
  bool Draw(CDC*, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {
    ++draws;
    if (const CDrawNesting* state = para_->m_pDrawNesting) {
      seen = CRect{state->clientRect.left, state->clientRect.top, state->clientRect.right, state->clientRect.bottom};
    }
    return true;
  }
  int draws = 0;
  CRect seen{-1, -1, -1, -1};

 private:
  const CPara* para_;
};

TEST(DisplayDrawState, ThePaintedBodySeesTheClientRectangle) {
  ASSERT_TRUE(refs::LoadBibleReferenceData());
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  auto files = title_testing::TitleFiles::Make(title_testing::TitleWith({layout_testing::John3Article()}));
  ASSERT_TRUE(files->object->Open());
  platform::RecordingHostView parent{ViewRect{0, 0, 500, 400}};
  platform::RecordingHostView view{ViewRect{0, 0, 500, 400}};
  vestamar::devtools::DisplayHost host(parent, view);
  ASSERT_TRUE(host.Open(*files->object, 0, 100));
  CFEdit& window = host.window();

  CPara* para = window.GetBodyList()->GetParas().front();
  auto owned = std::make_unique<StateProbe>(para);
  StateProbe* probe = owned.get();
  para->AddRun(-1, std::move(owned), false);
  para->CalcRunWidths(window.GetDC());
  para->Layout(window.GetDC(), para->m_nLayoutWidth);
  host.Paint();

  ASSERT_GT(probe->draws, 0);
  const CRect client = window.GetClientRectField();
  EXPECT_GT(client.Width(), 0);
  EXPECT_EQ(client, probe->seen);
  EXPECT_EQ(nullptr, para->m_pDrawNesting) << "the state is freed after the paint";
  window.ClearTitle();
}

}  // namespace fedit_draw_state_test
