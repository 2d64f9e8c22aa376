// Fixed-length, blank-padded texts: option words (8 characters, right-justified
// in the control file), short words (3), names (72), titles (45), status texts.
// A text is compared whole, as Fortran compares characters: the shorter side is
// taken as padded with blanks. Nothing here trims or case-folds an option word.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tv {

template <std::size_t N>
struct Text {
  char c[N];

  Text() { std::memset(c, ' ', N); }
  Text(std::string_view s) { assign(s); }  // NOLINT: implicit from literals is the point
  Text(const char* s) { assign(std::string_view(s)); }

  // Copy s, truncated to N or padded with blanks.
  void assign(std::string_view s) {
    std::size_t n = s.size() < N ? s.size() : N;
    std::memcpy(c, s.data(), n);
    std::memset(c + n, ' ', N - n);
  }
  Text& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  Text& operator=(const char* s) {
    assign(std::string_view(s));
    return *this;
  }

  static constexpr std::size_t length() { return N; }
  std::string_view view() const { return std::string_view(c, N); }
  std::string str() const { return std::string(c, N); }
  // Without trailing blanks (file names are used as paths this way).
  std::string trimmed() const {
    std::size_t n = N;
    while (n > 0 && c[n - 1] == ' ') --n;
    return std::string(c, n);
  }
  bool blank() const {
    for (std::size_t i = 0; i < N; ++i)
      if (c[i] != ' ') return false;
    return true;
  }
  char& operator[](std::size_t i) { return c[i]; }
  char operator[](std::size_t i) const { return c[i]; }

  // Whole comparison with blank padding of the shorter side.
  bool equals(std::string_view s) const {
    std::size_t n = s.size() < N ? s.size() : N;
    if (std::memcmp(c, s.data(), n) != 0) return false;
    for (std::size_t i = n; i < N; ++i)
      if (c[i] != ' ') return false;
    for (std::size_t i = n; i < s.size(); ++i)
      if (s[i] != ' ') return false;
    return true;
  }
  bool operator==(std::string_view s) const { return equals(s); }
  bool operator==(const char* s) const { return equals(std::string_view(s)); }
  template <std::size_t M>
  bool operator==(const Text<M>& o) const {
    return equals(o.view());
  }
};

}  // namespace tv
