// The stages made of choices: reading the story, what the question asks for, and the check
// question, whose prompt may end in a small formula.
#include <algorithm>
#include <cstring>

#include "game/audio/AudioManager.h"
#include "game/content/UiText.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"

namespace kadiro::game::missions {

using engine::Color;
using A = UiKit::Align;

namespace {
const Color ReadPanel{1, 0.985f, 0.95f, 1};
const Color ReadInk{0.22f, 0.13f, 0.05f, 1};

// Decodes the code point starting at byte i (advancing i); malformed bytes read as themselves.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  ++i;
  for (int k = 0; k < extra && i < s.size(); ++k, ++i)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

// Decimal digits of the scripts a prompt may be written in: Western, Arabic-Indic, extended
// Arabic-Indic (Persian), Devanagari and the full-width forms.
bool IsDecimalDigit(char32_t c) {
  static const char32_t zeros[] = {U'0', 0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66,
                                   0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66, 0x0E50,
                                   0x0ED0, 0x0F20, 0x1040, 0x17E0, 0x1810, 0xFF10};
  for (char32_t z : zeros)
    if (c >= z && c <= z + 9) return true;
  return false;
}

std::string Trim(const std::string& s) {
  // Plain white space as well as the no-break space that Arabic text sometimes carries.
  auto isSpace = [](const std::string& t, size_t i, size_t& len) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      len = 1;
      return true;
    }
    if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0xA0) {
      len = 2;
      return true;
    }
    return false;
  };
  size_t a = 0, len = 0;
  while (a < s.size() && isSpace(s, a, len)) a += len;
  size_t b = s.size();
  while (b > a) {
    // Step back over one code point and test it.
    size_t p = b - 1;
    while (p > a && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) --p;
    if (isSpace(s, p, len) && p + len == b) b = p;
    else break;
  }
  return s.substr(a, b - a);
}
}  // namespace

bool MissionScreen::SplitMath(const std::string& text, std::string& words, std::string& math) {
  words = text;
  math.clear();
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  const std::string rest = Trim(text.substr(colon + 1));
  if (rest.empty()) return false;
  size_t i = 0;
  if (!IsDecimalDigit(NextCodePoint(rest, i))) return false;
  bool hasOp = false, hasArabicLetter = false;
  for (size_t k = 0; k < rest.size();) {
    char32_t c = NextCodePoint(rest, k);
    if (c == U'+' || c == 0x2212 || c == 0x00D7 || c == 0x00F7 || c == U'=') hasOp = true;
    if (c >= 0x0621 && c <= 0x064A) hasArabicLetter = true;
  }
  if (!hasOp || hasArabicLetter) return false;
  words = Trim(text.substr(0, colon + 1));
  // The Arabic question mark (U+061F, bytes D8 9F) reads "?" in a left-to-right formula.
  math.clear();
  for (size_t k = 0; k < rest.size(); ++k) {
    if (static_cast<unsigned char>(rest[k]) == 0xD8 && k + 1 < rest.size() &&
        static_cast<unsigned char>(rest[k + 1]) == 0x9F) {
      math.push_back('?');
      ++k;
    } else {
      math.push_back(rest[k]);
    }
  }
  return true;
}

std::string MissionScreen::LeftToRightFormulas(const std::string& text) {
  // Left-to-right marks on both sides make every number of the piece find a left-to-right
  // letter first, so the piece and the signs between its numbers run left to right.
  static const std::string Mark = "\u200E", NoBreakSpace = "\u00A0";
  auto isDigit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  // The operator starting at byte i, as its length in bytes (0: none).
  auto opAt = [&](size_t i) -> size_t {
    if (i >= text.size()) return 0;
    if (text[i] == '+' || text[i] == '=') return 1;
    for (const char* op : {"\u2212", "\u00D7", "\u00F7"})
      if (text.compare(i, std::strlen(op), op) == 0) return std::strlen(op);
    return 0;
  };
  // A number: digits, and a clock time's colon only between digits.
  auto numberEnd = [&](size_t i) {
    while (isDigit(i) || (i < text.size() && text[i] == ':' && isDigit(i + 1) && i > 0 && isDigit(i - 1))) ++i;
    return i;
  };
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (!isDigit(i) || (i > 0 && isDigit(i - 1))) {
      out.push_back(text[i++]);
      continue;
    }
    size_t end = numberEnd(i), good = 0;
    for (;;) {
      size_t j = end;
      while (j < text.size() && text[j] == ' ') ++j;
      const size_t op = opAt(j);
      if (op == 0) break;
      const bool equals = text[j] == '=';
      j += op;
      while (j < text.size() && text[j] == ' ') ++j;
      if (isDigit(j)) {
        end = good = numberEnd(j);
        continue;
      }
      // "= ؟" closes a formula whose result is asked for.
      if (equals && (text.compare(j, 2, "\u061F") == 0 || text.compare(j, 1, "?") == 0))
        good = j + (text[j] == '?' ? 1 : 2);
      break;
    }
    if (good == 0) {
      out.append(text, i, end - i);
      i = end;
      continue;
    }
    out += Mark;
    for (size_t k = i; k < good; ++k) {
      if (text[k] == ' ') out += NoBreakSpace;
      else if (text.compare(k, 2, "\u061F") == 0) {
        out.push_back('?');  // the Arabic question mark is a right-to-left letter
        ++k;
      } else out.push_back(text[k]);
    }
    out += Mark;
    i = good;
  }
  return out;
}

