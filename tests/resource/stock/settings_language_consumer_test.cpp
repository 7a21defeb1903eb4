// The settings consumer that answers a language: it asks the callback it
// keeps for "lang" once, then answers the cached text.
#include <gtest/gtest.h>

#include <string>

#include "core/com/component.h"
#include "core/com/wide_str.h"
#include "resource/stock/settings_language_consumer_impl.h"

namespace {

// The language part takes this class as its template argument and is mixed in beside the component
// base, which supplies the interface.
class LanguageConsumer final : public Component<LanguageConsumer, IQelResourceSettingsCallbackConsumer>,
                               public ResUtil::CQelResourceSettingsCallbackConsumerLanguageImpl<LanguageConsumer> {};

// Answers any setting with one fixed language and notes each name asked for, so the length of the
// list is the number of calls.
class CountingSettings final : public Component<CountingSettings, IQelResourceSettingsCallback> {
 public:
  explicit CountingSettings(const char16_t* language) : language_(language) {}
  HRESULT GetSetting(const char16_t* name, char16_t** value) override {
    names.push_back(name);
    *value = language_ != nullptr ? WideStrDup(language_) : nullptr;
    // A missing value is reported as S_FALSE with a null text, which is a success code and no
    // error.
    return language_ != nullptr ? S_OK : S_FALSE;
  }
  std::vector<std::u16string> names;

 private:
  const char16_t* language_;
};

TEST(SettingsLanguageConsumer, AsksTheCallbackForLangOnceAndKeepsTheAnswer) {
  LanguageConsumer consumer;
  CountingSettings settings(u"de");
  ASSERT_EQ(consumer.SetSettingsCallback(&settings), S_OK);
  // Asserted because building a string from a null pointer below would be undefined.
  ASSERT_NE(consumer.GetLanguage(), nullptr);
  EXPECT_EQ(std::u16string(consumer.GetLanguage()), u"de");
  EXPECT_EQ(std::u16string(consumer.GetLanguage()), u"de");
  EXPECT_EQ(settings.names, std::vector<std::u16string>{u"lang"}) << "asked on the first call only";
}

TEST(SettingsLanguageConsumer, WithoutACallbackItAnswersNullAndAsksNothing) {
  LanguageConsumer consumer;
  // This null is not kept as the answer.
  EXPECT_EQ(consumer.GetLanguage(), nullptr);
  // A callback given later is still asked: nothing was fetched before.
  CountingSettings settings(u"fr");
  consumer.SetSettingsCallback(&settings);
  EXPECT_EQ(std::u16string(consumer.GetLanguage()), u"fr");

  LanguageConsumer unset;
  CountingSettings empty(nullptr);
  unset.SetSettingsCallback(&empty);
  EXPECT_EQ(unset.GetLanguage(), nullptr) << "a setting without a value";
  EXPECT_EQ(unset.GetLanguage(), nullptr);
  // A null that came from the callback is kept: the second call above did not ask again.
  EXPECT_EQ(empty.names.size(), 1u);
}

}  // namespace
