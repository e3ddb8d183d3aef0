/*
 * Pins down how the MiniJson reader behaves: which loose spellings it accepts, which texts it
 * refuses and with what message, and what its accessors give for values of each kind. A case
 * either parses a short text or builds a Value by hand, then looks at it through the accessors,
 * which answer with empty or fallback results where the kind does not fit. Parsing reports failure
 * by throwing FormatError. The cases share no state, so they can run in any order.
 */
#include "game/content/MiniJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/JsonTree.h"

namespace {

using kadiro::game::missions::MiniJson;
using Kind = MiniJson::Kind;

// Reads the stored double directly, so fractions and the sign of zero survive. With another kind
// it records a failure and returns NaN, which equals nothing, instead of letting std::get throw.
double Number(const MiniJson::Value& v) {
  EXPECT_EQ(v.kind(), Kind::Number);
  return v.kind() == Kind::Number ? std::get<double>(v.data) : std::nan("");
}

// A file that cannot be opened comes back as empty text, which MiniJson would read as null, so the
// caller has to assert that the text is not empty.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(KADIRO_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Built without the parser, so the accessors can also be tried on numbers that JSON text cannot
// spell, such as NaN.
MiniJson::Value Num(double d) {
  return MiniJson::Value{d};
}
MiniJson::Value Txt(std::string s) {
  return MiniJson::Value{std::move(s)};
}

TEST(MiniJson, TrailingCommasAreAccepted) {
  // The list is copied because the parsed Value is a temporary that is gone after this statement;
  // a reference into it would dangle.
  auto list = MiniJson::L(MiniJson::Parse("[1, 2,]"));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(Number(list[0]), 1);
  EXPECT_EQ(Number(list[1]), 2);

  auto obj = MiniJson::D(MiniJson::Parse("{\"a\": 1, \"b\": [],}"));
  EXPECT_EQ(obj.size(), 2u);
  EXPECT_EQ(MiniJson::I(MiniJson::Field(obj, "a"), 0), 1);
  EXPECT_EQ(MiniJson::Field(obj, "b").kind(), Kind::List);
}

TEST(MiniJson, RepeatedKeyKeepsTheLastValue) {
  auto obj = MiniJson::D(MiniJson::Parse(R"({"k": 1, "k": "two"})"));
  EXPECT_EQ(obj.size(), 1u);
  EXPECT_EQ(MiniJson::S(MiniJson::Field(obj, "k")), "two");
}

TEST(MiniJson, TextAfterTheFirstValueIsNotExamined) {
  auto v = MiniJson::Parse(R"({"a": true} this is not json ]]] {)");
  EXPECT_TRUE(MiniJson::B(MiniJson::Field(MiniJson::D(v), "a")));
}

TEST(MiniJson, EmptyOrWhiteSpaceInputIsNull) {
  // Tab, line breaks, no-break space, an em space and the line separator are all white space.
  for (const char* text : {"", "   ", "\t\r\n", "\xC2\xA0", "\xE2\x80\x83\xE2\x80\xA8"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(MiniJson::Parse(text).IsNull());
  }
}

TEST(MiniJson, LiteralsAndNesting) {
  auto v = MiniJson::Parse(" [true, false, null, {\"x\": [\"y\"]}] ");
  // Here a reference is enough, since v is a named value that outlives it.
  auto& list = MiniJson::L(v);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].kind(), Kind::Boolean);
  EXPECT_FALSE(MiniJson::B(list[1]));
  EXPECT_TRUE(list[2].IsNull());  // null entries are kept in a list
  auto& inner = MiniJson::L(MiniJson::Field(MiniJson::D(list[3]), "x"));
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(MiniJson::S(inner[0]), "y");
}

// An escape the reader does not know yields the letter after the backslash, so \q reads as q.
TEST(MiniJson, StringEscapes) {
  struct Case {
    const char* json;
    std::string text;
  } cases[] = {
      {R"("\u0041\n")", "A\n"},
      {R"("\q")", "q"},
      {R"("\"\\\/")", "\"\\/"},
      {R"("\b\f\r\t")", "\b\f\r\t"},
      {R"("\u0627\u0644")", "\u0627\u0644"},  // Arabic letters by escape
      {R"("\uD83C\uDF34")", "\U0001F334"},    // a surrogate pair makes one character
      {R"("\uD83C!")", "\uFFFD!"},            // a lone half does not
      {"\"raw\nline\"", "raw\nline"},         // raw line breaks are accepted
      {"\"تمرة\"", "تمرة"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(MiniJson::S(MiniJson::Parse(c.json)), c.text);
  }
}

