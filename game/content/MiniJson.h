#pragma once
// A small, lenient JSON reader for the content file. It accepts trailing commas and does not
// look at what follows the first value; the typed accessors never fail, so a missing or mistyped
// key reads as a default instead of stopping a load. Malformed text raises FormatError, which is
// left to the caller.
//
// Texts are held as UTF-8. Positions in error messages count UTF-16 units, as editors that show
// "column" for this kind of file usually do.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kadiro::game::missions {

class MiniJson {
 public:
  struct Value;
  using Object = std::map<std::string, Value, std::less<>>;
  using List = std::vector<Value>;

  enum class Kind { Null, Boolean, Number, Text, Object, List };

  struct Value {
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<const Object>,
                 std::shared_ptr<const List>>
        data;

    Kind kind() const { return static_cast<Kind>(data.index()); }
    bool IsNull() const { return kind() == Kind::Null; }
  };

  class FormatError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Deeper nesting than this is refused: the reader recurses once per level.
  static constexpr int MaxDepth = 512;

  // Reads one value from the start of `text`; what follows it is ignored. Empty or
  // all-white-space text gives null.
  static Value Parse(std::string_view text);

  static std::string S(const Value& v);
  static std::int32_t I(const Value& v, std::int32_t def);
  static bool B(const Value& v);
  // The value's object or list, or a shared empty one: never null.
  static const Object& D(const Value& v);
  static const List& L(const Value& v);
  // The member under `key`, or null when the object is null or lacks it.
  static const Value& Field(const Object* obj, std::string_view key);
  static const Value& Field(const Object& obj, std::string_view key) { return Field(&obj, key); }

  // Decimal 32-bit integer with optional surrounding white space and sign; false otherwise.
  static bool TryParseInt(std::string_view text, std::int32_t& out);
  // White space as Unicode counts it (the code point, not its UTF-8 bytes).
  static bool IsWhiteSpace(char32_t c);

 private:
  struct Cursor {
    std::string_view text;
    size_t pos = 0;  // byte offset into text; may pass the end by one skipped character
    int depth = 0;
  };

  static Value ReadValue(Cursor& c);
  static void Ws(Cursor& c);
  static Value Obj(Cursor& c);
  static Value Arr(Cursor& c);
  static std::string Str(Cursor& c);
  static Value Num(Cursor& c);

  [[noreturn]] static void Fail(const Cursor& c, std::string_view what);
  static size_t Utf16Position(const Cursor& c);
};

}  // namespace kadiro::game::missions
