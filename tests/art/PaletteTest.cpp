// The art's palette (tools/art/artlib/palette.json) and the UI kit's colours are one palette
// written in two languages: a picture drawn in the art's green must sit next to a button in
// the kit's green without a seam. Each kit colour is listed in the palette file, either as the
// art colour it shares or as its own #RRGGBB, and must be the kit's constant to the byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/ui/UiKit.h"

namespace kadiro::test {
namespace {
using kadiro::game::missions::UiKit;
using nlohmann::json;

const std::string kSource = KADIRO_SOURCE_DIR;

struct KitColour {
  const char* name;
  engine::Color c;
};

const std::vector<KitColour> kKit = {
    {"Parchment", UiKit::Parchment}, {"Brown", UiKit::Brown},   {"BrownSoft", UiKit::BrownSoft},
    {"Orange", UiKit::Orange},       {"Option", UiKit::Option}, {"Selected", UiKit::Selected},
    {"Good", UiKit::Good},           {"Bad", UiKit::Bad},       {"Muted", UiKit::Muted},
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ParseHex(const std::string& s, int rgb[3]) {
  if (s.size() != 7 || s[0] != '#') return false;
  for (int i = 0; i < 3; ++i) {
    const std::string two = s.substr(1 + 2 * i, 2);
    if (two.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    rgb[i] = std::stoi(two, nullptr, 16);
  }
  return true;
}

std::string Hex(const engine::Color& c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02lX%02lX%02lX", std::lround(double{c.r} * 255),
                std::lround(double{c.g} * 255), std::lround(double{c.b} * 255));
  return buf;
}

// One line per kit colour that the palette file does not hold as the kit has it, each naming
// the colour; empty when the two agree.
std::vector<std::string> Drift(const json& palette, const std::vector<KitColour>& kit) {
  std::vector<std::string> out;
  const json art = palette.value("art", json::object());
  const json listed = palette.value("kit", json::object());
  std::set<std::string> known;
  for (const KitColour& k : kit) {
    known.insert(k.name);
    const std::string kitHex = Hex(k.c);
    if (!listed.contains(k.name) || !listed[k.name].is_string()) {
      out.push_back(std::string(k.name) + ": not in the palette file (the kit has " + kitHex + ")");
      continue;
    }
    std::string value = listed[k.name].get<std::string>(), via;
    if (value.empty() || value[0] != '#') {
      via = value;
      if (!art.contains(via) || !art[via].is_string()) {
        out.push_back(std::string(k.name) + ": names art colour " + via + ", which the art lacks");
        continue;
      }
      value = art[via].get<std::string>();
    }
    int rgb[3];
    if (!ParseHex(value, rgb)) {
      out.push_back(std::string(k.name) + ": \"" + value + "\" is not #RRGGBB");
      continue;
    }
    const bool same = rgb[0] == std::lround(double{k.c.r} * 255) &&
                      rgb[1] == std::lround(double{k.c.g} * 255) &&
                      rgb[2] == std::lround(double{k.c.b} * 255) && k.c.a == 1.0f;
    if (!same)
      out.push_back(std::string(k.name) + ": the kit has " + kitHex + ", the palette " + value +
                    (via.empty() ? "" : " (" + via + ")"));
  }
  for (const auto& [name, value] : listed.items())
    if (!known.count(name)) out.push_back(name + ": in the palette file but not a kit colour");
  return out;
}

json ShippedPalette() {
  return json::parse(ReadText(kSource + "/tools/art/artlib/palette.json"), nullptr, false);
}

TEST(Palette, KitColoursAreTheArtPalettes) {
  const json palette = ShippedPalette();
  ASSERT_TRUE(palette.is_object()) << "tools/art/artlib/palette.json does not parse";
  for (const std::string& line : Drift(palette, kKit)) ADD_FAILURE() << line;
  const json art = palette.value("art", json::object());
  for (const auto& [name, value] : art.items()) {
    int rgb[3];
    EXPECT_TRUE(value.is_string() && ParseHex(value.get<std::string>(), rgb))
        << "art colour " << name << " is not #RRGGBB";
  }
}

// A colour added to the kit has to be added here (and so to the palette file) too.
TEST(Palette, EveryKitColourIsCompared) {
  const std::string header = ReadText(kSource + "/game/ui/UiKit.h");
  ASSERT_FALSE(header.empty());
  std::set<std::string> compared;
  for (const KitColour& k : kKit) compared.insert(k.name);
  const std::regex declared(R"(static\s+constexpr\s+Color\s+(\w+)\s*\{)");
  int seen = 0;
  for (std::sregex_iterator it(header.begin(), header.end(), declared), end; it != end; ++it) {
    ++seen;
    EXPECT_TRUE(compared.count((*it)[1].str()))
        << "UiKit::" << (*it)[1].str() << " is not compared";
  }
  EXPECT_GT(seen, 0) << "no colour declarations found in UiKit.h";
}

TEST(Palette, DriftIsReportedByTheColoursName) {
  struct Case {
    const char* what;
    const char* pointer;  // where in the shipped palette
    json value;           // what is put there (null: removed)
    std::string named;    // the colour the report must name
  } cases[] = {
      {"a shared art colour moves", "/art/GREEN", "#5CA34E", "Good"},
      {"a kit-only colour moves", "/kit/Muted", "#CCBDA4", "Muted"},
      {"the art colour named is gone", "/art/ORANGE", nullptr, "Orange"},
      {"a kit colour is left out", "/kit/Selected", nullptr, "Selected"},
      {"not a colour", "/kit/Bad", "#D1544", "Bad"},
      {"a colour the kit does not have", "/kit/Teal", "#2A9D8F", "Teal"},
  };
  for (const Case& c : cases) {
    json palette = ShippedPalette();
    const json::json_pointer at(c.pointer);
    if (c.value.is_null())
      palette[at.parent_pointer()].erase(at.back());
    else
      palette[at] = c.value;
    const std::vector<std::string> report = Drift(palette, kKit);
    ASSERT_EQ(report.size(), 1u) << c.what;
    EXPECT_EQ(report[0].rfind(c.named + ":", 0), 0u) << c.what << ": " << report[0];
  }
}

}  // namespace
}  // namespace kadiro::test
