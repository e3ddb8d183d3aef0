/*
 * Decides what comes next and what counts as right from the arguments alone. PathFor gives the
 * order of the stages, JudgeEntry, VerifyChoices and DataPicksRight settle the answers given in
 * them, and ErrorKind turns a stage into the mistake to record. Typed numbers go through
 * ParseInt32, which takes digits only, so a sign or a space makes an entry wrong.
 */
#include "game/missions/MissionRules.h"

#include <algorithm>
#include <charconv>

namespace kadiro::game::missions {

namespace {

// A 32-bit decimal integer, the whole text and nothing else (no sign, no spaces).
bool ParseInt32(std::string_view s, std::int32_t& out) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  // from_chars reports a value above 2147483647 as an error, so an overlong entry fails here
  // instead of wrapping round to another number.
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

const std::vector<MissionRules::Stage>& MissionRules::PathFor(std::int32_t rank) {
  using S = Stage;
  // Both lists are static, so the reference handed out stays valid after the call.
  static const std::vector<S> full = {S::Read, S::Asked,  S::Data, S::Operation,
                                      S::Calc, S::Verify, S::Final};
  static const std::vector<S> beginner = {S::Read, S::Asked, S::Operation, S::Calc, S::Final};
  return rank == 0 ? beginner : full;
}

Progress::ErrorType MissionRules::ErrorKind(Stage s) {
  using E = Progress::ErrorType;
  switch (s) {
    case Stage::Asked:
      return E::Asked;
    case Stage::Data:
      return E::Data;
    case Stage::Operation:
      return E::Operation;
    case Stage::Calc:
      return E::Calc;
    case Stage::Verify:
      return E::Verify;
    case Stage::Read:
    case Stage::Final:
      break;
  }
  return E::Unit;  // the Final stage asks for the unit; reading is never judged
}

MissionRules::Verdict MissionRules::JudgeEntry(const std::vector<std::string>& entry,
                                               std::string_view expected) {
  const std::string_view first = entry.empty() ? std::string_view() : std::string_view(entry[0]);
  const size_t colon = expected.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view second =
        entry.size() > 1 ? std::string_view(entry[1]) : std::string_view();
    std::int32_t h = 0, m = 0;
    // The order of the checks picks the verdict. Against "3:x", a typed 2 and 10 is Wrong at the
    // hours, while 3 and 10 gets as far as the broken minutes and is Unjudged.
    if (!ParseInt32(first, h) || !ParseInt32(second, m)) return Verdict::Wrong;
    std::int32_t eh = 0, em = 0;
    if (!ParseInt32(expected.substr(0, colon), eh)) return Verdict::Unjudged;
    if (h != eh) return Verdict::Wrong;
    if (!ParseInt32(expected.substr(colon + 1), em)) return Verdict::Unjudged;
    return m == em ? Verdict::Right : Verdict::Wrong;
  }
  std::int32_t v = 0;
  if (!ParseInt32(first, v)) return Verdict::Wrong;
  return std::to_string(v) == expected ? Verdict::Right : Verdict::Wrong;
}

MissionRules::Choices MissionRules::VerifyChoices(const Verify& v) {
  Choices c;
  for (size_t i = 0; i < v.options.size(); ++i)
    if (static_cast<std::int32_t>(i) != v.correct) c.wrong.push_back(v.options[i]);
  if (!v.options.empty()) {
    // The clamp keeps the lookup inside the list: with three options, an index of 5 takes the last
    // one and -1 the first.
    const auto idx =
        std::clamp<std::int32_t>(v.correct, 0, static_cast<std::int32_t>(v.options.size()) - 1);
    c.right = v.options[static_cast<size_t>(idx)];
  }
  return c;
}

bool MissionRules::DataPicksRight(const std::vector<std::string>& picked,
                                  const std::vector<std::string>& useful) {
  // With equal counts and every useful card found, there is no room for an extra one as long as
  // the useful cards differ. The order of picking doesn't matter.
  if (picked.size() != useful.size()) return false;
  for (const auto& u : useful)
    if (std::find(picked.begin(), picked.end(), u) == picked.end()) return false;
  return true;
}

std::int32_t MissionRules::AutoHintAfter(std::int32_t rank) {
  return rank == 0 ? 1 : rank == 1 ? 2 : 0;
}

}  // namespace kadiro::game::missions
