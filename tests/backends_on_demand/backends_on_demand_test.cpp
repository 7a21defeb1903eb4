// A program of the engine that does not link its script and drawing library
// (as the developer tools): it starts without JavaScriptCore, Cairo, Pango
// and libcurl, and the first use loads them (platform/engine_backends.h), with the
// same answers as in a program that links them.
#include <gtest/gtest.h>
#include <link.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine_backends.h"
#include "platform/view/picture_header.h"

namespace {

// True when a library whose file name holds `fragment` is mapped.
bool Mapped(std::string_view fragment) {
  struct Search {
    std::string_view fragment;
    bool found = false;
  } search{fragment};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* state = static_cast<Search*>(data);
        if (info->dlpi_name != nullptr && std::string_view(info->dlpi_name).find(state->fragment) != std::string_view::npos)
          state->found = true;
        return 0;
      },
      &search);
  return search.found;
}

constexpr std::array<std::string_view, 5> kLoadedOnDemand{"libvestamar_engine_backends", "libjavascriptcoregtk",
                                                          "libcairo", "libpango", "libcurl"};

// Read before main, before any test can load anything.
const std::array<bool, 5> kMappedAtStart = [] {
  std::array<bool, 5> mapped{};
  for (std::size_t i = 0; i < kLoadedOnDemand.size(); ++i) mapped[i] = Mapped(kLoadedOnDemand[i]);
  return mapped;
}();

TEST(EngineBackendsOnDemand, TheProgramStartsWithoutThem) {
  for (std::size_t i = 0; i < kLoadedOnDemand.size(); ++i) EXPECT_FALSE(kMappedAtStart[i]) << kLoadedOnDemand[i];
}

TEST(EngineBackendsOnDemand, AScriptContextLoadsThemAndRunsScripts) {
  std::unique_ptr<platform::ScriptEngine> context = platform::Backends().makeScriptContext();
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(Mapped("libvestamar_engine_backends"));
  EXPECT_TRUE(Mapped("libjavascriptcoregtk"));

  const platform::ScriptResult defined = context->evaluate("function Twice(n) { return 2 * n; } var count = 3;", "t");
  ASSERT_FALSE(defined.failed()) << defined.failure().message;
  EXPECT_TRUE(platform::GlobalIsFunction(*context, "Twice"));
  for (const char* name : {"count", "Missing", "Math"}) EXPECT_FALSE(platform::GlobalIsFunction(*context, name)) << name;
  const platform::ScriptValue argument = platform::ScriptValue::number(21);
  const platform::ScriptResult result = context->call("Twice", std::span(&argument, 1));
  ASSERT_FALSE(result.failed()) << result.failure().message;
  EXPECT_EQ(result.value().asNumber(), 42);

  // A failing script answers its failure, as in a linked program.
  const platform::ScriptResult thrown = context->evaluate("\nthrow new Error('no');", "t");
  ASSERT_TRUE(thrown.failed());
  EXPECT_EQ(thrown.failure().line, 2u);
}

TEST(EngineBackendsOnDemand, AnUprightTextPictureLoadsThemAndDraws) {
  const auto png = platform::Backends().uprightTextPng("John 3", {});
  ASSERT_TRUE(png.has_value());
  const std::optional<platform::PictureHeader> header = platform::readPictureHeader(std::as_bytes(std::span(*png)));
  ASSERT_TRUE(header.has_value());
  EXPECT_GT(header->height, header->width);  // the line runs upwards
  EXPECT_TRUE(Mapped("libcairo"));
  EXPECT_TRUE(Mapped("libpango"));
  // Too long for one picture, as in a linked program.
  EXPECT_FALSE(platform::Backends().uprightTextPng(std::string(40000, 'm'), {}).has_value());
}

TEST(EngineBackendsOnDemand, ADownloaderLoadsLibcurl) {
  const std::unique_ptr<platform::Http> http = platform::Backends().makeHttp();
  ASSERT_NE(http, nullptr);
  EXPECT_TRUE(Mapped("libcurl"));
}

}  // namespace
