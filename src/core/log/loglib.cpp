#include "core/log/loglib.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <iostream>
#include <memory>
#include <streambuf>

#include "platform/environment.h"

namespace loglib {

namespace detail {

// An entry's text as it is written: a put area over a string that grows,
// so most insertions are a copy into place.
class TextBuffer : public std::streambuf {
 public:
  TextBuffer() { grow(256); }

  std::string_view text() const { return {pbase(), static_cast<std::size_t>(pptr() - pbase())}; }
  void clear() { setp(store_.data(), store_.data() + store_.size()); }
  void append(std::string_view piece) { sputn(piece.data(), static_cast<std::streamsize>(piece.size())); }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    grow(store_.size() * 2);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }

 private:
  void grow(std::size_t size) {
    const std::ptrdiff_t used = pptr() - pbase();
    store_.resize(size);
    setp(store_.data(), store_.data() + store_.size());
    // pbump counts in int: step in pieces an int holds.
    for (std::ptrdiff_t left = used; left > 0;) {
      const int step = static_cast<int>(std::min<std::ptrdiff_t>(left, 1 << 30));
      pbump(step);
      left -= step;
    }
  }

  std::string store_;
};

struct EntryText {
  TextBuffer buffer;
  std::ostream stream{&buffer};

  // Empty, and the stream's formatting as new, for the next entry (an
  // entry's insertions may have changed it).
  void clear() {
    buffer.clear();
    if (stream.rdstate() != std::ios_base::goodbit) stream.clear();
    if (stream.flags() != kFlags) stream.flags(kFlags);
    if (stream.precision() != 6) stream.precision(6);
    if (stream.fill() != ' ') stream.fill(' ');
  }

  static constexpr std::ios_base::fmtflags kFlags = std::ios_base::skipws | std::ios_base::dec;
};

}  // namespace detail

namespace {

// Each thread reuses one entry text, so an entry costs no stream set-up. An
// entry begun while another of the same thread is under way (an insertion
// that itself logs), or after the thread's spare is gone at its exit, gets a
// text of its own. These are trivial, so reading them costs a plain load.
constinit thread_local detail::EntryText* t_spare = nullptr;
constinit thread_local bool t_spareTaken = false;
constinit thread_local bool t_spareGone = false;

// Frees the thread's spare when the thread ends.
struct SpareOwner {
  std::unique_ptr<detail::EntryText> text;
  ~SpareOwner() {
    t_spare = nullptr;
    t_spareGone = true;
  }
};

detail::EntryText* MakeSpare() {
  static thread_local SpareOwner owner;
  owner.text = std::make_unique<detail::EntryText>();
  return owner.text.get();
}

}  // namespace

Entry::Entry(Logger& logger, int kind, const char* file, int line, const char* function)
    : logger_(logger),
      kind_(kind),
      enabled_(Logger::enabled(kind)),
      file_(file != nullptr ? file : ""),
      line_(line),
      function_(function) {
  if (!t_spareTaken && !t_spareGone) {
    if (t_spare == nullptr) t_spare = MakeSpare();
    t_spareTaken = true;
    text_ = t_spare;
  } else {
    own_ = std::make_unique<detail::EntryText>();
    text_ = own_.get();
  }
}

Entry::~Entry() {
  if (enabled_ && !text_->buffer.text().empty()) logger_.write(text_->buffer.text());
  if (own_ == nullptr) {
    text_->clear();
    t_spareTaken = false;
  }
}

std::ostream& Entry::stream() { return text_->stream; }

Entry& Entry::writeHeader(const char* category) {
  // Straight into the entry's buffer: the header is the same few pieces on
  // every entry, and the stream's per-insertion checks would cost more than
  // the copying.
  detail::TextBuffer& out = text_->buffer;
  int noise = logger_.noise();
  if (noise > 0) {
    if (noise == 2) out.append(kind_ == kTrace ? "TRACE " : kind_ == kEvent ? "EVENT " : "DEBUG ");
    out.append("[");
    if (category != nullptr) {
      out.append(category);
      out.append("*");
    }
    out.append(file_);
    char number[16];
    number[0] = ':';
    const auto written = std::to_chars(number + 1, number + sizeof number, line_);
    out.append(std::string_view(number, static_cast<std::size_t>(written.ptr - number)));
    out.append("] ");
  }
  if (function_ != nullptr) {
    out.append("( ");
    out.append(function_);
    out.append(" ) ");
  }
  return *this;
}

int Logger::noiseFrom(const std::optional<std::string>& value) {
  if (!value) return 2;
  if (*value == "NOISY" || *value == "noisy") return 2;
  if (*value == "CHATTY" || *value == "chatty") return 1;
  if (*value == "QUIET" || *value == "quiet") return 0;
  return 2;
}

bool Logger::traceFrom(const std::optional<std::string>& value) {
  if (!value) return false;
  std::string upper;
  for (char c : *value) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return upper == "1" || upper == "ON" || upper == "YES" || upper == "TRUE";
}

Logger::Logger(int noise, std::ostream& stream, bool trace) : noise_(noise), trace_(trace), stream_(stream) {}

void Logger::write(std::string_view text) {
  const std::lock_guard lock(mutex_);
  stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

Logger& Logger::instance() {
  // Never destroyed, so entries can be written from static destructors.
  static Logger* logger = new Logger(noiseFrom(platform::environmentValue("LOGLIB_NOISE")), std::cout,
                                      traceFrom(platform::environmentValue("LOGLIB_DEBUG")));
  return *logger;
}

}  // namespace loglib
