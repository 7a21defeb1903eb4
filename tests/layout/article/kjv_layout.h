// The set-up of the layout tests over real verses: the KJV chapter articles
// of kjv_article.h read into an article and laid out on the recording
// backend.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "article_fixture.h"
#include "kjv_article.h"
#include "layout/article/article.h"
#include "layout/article/para.h"
#include "layout/winsys/dc.h"
#include "layout/winsys/window_view.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"

namespace layout_testing {

struct KjvLayout : ::testing::Test {
  void LoadPsalm() { fixture.Load(article, Psalm119Article(), 119); }

  bool LayOut(CPara& para, std::int32_t width) {
    para.PrepareLayout(dc, width);
    return para.Layout(dc, width);
  }

  ArticleFixture fixture;
  CArticle article;
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  platform::RecordingHostView view{platform::ViewRect{0, 0, 1280, 480}};
  CDC* dc = VWndView::Install(view).cdc();
};

}  // namespace layout_testing
