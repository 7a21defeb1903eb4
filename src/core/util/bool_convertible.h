// Gives a class an explicit truth value decided by a policy, as in
// `if (file) ...`.
#pragma once

namespace util {

// The truth value is the object's good() test.
template <typename T>
struct true_as_good {
  static bool test(const T& object) { return object.good(); }
};

template <typename Derived, typename Policy>
class BoolConvertible {
 public:
  explicit operator bool() const { return Policy::test(static_cast<const Derived&>(*this)); }

 protected:
  BoolConvertible() = default;
  ~BoolConvertible() = default;
};

}  // namespace util
