#include "game/content/MiniJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/text/Utf8.h"

namespace kadiro::game::missions {

namespace {

// Bytes of the character at `pos`: a byte that starts no well-formed sequence is a character on
// its own, so the reader never stalls on broken text.
size_t CharLen(std::string_view s, size_t pos) {
  // At the end of the text the answer is still 1, so a cursor can step past the end; callers
  // compare the position with the size before reading a byte.
  if (pos >= s.size()) return 1;
  const size_t len = engine::utf8::SequenceLength(s, pos);
  return len == 0 ? 1 : len;
}

bool Hex4(std::string_view s, size_t pos, unsigned& out) {
  // `out` may hold part of a number when this fails, so it is meaningful only after true. "0041"
  // builds up 0, 0, 4, then 4 * 16 + 1 = 65.
  if (pos + 4 > s.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + 4; ++i) {
    char ch = s[i];
    unsigned d;
    if (ch >= '0' && ch <= '9')
      d = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
      d = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
      d = ch - 'A' + 10;
    else
      return false;
    out = out * 16 + d;
  }
  return true;
}

// Only gathers the run; the order of the characters is judged by ConvertNumber, so "1-2" is taken
// whole and then refused.
bool IsNumberChar(char ch) {
  return (ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.' || ch == 'e' || ch == 'E';
}

// Whether digits and exponent write a number below 1 in size (one that is out of a double's range
// is then too small for it, not too large): where the first significant digit stands.
bool Tiny(std::string_view intDigits, std::string_view fracDigits, std::int64_t exponent) {
  // Power of ten of the first significant digit: 2 for "123", -2 for "0.05". Adding the exponent
  // gives the size of the number, so "1e-400" is tiny and "1e400" is not.
  std::int64_t lead;
  if (size_t nz = intDigits.find_first_not_of('0'); nz != std::string_view::npos) {
    lead = static_cast<std::int64_t>(intDigits.size() - nz) - 1;
  } else {
    size_t f = fracDigits.find_first_not_of('0');
    if (f == std::string_view::npos) return false;  // zero itself is in range
    lead = -static_cast<std::int64_t>(f) - 1;
  }
  return lead + exponent < 0;
}

// Strict, locale-free reading of a run such as "+5", ".5", "5." or "1E3". Anything else (an
// empty run, "1-2", ".", "e5") is refused.
bool ConvertNumber(std::string_view run, double& out) {
  // std::from_chars takes no leading plus sign, so the run is checked piece by piece and rebuilt
  // in a plain form: "+.5" becomes "0.5" and "5." becomes "5".
  size_t i = 0;
  bool negative = false;
  if (i < run.size() && (run[i] == '+' || run[i] == '-')) negative = run[i++] == '-';
  size_t intStart = i;
  while (i < run.size() && run[i] >= '0' && run[i] <= '9') ++i;
  std::string_view intDigits = run.substr(intStart, i - intStart);
  std::string_view fracDigits;
  if (i < run.size() && run[i] == '.') {
    size_t f = ++i;
    while (i < run.size() && run[i] >= '0' && run[i] <= '9') ++i;
    fracDigits = run.substr(f, i - f);
  }
  if (intDigits.empty() && fracDigits.empty()) return false;
  std::string normal = negative ? "-" : "";
  normal += intDigits.empty() ? std::string_view("0") : intDigits;
  if (!fracDigits.empty()) {
    normal += '.';
    normal += fracDigits;
  }
  std::int64_t exponent = 0;  // held to a range far past any double's, so it cannot overflow
  if (i < run.size() && (run[i] == 'e' || run[i] == 'E')) {
    ++i;
    normal += 'e';
    const bool negativeExponent = i < run.size() && run[i] == '-';
    if (i < run.size() && (run[i] == '+' || run[i] == '-')) normal += run[i++];
    size_t e = i;
    for (; i < run.size() && run[i] >= '0' && run[i] <= '9'; ++i)
      exponent = std::min<std::int64_t>(exponent * 10 + (run[i] - '0'), 1'000'000'000);
    if (i == e) return false;
    if (negativeExponent) exponent = -exponent;
    normal += run.substr(e, i - e);
  }
  // Something is left over when the run does not follow the grammar, as at the second sign of
  // "1-2".
  if (i != run.size()) return false;
  auto r = std::from_chars(normal.data(), normal.data() + normal.size(), out);
  if (r.ptr != normal.data() + normal.size()) return false;
  // std::from_chars leaves `out` untouched when the result is out of range, so the zero has to be
  // set here. A number too large falls through and is refused.
  if (r.ec == std::errc::result_out_of_range && Tiny(intDigits, fracDigits, exponent)) {
    // Too close to zero for a double: zero, as strict readers read it, rather than a file lost.
    out = negative ? -0.0 : 0.0;
    return true;
  }
  return r.ec == std::errc() && std::isfinite(out);
}

// One shared null, so that Field can return a reference even when there is no member to refer to.
const MiniJson::Value& NullValue() {
  static const MiniJson::Value v;
  return v;
}

}  // namespace

// The byte-order mark is not in this list; Parse skips it, and only at the very start.
bool MiniJson::IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

MiniJson::Value MiniJson::Parse(std::string_view text) {
  Cursor c{text};
  // A byte-order mark from a Windows editor would otherwise read as a broken number and lose
  // the whole file.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") c.pos = 3;
  // The cursor was moved past the mark instead of the text being cut, so error positions still
  // count from the file's real start.
  return ReadValue(c);
}

size_t MiniJson::Utf16Position(const Cursor& c) {
  // The cursor can stand beyond the end, so only the real text is measured and the overshoot is
  // added as is: position 6 in five ASCII bytes gives 5 + 1.
  size_t end = std::min(c.pos, c.text.size());
  return engine::utf8::Utf16Length(c.text.substr(0, end)) + (c.pos - end);
}

void MiniJson::Fail(const Cursor& c, std::string_view what) {
  throw FormatError(std::string(what) + std::to_string(Utf16Position(c)));
}

void MiniJson::Ws(Cursor& c) {
  while (c.pos < c.text.size()) {
    // Decodes from a copy of the position, so the cursor stays on the first character that is not
    // white space.
    size_t next = c.pos;
    if (!IsWhiteSpace(engine::utf8::Next(c.text, next))) return;
    c.pos = next;
  }
}

MiniJson::Value MiniJson::ReadValue(Cursor& c) {
  Ws(c);
  // Running out of text is not an error here. Inside an object or list the caller then finds
  // neither a comma nor a closing bracket and fails.
  if (c.pos >= c.text.size()) return {};
  std::string_view rest = c.text.substr(c.pos);
  switch (c.text[c.pos]) {
    case '"':
      return Value{Str(c)};
    case '[':
      return Arr(c);
    case '{':
      return Obj(c);
    case 'f':
      if (rest.substr(0, 5) == "false") {
        c.pos += 5;
        return Value{false};
      }
      break;
    case 't':
      if (rest.substr(0, 4) == "true") {
        c.pos += 4;
        return Value{true};
      }
      break;
    case 'n':
      if (rest.substr(0, 4) == "null") {
        c.pos += 4;
        return {};
      }
      break;
    default:
      break;
  }
  // Whatever was not recognised lands here, including a misspelt word: "tru" gives an empty run
  // and is reported as a bad number.
  return Num(c);
}

MiniJson::Value MiniJson::Obj(Cursor& c) {
  // Depth goes up on entry and down only on a normal return. An exception skips the decrease,
  // which does no harm because the cursor belongs to that one Parse call.
  if (++c.depth > MaxDepth) Fail(c, "JSON nested deeper than 512 levels at ");
  auto obj = std::make_shared<Object>();
  for (;;) {
    // The `continue` below comes back here with the cursor on the comma, so one step serves both
    // characters. The test for "}" that follows is what admits a trailing comma.
    c.pos += CharLen(c.text, c.pos);  // past "{" or ","
    Ws(c);
    if (c.pos < c.text.size() && c.text[c.pos] == '}') break;
    std::string key = Str(c);
    Ws(c);
    c.pos += CharLen(c.text, c.pos);  // the colon, taken on trust
    Value v = ReadValue(c);
    // When a key is repeated, the later value wins: {"a":1,"a":2} reads as 2.
    obj->insert_or_assign(std::move(key), std::move(v));
    Ws(c);
    if (c.pos < c.text.size() && c.text[c.pos] == ',') continue;
    if (c.pos < c.text.size() && c.text[c.pos] == '}') break;
    Fail(c, "JSON object at ");
  }
  ++c.pos;
  --c.depth;
  // Held through a pointer to const, so copies of the value share one object and cannot change it
  // under each other.
  return Value{std::shared_ptr<const Object>(std::move(obj))};
}

// Walks like Obj, without keys. A trailing comma is accepted, but "[1,,2]" is refused, since the
// second comma is read as a number with no digits.
MiniJson::Value MiniJson::Arr(Cursor& c) {
  if (++c.depth > MaxDepth) Fail(c, "JSON nested deeper than 512 levels at ");
  auto list = std::make_shared<List>();
  for (;;) {
    c.pos += CharLen(c.text, c.pos);  // past "[" or ","
    Ws(c);
    if (c.pos < c.text.size() && c.text[c.pos] == ']') break;
    list->push_back(ReadValue(c));
    Ws(c);
    if (c.pos < c.text.size() && c.text[c.pos] == ',') continue;
    if (c.pos < c.text.size() && c.text[c.pos] == ']') break;
    Fail(c, "JSON array at ");
  }
  ++c.pos;
  --c.depth;
  return Value{std::shared_ptr<const List>(std::move(list))};
}

std::string MiniJson::Str(Cursor& c) {
  c.pos += CharLen(c.text, c.pos);  // the opening quote, taken on trust
  std::string out;
  const std::string_view s = c.text;
  while (c.pos < s.size()) {
    char ch = s[c.pos];
    if (ch == '"') {
      ++c.pos;
      return out;
    }
    if (ch != '\\') {
      // Copies whole characters, and a malformed byte goes through unchanged. Raw line breaks
      // inside a string are accepted too.
      size_t len = CharLen(s, c.pos);
      out.append(s.substr(c.pos, len));
      c.pos += len;
      continue;
    }
    ++c.pos;
    if (c.pos >= s.size()) throw FormatError("Unterminated JSON string");
    char e = s[c.pos];
    switch (e) {
      case 'b':
        out += '\b';
        ++c.pos;
        break;
      case 'f':
        out += '\f';
        ++c.pos;
        break;
      case 'n':
        out += '\n';
        ++c.pos;
        break;
      case 'r':
        out += '\r';
        ++c.pos;
        break;
      case 't':
        out += '\t';
        ++c.pos;
        break;
      case 'u': {
        unsigned unit;
        // The cursor is on the "u", so the digits start one further on; the step of 5 then passes
        // the "u" and its four digits.
        if (!Hex4(s, c.pos + 1, unit)) Fail(c, "Bad JSON \\u escape at ");
        c.pos += 5;
        char32_t cp = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          // A high surrogate makes one character with the low one escaped right after it.
          unsigned low;
          if (s.substr(c.pos, 2) == "\\u" && Hex4(s, c.pos + 2, low) && low >= 0xDC00 &&
              low <= 0xDFFF) {
            cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            c.pos += 6;
          } else {
            // The cursor stays where it is, so whatever follows the lone high surrogate is still
            // read on its own.
            cp = 0xFFFD;
          }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
          cp = 0xFFFD;  // a lone low surrogate has no character to be part of
        }
        engine::utf8::Append(out, cp);
        break;
      }
      // An escaped quote, backslash or slash stands for itself, and so does a character with no
      // escape meaning: \q reads as "q".
      default: {
        size_t len = CharLen(s, c.pos);
        out.append(s.substr(c.pos, len));
        c.pos += len;
        break;
      }
    }
  }
  throw FormatError("Unterminated JSON string");
}

MiniJson::Value MiniJson::Num(Cursor& c) {
  size_t start = c.pos;
  while (c.pos < c.text.size() && IsNumberChar(c.text[c.pos])) ++c.pos;
  double d = 0;
  if (!ConvertNumber(c.text.substr(start, c.pos - start), d)) {
    // The cursor has already passed the run; the copy makes the message point at where the number
    // starts.
    Cursor at = c;
    at.pos = start;
    Fail(at, "Bad JSON number at ");
  }
  return Value{d};
}

std::string MiniJson::S(const Value& v) {
  switch (v.kind()) {
    case Kind::Null:
      return {};
    case Kind::Boolean:
      return std::get<bool>(v.data) ? "True" : "False";
    case Kind::Text:
      return std::get<std::string>(v.data);
    case Kind::Object:
      return "[object]";
    case Kind::List:
      return "[list]";
    case Kind::Number:
      break;
  }
  double d = std::get<double>(v.data);
  if (d == std::trunc(d)) {
    if (d == 0) return "0";  // never "-0"
    // The largest double has 309 digits before the point, so with a sign and the terminator it
    // fits.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", d);  // exact digits, no point, no exponent
    return buf;
  }
  char buf[64];
  // Gives the shortest digits that read back as the same double, so 0.1 stays "0.1", and does not
  // depend on the locale.
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// `out` is written only on success, so a caller may keep a default in it.
bool MiniJson::TryParseInt(std::string_view text, std::int32_t& out) {
  size_t b = 0, e = text.size();
  while (b < e) {
    size_t next = b;
    if (!IsWhiteSpace(engine::utf8::Next(text, next))) break;
    b = next;
  }
  // Trailing white space: walk forward, remembering where the last non-space ended.
  size_t lastEnd = b;
  for (size_t p = b; p < e;)
    if (!IsWhiteSpace(engine::utf8::Next(text, p))) lastEnd = p;
  std::string_view t = text.substr(b, lastEnd - b);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return false;
  std::int64_t value = 0;
  for (char ch : t) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + (ch - '0');
    // Checked at every digit so that the 64-bit value cannot overflow on a long run. The limit is
    // one above the largest int so that "-2147483648" gets through; the last check refuses the
    // same digits without the minus.
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
      return false;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

// Numbers are cut towards zero and held to the 32-bit range: 2.9 gives 2, -2.9 gives -2 and 3e9
// gives 2147483647. The limits are tested before the cast because casting a double that does not
// fit is undefined.
std::int32_t MiniJson::I(const Value& v, std::int32_t def) {
  if (v.kind() == Kind::Number) {
    double d = std::get<double>(v.data);
    if (std::isnan(d)) return 0;
    d = std::trunc(d);
    if (d >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
      return std::numeric_limits<std::int32_t>::max();
    if (d <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
      return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(d);
  }
  std::int32_t out;
  // Other kinds go through their text form, so "12" in quotes gives 12, while null, booleans,
  // objects and lists do not parse and give `def`.
  return TryParseInt(S(v), out) ? out : def;
}

// No conversion is made: the text "true" and the number 1 both read as false.
bool MiniJson::B(const Value& v) {
  return v.kind() == Kind::Boolean && std::get<bool>(v.data);
}

const MiniJson::Object& MiniJson::D(const Value& v) {
  // Static because a reference to it is returned. Otherwise the reference points into the tree, so
  // the caller must keep the value alive while using it, as in a loop over D(v).
  static const Object empty;
  if (v.kind() == Kind::Object) return *std::get<std::shared_ptr<const Object>>(v.data);
  return empty;
}

const MiniJson::List& MiniJson::L(const Value& v) {
  static const List empty;
  if (v.kind() == Kind::List) return *std::get<std::shared_ptr<const List>>(v.data);
  return empty;
}

const MiniJson::Value& MiniJson::Field(const Object* obj, std::string_view key) {
  if (!obj) return NullValue();
  auto it = obj->find(key);
  return it == obj->end() ? NullValue() : it->second;
}

}  // namespace kadiro::game::missions
