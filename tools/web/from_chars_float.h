#pragma once
// The browser toolchain's C++ library reads integers with std::from_chars but has no
// floating-point overloads, so a float argument falls onto the deleted bool one. The browser
// build includes this first; it reads as from_chars does: no leading space or '+', no "0x",
// the C locale, and a range error leaves the value as it was.
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace std {
namespace kadiro_web {
template <class T, class Read>
from_chars_result ReadFloat(const char* first, const char* last, T& value, Read read) {
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
    return {first, errc::invalid_argument};
  string text(first, last);
  size_t sign = text[0] == '-' ? 1 : 0;
  // from_chars reads "0x1p3" as 0 followed by other text; strtod would read a hex number.
  if (text.size() > sign + 1 && text[sign] == '0' &&
      (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
    text.resize(sign + 1);
  char* end = nullptr;
  errno = 0;
  T v = read(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, errc::result_out_of_range};
  value = v;
  return {ptr, errc()};
}
}  // namespace kadiro_web

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return kadiro_web::ReadFloat(first, last, value,
                               [](const char* s, char** e) { return strtof(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return kadiro_web::ReadFloat(first, last, value,
                               [](const char* s, char** e) { return strtod(s, e); });
}
}  // namespace std
#endif