void MissionScreen::BuildRead() {
  auto* content = _content.Get();
  auto* panel = UiKit::Img(content, "Text", ReadPanel);
  UiKit::Place(RectOf(panel), {0.5f, 1}, {0, 0}, {1540, 220});
  auto* t = UiKit::Ar(RectOf(panel), "T", LeftToRightFormulas(_task->text), 38, ReadInk, false, A::RightOnMidline);
  UiKit::Stretch(RectOf(t), 40, 40, 16, 16);
  // Reading is never judged, so this button works even while a continuation is pending.
  auto* ok = UiKit::Btn(content, "Understood", UiText::Get("ms_understood"), UiKit::Orange, White, 40,
                        [this] {
                          AudioManager::Play(Sfx::UiClick, 1);
                          NextStage();
                        });
  UiKit::Place(RectOf(ok), {0.5f, 0}, {0, 0}, {360, 86});
}

void MissionScreen::BuildChoices(const std::string& correct, const std::vector<std::string>& wrong,
                                 const std::string& prompt) {
  std::vector<std::string> choices = wrong;
  choices.push_back(correct);
  Shuffle(choices);

  auto* list = UiKit::Rect(_content.Get(), "Choices");
  UiKit::Place(list, {0.5f, 1}, {0, 0}, {1240, 330});
  UiKit::VList(list, 16, engine::TextAnchor::UpperCenter);

  if (!prompt.empty()) {
    std::string words, math;
    if (SplitMath(prompt, words, math)) {
      auto* row = UiKit::Rect(list, "Prompt");
      UiKit::HList(row, 20, true, engine::TextAnchor::MiddleCenter);
      UiKit::Size(row, 1240, 56);
      // Each part as wide as its text measures (a character count is only a guess for it),
      // so the words and their formula read as one line and not as two islands.
      auto width = [](engine::Text* t, float guess) {
        const float measured = t->PreferredSize().x;
        return measured > 0 ? measured + 16 : guess;
      };
      auto* w = UiKit::Ar(row, "Words", words, 34, UiKit::Brown, true, A::Center);
      UiKit::Size(w, width(w, static_cast<float>(18 * Utf16Length(words) + 30)), 56);
      auto* m = UiKit::Num(row, "Math", math, 38, UiKit::Brown, true);
      UiKit::Size(m, width(m, static_cast<float>(22 * Utf16Length(math) + 40)), 56);
    } else {
      auto* p = UiKit::Ar(list, "Prompt", LeftToRightFormulas(prompt), 34, UiKit::Brown, true, A::Center);
      UiKit::Size(p, 1240, 56);
    }
  }

  // Four choices, or three below a prompt, would run past the stage area into the feedback
  // line and the hint button: the buttons give up height, never the area.
  constexpr float Area = 330, Spacing = 16, PromptH = 56;
  const float free = Area - (prompt.empty() ? 0 : PromptH + Spacing);
  const auto n = static_cast<float>(choices.size());
  const float height = std::min(prompt.empty() ? 88.0f : 76.0f, (free - Spacing * (n - 1)) / n);
  for (const auto& choice : choices) {
    const bool right = choice == correct;
    auto* b = UiKit::Btn(list, "Opt", choice, UiKit::Option, UiKit::Brown, 34, nullptr);
    UiKit::Size(b, 1240, height);
    engine::Ref<engine::Button> ref(b);
    b->onClick.Subscribe([this, ref, right] {
      if (_busy) return;
      auto* btn = ref.Get();
      auto* bg = btn ? dynamic_cast<engine::Image*>(btn->targetGraphic.Get()) : nullptr;
      if (right) {
        SetImageColor(bg, UiKit::Good);
        SetTextColor(btn ? UiKit::LabelOf(btn) : nullptr, White);
        Right([this] { NextStage(); }, 0.7f);
      } else {
        SetImageColor(bg, WrongTint);
        Wrong();
      }
    });
  }
}

void MissionScreen::BuildVerify() {
  const Verify& v = Q().verify;
  std::vector<std::string> wrong;
  for (size_t i = 0; i < v.options.size(); ++i)
    if (static_cast<std::int32_t>(i) != v.correct) wrong.push_back(v.options[i]);
  std::string correct;
  if (!v.options.empty()) {
    const auto idx = std::clamp<std::int32_t>(v.correct, 0, static_cast<std::int32_t>(v.options.size()) - 1);
    correct = v.options[static_cast<size_t>(idx)];
  }
  BuildChoices(correct, wrong, v.question);
}

}  // namespace kadiro::game::missions
