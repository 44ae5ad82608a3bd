#pragma once
// What the browser toolchain's C++ library does not have yet, included before every file of the
// browser build: reading floating-point numbers with std::from_chars.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace std {

template <class T>
from_chars_result __web_from_chars_float(const char* first, const char* last, T& value) {
  const char* start = first < last && *first == '-' ? first + 1 : first;
  // from_chars takes no sign but '-', no leading space and no hexadecimal prefix.
  if (start == last || *start == '+' || isspace(static_cast<unsigned char>(*start)))
    return {first, errc::invalid_argument};
  if (last - start >= 2 && start[0] == '0' && (start[1] == 'x' || start[1] == 'X'))
    last = start + 1;
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const long double v = strtold(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  const bool outOfRange =
      errno == ERANGE ||
      (v != 0 && (v > numeric_limits<T>::max() || v < -numeric_limits<T>::max()) && v == v &&
       v != numeric_limits<long double>::infinity() &&
       v != -numeric_limits<long double>::infinity());
  if (outOfRange) return {ptr, errc::result_out_of_range};
  value = static_cast<T>(v);
  return {ptr, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return __web_from_chars_float(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return __web_from_chars_float(first, last, value);
}

}  // namespace std