TEST(MiniJson, NumberForms) {
  struct Case {
    const char* json;
    double value;
  } cases[] = {{"+5", 5}, {".5", 0.5}, {"5.", 5}, {"1E3", 1000}, {"-12", -12}, {"2.5e-1", 0.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Exact comparison works because each expected value, 0.5 and 0.25 included, has an exact
    // binary form.
    EXPECT_EQ(Number(MiniJson::Parse(c.json)), c.value);
  }
}

// Found by fuzzing against the strict reader: a number too small for a double (1e-400) made the
// whole file unreadable, where strict readers read zero. Too large a number stays an error.
TEST(MiniJson, NumbersTooSmallForADoubleReadAsZeroAsTheStrictReaderReadsThem) {
  const std::string text = ReadFixture("fuzz/json_tiny_numbers.json");
  ASSERT_FALSE(text.empty());
  const auto strict = nlohmann::json::parse(text);
  EXPECT_EQ(kadiro::test::AsStrictTree(MiniJson::Parse(text)), strict) << text;
  // Negative zero equals zero, so the tree comparison above cannot notice a lost sign; the second
  // number is checked for it separately.
  EXPECT_TRUE(std::signbit(Number(MiniJson::L(MiniJson::Parse(text))[1])));
  // The last text has an exponent that does not itself fit a signed 64-bit integer, and it must
  // still end in a FormatError.
  for (const char* huge : {"1e309", "-1e400", "0.1e99999999999999999999"})
    EXPECT_THROW(MiniJson::Parse(huge), MiniJson::FormatError) << huge;
}

TEST(MiniJson, FormatErrorsCarryTheirMessages) {
  // Positions are zero-based and name the character that did not fit, after white space is
  // skipped: in {"a": 1 "b": 2} the second key's quote is at 8. When the text simply ends, the
  // position is its length, as with 3 for "[1,".
  struct Case {
    const char* json;
    const char* message;  // exact, or "" for "some format error"
  } cases[] = {
      {R"({"a": 1 "b": 2})", "JSON object at 8"},
      {R"({"a": 1)", "JSON object at 7"},
      {"[1 2]", "JSON array at 3"},
      {"[1,", "JSON array at 3"},
      {R"("abc)", "Unterminated JSON string"},
      {R"({"abc)", "Unterminated JSON string"},
      {"\"abc\\", "Unterminated JSON string"},
      // Positions count UTF-16 units: each Arabic letter is one, whatever its UTF-8 length.
      {"{\"ت\": 1 x}", "JSON object at 8"},
      {"nul", ""},
      {"1-2", ""},
      {".", ""},
      {"e5", ""},
      {"[,]", ""},
      {R"({"a": })", ""},
      {R"("\u12G4")", ""},
      {R"("\u12)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      MiniJson::Parse(c.json);
      ADD_FAILURE() << "parsed without error";
    } catch (const MiniJson::FormatError& e) {
      if (*c.message) EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(MiniJson, NestingDeeperThan512IsAFormatErrorNotACrash) {
  // The limit is inclusive: 512 open lists are read, one more is refused.
  std::string ok = std::string(512, '[') + std::string(512, ']');
  EXPECT_EQ(MiniJson::Parse(ok).kind(), Kind::List);

  std::string deep = std::string(513, '[') + std::string(513, ']');
  EXPECT_THROW(MiniJson::Parse(deep), MiniJson::FormatError);

  // Far deeper than any stack would bear if each level recursed unchecked.
  std::string hostile(200000, '[');
  try {
    MiniJson::Parse(hostile);
    ADD_FAILURE() << "parsed without error";
  } catch (const MiniJson::FormatError& e) {
    // The first 512 brackets hold indexes 0 to 511, so the one that goes too deep is at 512.
    EXPECT_EQ(std::string(e.what()), "JSON nested deeper than 512 levels at 512");
  }
  std::string objects;
  for (int i = 0; i < 600; ++i) objects += "{\"a\":";
  EXPECT_THROW(MiniJson::Parse(objects), MiniJson::FormatError);
}

TEST(MiniJson, ByteOrderMarkIsSkipped) {
  auto v = MiniJson::Parse("\xEF\xBB\xBF{\"a\": 1}");
  EXPECT_EQ(MiniJson::I(MiniJson::Field(MiniJson::D(v), "a"), 0), 1);
}

TEST(MiniJson, TextForms) {
  // Whole numbers print without a decimal point or exponent, even 1e20, which no 64-bit integer
  // holds. Negative zero loses its sign, and booleans are capitalised, unlike in JSON.
  struct Case {
    MiniJson::Value value;
    std::string text;
  } cases[] = {
      {MiniJson::Value{}, ""},
      {Num(50), "50"},
      {Num(3.0), "3"},
      {Num(-12.0), "-12"},
      {Num(-0.0), "0"},
      {Num(1e20), "100000000000000000000"},
      {Num(2.5), "2.5"},
      {Num(0.25), "0.25"},
      {Txt("نص"), "نص"},
      {MiniJson::Value{true}, "True"},
      {MiniJson::Value{false}, "False"},
  };
  for (const auto& c : cases) EXPECT_EQ(MiniJson::S(c.value), c.text);
}

// Numbers are cut toward zero and clamped to the 32-bit range, and NaN gives 0 rather than the
// fallback. Text must be a whole integer, with an optional sign and outer white space: "7.0" gives
// the fallback -99, although the number 3.99 gives 3.
TEST(MiniJson, IntegerForms) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    MiniJson::Value value;
    std::int32_t expected;
  } cases[] = {
      {Num(3.99), 3},
      {Num(2.7), 2},
      {Num(-2.7), -2},
      {Num(1e12), kMax},
      {Num(-1e12), kMin},
      {Num(std::nan("")), 0},
      {Txt("7"), 7},
      {Txt(" -7 "), -7},
      {Txt("+12"), 12},
      {Txt("7.0"), -99},
      {Txt("4.5"), -99},
      {Txt("12a"), -99},
      {Txt("99999999999"), -99},
      {Txt(""), -99},
      {MiniJson::Value{true}, -99},
      {MiniJson::Value{}, -99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(MiniJson::S(c.value));
    EXPECT_EQ(MiniJson::I(c.value, -99), c.expected);
  }
}

TEST(MiniJson, BooleanIsTrueOnlyForTrue) {
  EXPECT_TRUE(MiniJson::B(MiniJson::Value{true}));
  EXPECT_FALSE(MiniJson::B(Txt("true")));
  EXPECT_FALSE(MiniJson::B(Num(1)));
  EXPECT_FALSE(MiniJson::B(MiniJson::Value{}));
}

TEST(MiniJson, ObjectAndListAccessorsNeverFail) {
  auto list = MiniJson::Parse("[1]");
  const auto& asObject = MiniJson::D(list);
  EXPECT_TRUE(asObject.empty());
  EXPECT_TRUE(MiniJson::Field(asObject, "anything").IsNull());
  EXPECT_TRUE(MiniJson::L(MiniJson::Parse("{}")).empty());
  EXPECT_TRUE(MiniJson::L(Num(3)).empty());
  EXPECT_TRUE(MiniJson::Field(nullptr, "key").IsNull());
  EXPECT_EQ(MiniJson::I(MiniJson::Field(asObject, "missing"), 42), 42);
}

}  // namespace

namespace {

// White space is read as whole characters, strictly: a no-break space is white space, but an
// overlong form of one is two bad bytes, which stop a list like any other stray byte. Texts keep
// the bytes they hold.
TEST(MiniJson, OnlyWellFormedCharactersCountAsWhiteSpace) {
  // The space before each 2 also ends the hex escape, which would otherwise take the digit in as
  // part of itself.
  struct Case {
    const char* json;
    int elements;  // -1: a format error
  } cases[] = {
      {"[1,\xC2\xA0 2]", 2},
      {"[1,\xE2\x80\xA8 2]", 2},
      {"[1,\xE0\x82\xA0 2]", -1},
      {"[1,\xC2 2]", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // One comparison serves both outcomes: a text that should have been refused has a size that
      // can never equal -1.
      EXPECT_EQ(static_cast<int>(MiniJson::L(MiniJson::Parse(c.json)).size()), c.elements);
    } catch (const MiniJson::FormatError&) {
      EXPECT_EQ(c.elements, -1);
    }
  }
  // The lone lead byte D8 stands right before the closing quote and must not swallow it.
  EXPECT_EQ(MiniJson::S(MiniJson::Parse("\"a\xC0\xAF\xD8\"")), "a\xC0\xAF\xD8");

  std::int32_t n = 0;
  EXPECT_TRUE(MiniJson::TryParseInt("\xC2\xA0 12\xE3\x80\x80", n));
  EXPECT_EQ(n, 12);
  EXPECT_FALSE(MiniJson::TryParseInt("\xE0\x82\xA0 12", n));
}

}  // namespace
