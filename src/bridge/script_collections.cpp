/*
 * Binds small value objects to scripts through static tables of methods and properties. Each table
 * lambda checks or converts its arguments, casts the host object back to its class and calls the
 * C++ method that does the work. Word lists hand out items that hold the list and an index instead
 * of copying the word, while the text breaker keeps its own text and builds its iterator on first
 * use.
 */
#include "bridge/script_collections.h"

#include "bridge/script_results.h"
#include "bridge/script_text.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/unicode/utf8.h"
#include "files/dtp/data_type_file.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;

namespace {

constexpr const char* kBaggageFacility = "Baggage";

void LogMissingEntry(const std::string& name, const std::string& path) {
  if (LogLevelEnabled(kLogError)) {
    LogMessage(kLogError, kBaggageFacility, "VBaggage unable to load entry %s from data type file %s", name.c_str(),
               path.c_str());
  }
}

const ScriptMethod kBaggageMethods[] = {
    {"OpenStream", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       // Null and undefined are refused before the conversion, so a missing name fails the
       // parameter check instead of being looked up as some text.
       script::CheckParameter(!arguments[0].isNull() && !arguments[0].isUndefined(), "internalPathString != nil");
       const auto text = Self<VBaggage>(self).openStream(script::OptionalText(arguments, 0));
       return text ? ScriptValue::string(*text) : ScriptValue::null();
     }},
};
const ScriptClass kBaggageClass{"VBaggage", kBaggageMethods, {}};

const ScriptMethod kExtractedWordsMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       auto& words = Self<VExtractedWords>(self);
       const std::int32_t index = script::IntegerArgument(arguments[0]);
       // The cast to unsigned lets one comparison cover both ends: -1 becomes 4294967295 and fails
       // like an index past the end. In an empty list no index passes.
       script::CheckParameter(static_cast<std::uint32_t>(index) < words.count(),
                              "[m_extractedWords count] > (unsigned)index");
       // The item takes shared ownership of the list, so it stays readable after the script drops
       // the list. shared_from_this needs the list itself to be held by a shared_ptr.
       return ScriptValue::hostObject(
           std::make_shared<VExtractedWord>(words.shared_from_this(), static_cast<std::size_t>(index)));
     }},
};
const ScriptProperty kExtractedWordsProperties[] = {
    {"Count", [](ScriptHostObject& self) { return ScriptValue::number(double(Self<VExtractedWords>(self).count())); }},
};
const ScriptClass kExtractedWordsClass{"VExtractedWords", kExtractedWordsMethods, kExtractedWordsProperties};

const ScriptProperty kExtractedWordProperties[] = {
    {"Word", [](ScriptHostObject& self) { return ScriptValue::string(Self<VExtractedWord>(self).word()); }},
};
const ScriptClass kExtractedWordClass{"VExtractedWord", {}, kExtractedWordProperties};

const ScriptMethod kTextBreakerMethods[] = {
    {"GetNextWordBreak", 1,
     [](ScriptHostObject& self, script::Arguments arguments) {
       return ScriptValue::number(Self<VTextBreaker>(self).getNextWordBreak(script::IntegerArgument(arguments[0])));
     }},
};
const ScriptClass kTextBreakerClass{"VTextBreaker", kTextBreakerMethods, {}};

}  // namespace

const ScriptClass& VBaggage::scriptClass() const { return kBaggageClass; }

std::optional<std::string> VBaggage::openStream(const std::string& name) const {
  DataTypeEntryText read = ReadDataTypeEntry(path_, name);
  if (read.text) return std::move(read.text);
  // From here on the work is only choosing a log line, so with error logging off the result is
  // returned at once.
  if (!LogLevelEnabled(kLogError)) return std::nullopt;
  using Failure = DataTypeEntryText::Failure;
  if (read.failure == Failure::kFileUnreadable) {
    LogMessage(kLogError, kBaggageFacility, "VBaggage unable to load data type file at %s", path_.c_str());
  } else if (read.failure == Failure::kNotUtf8) {
    LogMessage(kLogError, kBaggageFacility, "VBaggage entry %s of data type file %s is not UTF-8 text", name.c_str(),
               path_.c_str());
  } else {
    // Any failure other than an unreadable file or text that is not UTF-8 is reported as a missing
    // entry.
    LogMissingEntry(name, path_);
  }
  return std::nullopt;
}

const ScriptClass& VExtractedWords::scriptClass() const { return kExtractedWordsClass; }

const ScriptClass& VExtractedWord::scriptClass() const { return kExtractedWordClass; }

std::string VExtractedWord::word() const { return ScriptString(parent_->word(index_).word); }

// The script table lists only Word, so the language is for C++ callers.
std::string VExtractedWord::language() const { return ScriptString(parent_->word(index_).language); }

// The views point into temporary engine strings, so the members must copy the characters here,
// before the temporaries are destroyed.
VTextBreaker::VTextBreaker(const std::string& text, const std::string& locale)
    : text_(EngineString(text).view()), locale_(EngineString(locale).view()) {}

const ScriptClass& VTextBreaker::scriptClass() const { return kTextBreakerClass; }

std::int32_t VTextBreaker::getNextWordBreak(std::int32_t position) {
  // Positions count 16-bit units, not characters or UTF-8 bytes. The check comes before any
  // pointer is formed, so an empty text returns every position unchanged and never creates an
  // iterator.
  if (position < 0 || static_cast<std::size_t>(position) >= text_.size()) return position;
  if (!breaker_) {
    // The iterator is given pointers into text_ and is reused by later calls, so text_ must not be
    // changed once it exists.
    breaker_ = std::make_unique<CWordBreakIterator>(text_.data(), text_.data() + text_.size(), locale_.c_str());
  }
  // The iterator works in pointers; subtracting the start of the text turns its answer back into
  // an offset.
  return static_cast<std::int32_t>(breaker_->Following(text_.data() + position) - text_.data());
}

}  // namespace bridge
