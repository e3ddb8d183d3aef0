#pragma once
// Seeded damage for files the game reads from outside: each case is one input bent in a few
// ways a bad disk, a half-finished download or a careless hand edit would bend it. The same
// seed gives the same cases on every machine, so a failure names a case that can be replayed.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kadiro::test {

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 1) {}

  // Case `index` of `original`: a truncation at an evenly spread point for the first
  // `truncations` cases, then one to three random edits.
  std::string Case(const std::string& original, int index, int truncations = 16) {
    if (index < truncations && !original.empty())
      return original.substr(0, original.size() * static_cast<size_t>(index) / truncations);
    std::string s = original;
    int edits = 1 + static_cast<int>(Below(3));
    for (int i = 0; i < edits; ++i) Edit(s);
    return s;
  }

  // A well-formed copy of `doc` with one to four of its values swapped for values of another
  // kind or size, or dropped: damage that gets past the reader and reaches the loaders.
  std::string JsonCase(const nlohmann::json& doc) {
    nlohmann::json copy = doc;
    int edits = 1 + static_cast<int>(Below(4));
    for (int e = 0; e < edits; ++e) {
      std::vector<nlohmann::json*> nodes;
      Collect(copy, nodes);
      nlohmann::json* n = nodes[Below(nodes.size())];
      if (Below(6) == 0 && (n->is_object() || n->is_array()) && !n->empty()) {
        if (n->is_array()) {
          size_t i = Below(n->size());
          if (Below(2))
            n->erase(i);
          else
            n->push_back((*n)[i]);
        } else {
          auto it = n->begin();
          std::advance(it, static_cast<long>(Below(n->size())));
          n->erase(it);
        }
        continue;
      }
      *n = Value();
    }
    return copy.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

  std::uint64_t Next() {
    // splitmix64: tiny, and the same everywhere, unlike the standard distributions.
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }

  static std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  void Edit(std::string& s) {
    size_t at = Below(s.size() + 1);
    switch (Below(9)) {
      case 0:  // a flipped bit
        if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
        break;
      case 1:  // a random byte
        if (!s.empty()) s[Below(s.size())] = static_cast<char>(Next());
        break;
      case 2: {  // a range gone
        size_t len = 1 + Below(std::min<size_t>(64, s.size() - std::min(at, s.size()) + 1));
        s.erase(std::min(at, s.size()), len);
        break;
      }
      case 3: {  // a range repeated
        size_t len = Below(std::min<size_t>(256, s.size() - at + 1));
        s.insert(at, s.substr(at, len));
        break;
      }
      case 4:  // a token of another kind, or a broken one
        s.insert(at, Token());
        break;
      case 5: {  // a value replaced by one of another kind
        size_t colon = s.find_first_of(":,[", at);
        if (colon == std::string::npos) colon = s.find_first_of(":,[");
        if (colon == std::string::npos) {
          s.insert(at, Token());
          break;
        }
        size_t end = s.find_first_of(",}]\n", colon + 1);
        if (end == std::string::npos) end = s.size();
        s.replace(colon + 1, end - colon - 1, Token());
        break;
      }
      case 6: {  // deep nesting, closed or left open
        size_t depth = Below(2) ? 600 : 100000;
        bool list = Below(2);
        std::string deep;
        for (size_t i = 0; i < depth; ++i) deep += list ? "[" : "{\"a\":";
        if (Below(2)) {
          deep += "1";
          deep.append(depth, list ? ']' : '}');
        }
        s.insert(at, deep);
        break;
      }
      case 7:  // broken UTF-8
        s.insert(at, Utf8Damage());
        break;
      default: {  // a line duplicated or dropped (texts made of lines: scripts)
        size_t b = s.rfind('\n', at ? at - 1 : 0);
        b = b == std::string::npos ? 0 : b + 1;
        size_t e = s.find('\n', at);
        e = e == std::string::npos ? s.size() : e + 1;
        if (Below(2))
          s.insert(b, s.substr(b, e - b));
        else
          s.erase(b, e - b);
        break;
      }
    }
  }

  static void Collect(nlohmann::json& j, std::vector<nlohmann::json*>& out) {
    out.push_back(&j);
    if (j.is_structured())
      for (auto& e : j) Collect(e, out);
  }

  nlohmann::json Value() {
    switch (Below(16)) {
      case 0:
        return 1e308;
      case 1:
        return -1e308;
      case 2:
        return 18446744073709551615ull;
      case 3:
        return -9223372036854775807ll - 1;
      case 4:
        return 2147483648ll;
      case 5:
        return -1;
      case 6:
        return 0;
      case 7:
        return 1e-300;
      case 8:
        return "";
      case 9:
        return "\u0644\u064A\u0644\u0649 {0} {9} {{ } \n #zz";
      case 10:
        return nullptr;
      case 11:
        return true;
      case 12:
        return nlohmann::json::array();
      case 13:
        return nlohmann::json::object();
      case 14:
        return std::string(Below(2) ? 3000 : 5, static_cast<char>('0' + Below(10)));
      default: {
        nlohmann::json deep = 1;
        size_t depth = Below(2) ? 40 : 700;  // copies of it recurse, here in the test too
        for (size_t i = 0; i < depth; ++i) deep = nlohmann::json::array({std::move(deep)});
        return deep;
      }
    }
  }

  std::string Token() {
    using namespace std::string_view_literals;
    static const std::string_view tokens[] = {"1e999",
                                              "-1e999",
                                              "1e308",
                                              "-1e308",
                                              "4294967296",
                                              "-2147483649",
                                              "2147483648",
                                              "18446744073709551616",
                                              "-9223372036854775809",
                                              "9223372036854775807",
                                              "1.5",
                                              "-0",
                                              "0.0000001",
                                              "NaN",
                                              "Infinity",
                                              "inf",
                                              "nan",
                                              "null",
                                              "true",
                                              "false",
                                              "\"\"",
                                              "[]",
                                              "{}",
                                              "[1,2",
                                              "{\"a\"",
                                              "\"",
                                              "\\u",
                                              "\"\\uD800\"",
                                              "\"\\uDC00x\"",
                                              "\"\\u0000\"",
                                              ",",
                                              ":",
                                              "]",
                                              "}",
                                              "{{",
                                              "\"#\"",
                                              "\"../../etc/passwd\"",
                                              "\"/dev/zero\"",
                                              "-",
                                              "1e",
                                              ".",
                                              "\0"sv,
                                              "\t\r\n",
                                              "#",
                                              "99999999999999999999999999999999999999"};
    return std::string(tokens[Below(std::size(tokens))]);
  }

  std::string Utf8Damage() {
    static const char* const bad[] = {"\xC3",         "\xFF",     "\xFE\xFF",
                                      "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80",
                                      "\xE2\x82",     "\x80\x80", "\xEF\xBB\xBF"};
    return bad[Below(std::size(bad))];
  }

  std::uint64_t _state;
};

}  // namespace kadiro::test
