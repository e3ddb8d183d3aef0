// The content reader on any bytes. It answers a tree or a FormatError and nothing else (no other
// exception, no crash, no undefined behaviour), every accessor answers for every value it built,
// and a text the strict reader (nlohmann-json) takes as a whole document reads as the same tree:
// the leniency may add, never change.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/content/MiniJson.h"
#include "support/JsonTree.h"

namespace {

using kadiro::game::missions::MiniJson;

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "fuzz_json: %s\n", what.c_str());
  std::abort();
}

// Every accessor on every value, as the catalogues use them: a text, a number with a default,
// a flag, an object's members by name (the key found must be the member walked), a list.
void Walk(const MiniJson::Value& v) {
  const std::string text = MiniJson::S(v);
  const std::int32_t n = MiniJson::I(v, 7);
  if (v.kind() == MiniJson::Kind::Text) {
    std::int32_t parsed = 0;
    if (MiniJson::TryParseInt(text, parsed) && parsed != n) Finding("I disagrees with TryParseInt");
  }
  MiniJson::B(v);
  const MiniJson::Object& obj = MiniJson::D(v);
  for (const auto& [key, member] : obj) {
    if (&MiniJson::Field(obj, key) != &member) Finding("Field misses key " + key);
    Walk(member);
  }
  if (!MiniJson::Field(obj, "\xFF no such key").IsNull()) Finding("Field invents a member");
  for (const auto& e : MiniJson::L(v)) Walk(e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MiniJson::Value tree;
  bool read = true;
  try {
    tree = MiniJson::Parse(text);
  } catch (const MiniJson::FormatError&) {
    read = false;
  }
  if (read) Walk(tree);
  std::int32_t n = 0;
  MiniJson::TryParseInt(text, n);
  for (char32_t c : {U' ', U'\u00A0', U'\u3000', static_cast<char32_t>(size)})
    MiniJson::IsWhiteSpace(c);

  const nlohmann::json strict = nlohmann::json::parse(text, nullptr, false);
  if (!strict.is_discarded()) {
    if (!read) Finding("refused a text the strict reader takes");
    const nlohmann::json lenient = kadiro::test::AsStrictTree(tree);
    if (lenient != strict) {
      constexpr auto replace = nlohmann::json::error_handler_t::replace;
      Finding("another tree than the strict reader's: " + lenient.dump(-1, ' ', false, replace) +
              " against " + strict.dump(-1, ' ', false, replace));
    }
  }
  return 0;
}
