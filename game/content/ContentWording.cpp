/*
 * Decides whether a label gives away an arithmetic operation and which kind of quantity a unit
 * word belongs to, both by looking words up in fixed tables. Text is first put through
 * PlainArabic, so the table entries must be written in the form it produces. A label is cut into
 * words, each word is expanded by Readings into its possible stems, and one stem found in
 * OperationWords is enough to report the word. Units are matched whole, with no stems tried.
 */
#include "game/content/ContentWording.h"

#include <array>
#include <set>
#include <utility>

#include "engine/text/Utf8.h"

namespace kadiro::game::missions {

namespace {

using engine::utf8::Append;
using engine::utf8::Next;

// The tatweel, 0x0640, also lies inside IsArabicLetter's range; either test keeps it within a
// word, and PlainArabic drops it later.
bool IsMark(char32_t c) {
  return (c >= 0x064B && c <= 0x0652) || c == 0x0670 || c == 0x0640;
}
bool IsArabicLetter(char32_t c) {
  return c >= 0x0621 && c <= 0x064A;
}

// Operation words as PlainArabic writes them, without prefixes or attached pronouns. Verbs in
// the forms a caption would use (we, you, he), then the nouns and particles that mean one:
// sum, difference, product, quotient, what remains, together, each/all, twice, equally.
const std::set<std::string, std::less<>>& OperationWords() {
  // An entry with a vowel mark or a hamza on its alif would never match, because the words looked
  // up here have already lost both.
  static const std::set<std::string, std::less<>> words = {
      "نجمع",  "اجمع",  "يجمع",  "جمع",   "جمعنا", "نضيف", "اضف",   "يضيف",  "اضاف",
      "نزيد",  "زد",    "يزيد",  "نطرح",  "اطرح",  "يطرح", "طرح",   "ننقص",  "انقص",
      "نضرب",  "اضرب",  "يضرب",  "ضرب",   "نقسم",  "اقسم", "يقسم",  "قسم",   "نوزع",
      "وزع",   "يوزع",  "مجموع", "اضافة", "زيادة", "فرق",  "فارق",  "حاصل",  "قسمة",
      "توزيع", "باقي",  "باقية", "بقي",   "يبقى",  "تبقى", "يتبقى", "متبقي", "معا",
      "كل",    "مرتان", "مرتين", "ضعف",   "اضعاف", "تساوي"};
  return words;
}

bool StartsWith(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}

// The word and what is left of it without its prefixes and pronoun endings.
std::set<std::string> Readings(const std::string& word) {
  std::set<std::string> out;
  auto add = [&out](std::string_view w) {
    if (w.size() < 4) return;  // two Arabic letters at least
    out.emplace(w);
    // Each ending is tried on the same `w`, so endings do not stack, and at least four bytes must
    // remain. "مجموعهما" also yields "مجموع".
    for (std::string_view end : {"هما", "هم", "ها", "ه"})
      if (w.size() > end.size() + 3 && w.substr(w.size() - end.size()) == end)
        out.emplace(w.substr(0, w.size() - end.size()));
  };
  const std::string_view w0 = word;
  // Prefixes come off in the order they are written: conjunction, preposition, article. The empty
  // string lets a layer be skipped: "والباقي" loses "و", then "ال", and leaves "باقي".
  for (std::string_view p1 : {"", "و", "ف"}) {
    if (!StartsWith(w0, p1)) continue;
    const std::string_view w1 = w0.substr(p1.size());
    add(w1);
    // The article loses its alif after "ل", so the loop below would leave "لباقي" from "للباقي"
    // and never see an article to remove.
    if (StartsWith(w1, "لل")) add(w1.substr(std::string_view("لل").size()));  // ل + ال
    for (std::string_view p2 : {"", "ب", "ل", "ك"}) {
      if (!StartsWith(w1, p2)) continue;
      const std::string_view w2 = w1.substr(p2.size());
      add(w2);
      if (StartsWith(w2, "ال")) add(w2.substr(std::string_view("ال").size()));
    }
  }
  return out;
}

}  // namespace

std::string PlainArabic(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    char32_t c = Next(text, i);
    if (IsMark(c)) continue;
    if (c == 0x0623 || c == 0x0625 || c == 0x0622) c = 0x0627;  // أ إ آ -> ا
    Append(out, c);
  }
  return out;
}

std::string OperationWordIn(std::string_view label) {
  const auto& words = OperationWords();
  std::string written;
  auto judge = [&]() {
    const std::string plain = PlainArabic(written);
    bool hit = false;
    if (!plain.empty())
      for (const auto& r : Readings(plain))
        if (words.count(r)) hit = true;
    return hit;
  };
  // Runs one step past the last byte, where a pretended space closes the final word; otherwise a
  // label ending in an operation word would pass unjudged.
  for (size_t i = 0; i <= label.size();) {
    const size_t start = i;
    const char32_t c = i < label.size() ? Next(label, i) : U' ';
    if (i == start) ++i;  // the end
    if (IsArabicLetter(c) || IsMark(c)) {
      written.append(label.substr(start, i - start));
      continue;
    }
    if (judge()) return written;
    written.clear();
  }
  return "";
}

// The result views a string literal, so it stays valid whatever happens to `unit`. "إبرة" is found
// as "ابرة".
std::string_view UnitKind(std::string_view unit) {
  static const std::array<std::pair<std::string_view, std::set<std::string, std::less<>>>, 6>
      kinds = {{
          {"length", {"متر", "كيلومتر", "سنتيمتر"}},
          {"mass", {"كيلوغرام", "غرام"}},
          {"volume", {"لتر"}},
          {"money", {"دينار", "سنتيم"}},
          {"time", {"صباحا", "مساء", "ساعة", "دقيقة", "سنة", "يوم"}},
          {"count",
           {"تمرة", "سلة", "نخلة", "حفيد", "دلو", "دكان", "حجر", "علبة", "كيس", "ابرة", "رسمة",
            "جدار", "قارورة", "قطعة", "صندوق", "جمل", "خيمة", "متسلق"}},
      }};
  const std::string plain = PlainArabic(unit);
  for (const auto& [kind, words] : kinds)
    if (words.count(plain)) return kind;
  return "";
}

}  // namespace kadiro::game::missions
