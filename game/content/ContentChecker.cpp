#include "game/content/ContentChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "game/content/ContentWording.h"
#include "game/content/GameContent.h"
#include "game/content/JsonFields.h"
#include "game/content/MiniJson.h"
#include "game/content/MissionData.h"
#include "game/content/MissionTask.h"
#include "game/content/TextKeys.h"
#include "game/content/UiText.h"

namespace kadiro::game::missions {

namespace fs = std::filesystem;

namespace {

// Told apart by the two views' disagreement on an unwritten value.
static_assert(MissionTask::DefaultStars != GameContent::Task::DefaultStars);
static_assert(MissionTask::DefaultReward != GameContent::Task::DefaultReward);

const std::set<std::string, std::less<>> kOps = {"+", "−", "×", "÷"};
const std::set<std::string, std::less<>> kHintKeys = {"asked", "data", "operation", "calc"};
constexpr size_t kMaxDigits = Step::PadDigits;
constexpr size_t kMaxTimeDigits = Step::PadTimeDigits;

// Tries .json before .txt and takes the first that opens. `found` is set only on success and
// serves to name the file in parse errors; an empty file counts as found.
std::optional<std::string> ReadFile(const fs::path& assetsDir, const std::string& asset,
                                    fs::path& found) {
  for (const char* ext : {".json", ".txt"}) {
    fs::path p = assetsDir / (asset + ext);
    std::ifstream in(p, std::ios::binary);
    if (!in) continue;
    std::ostringstream s;
    s << in.rdbuf();
    found = p;
    return s.str();
  }
  return std::nullopt;
}

// The default limit of 18 digits keeps ToInt within 64 bits. Signs, spaces and the empty string
// are refused.
bool AllDigits(std::string_view s, size_t maxLen = 18) {
  if (s.empty() || s.size() > maxLen) return false;
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// Expects text that AllDigits has accepted; it checks neither the characters nor the range.
std::int64_t ToInt(std::string_view s) {
  std::int64_t v = 0;
  for (char ch : s) v = v * 10 + (ch - '0');
  return v;
}

// A clock time "h:mm" in minutes; minutes must be two digits below 60.
std::optional<std::int64_t> ClockMinutes(std::string_view s) {
  size_t colon = s.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view h = s.substr(0, colon), m = s.substr(colon + 1);
  if (!AllDigits(h, kMaxTimeDigits) || m.size() != 2 || !AllDigits(m)) return std::nullopt;
  std::int64_t mm = ToInt(m);
  if (mm >= 60) return std::nullopt;
  // "2:05" gives 125. Hours may go up to 99, so a duration longer than a day is accepted too.
  return ToInt(h) * 60 + mm;
}

// A number the game reads as a whole number (written as one, or as its text), held within
// ±10^15 so it stays exact; nothing for anything else.
std::optional<std::int64_t> WholeNumber(const MiniJson::Value& v) {
  if (v.kind() == MiniJson::Kind::Number) {
    const double d = std::get<double>(v.data);
    if (std::isnan(d) || d != std::trunc(d)) return std::nullopt;
    return static_cast<std::int64_t>(std::clamp(d, -1e15, 1e15));
  }
  std::int32_t out;
  if (v.kind() == MiniJson::Kind::Text && MiniJson::TryParseInt(MiniJson::S(v), out)) return out;
  return std::nullopt;
}

// The reverse of ClockMinutes for values of 0 or more: 125 gives "2:05". Hours are never padded.
std::string ClockText(std::int64_t minutes) {
  std::string mm = std::to_string(minutes % 60);
  return std::to_string(minutes / 60) + ":" + (mm.size() < 2 ? "0" + mm : mm);
}

// Copied and narrowed on the way down from task to question to step. The task comes first so that
// Where{id} sets it and leaves both numbers at 0.
struct Where {
  std::string task;
  int question = 0;  // from 1; 0 = the task itself
  int step = 0;      // from 1; 0 = the question itself
  std::string Text() const {
    std::string s = "task " + task;
    if (question > 0) s += ", question " + std::to_string(question);
    if (step > 0) s += ", step " + std::to_string(step);
    return s;
  }
};

// The formula at the end of a check question ("…: 12 × 4 = ؟"), as the Verify stage splits it
// off: after the first colon, starting with a digit, no Arabic letters. Numbers and clock times
// joined by + − × ÷ (× and ÷ first), worked out so the right option can be compared. Nothing
// when the question holds no formula this check can read.
std::optional<std::string> FormulaValue(std::string_view question) {
  size_t colon = question.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string rest(question.substr(colon + 1));
  auto trim = [](std::string& t) {
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    size_t b = t.find_first_not_of(" \t");
    t = b == std::string::npos ? std::string() : t.substr(b);
  };
  trim(rest);
  if (rest.empty() || rest[0] < '0' || rest[0] > '9') return std::nullopt;
  // What the child is asked for: "= ؟" or "= ?" at the end.
  for (std::string_view tail : {"\u061F", "?"}) {
    // The Arabic question mark is two bytes long, so the tail is compared by its own length. It
    // may also be absent: a formula ending in "=" passes as well.
    if (rest.size() >= tail.size() &&
        rest.compare(rest.size() - tail.size(), tail.size(), tail) == 0) {
      rest.resize(rest.size() - tail.size());
      trim(rest);
      break;
    }
  }
  if (rest.empty() || rest.back() != '=') return std::nullopt;
  rest.pop_back();
  std::istringstream in(rest);
  std::vector<std::string> tokens;
  for (std::string t; in >> t;) tokens.push_back(t);
  // Numbers and operators must alternate and end on a number, so the count is odd and at least 3.
  // Tokens are split at white space only: "12 × 4" gives three, while "12×4" is a single token and
  // yields nothing.
  if (tokens.size() < 3 || tokens.size() % 2 == 0) return std::nullopt;
  // A single clock time turns the whole result into a clock time, and plain numbers beside it then
  // count as minutes.
  bool time = false;
  std::vector<std::int64_t> values;
  std::vector<std::string> ops;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i % 2 == 1) {
      if (!kOps.count(tokens[i])) return std::nullopt;
      ops.push_back(tokens[i]);
    } else if (tokens[i].find(':') != std::string::npos) {
      auto m = ClockMinutes(tokens[i]);
      if (!m) return std::nullopt;
      time = true;
      values.push_back(*m);
    } else if (AllDigits(tokens[i])) {
      values.push_back(ToInt(tokens[i]));
    } else {
      return std::nullopt;
    }
  }
  // × and ÷ first, left to right; then + and −.
  for (size_t i = 0; i < ops.size();) {
    // values[i] and values[i + 1] are the two sides of ops[i]. The result replaces the left side
    // and both lists shrink by one, so i stays where it is to meet the next operator. For 2 + 3 ×
    // 4, the step at i = 1 leaves the values 2 and 12 with only the +, and the total is 14.
    if (ops[i] == "×" || ops[i] == "÷") {
      // Zero is tested first because the remainder would divide by it. An uneven division gives
      // nothing instead of a rounded value.
      if (ops[i] == "÷" && (values[i + 1] == 0 || values[i] % values[i + 1] != 0))
        return std::nullopt;
      values[i] = ops[i] == "×" ? values[i] * values[i + 1] : values[i] / values[i + 1];
      values.erase(values.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      ops.erase(ops.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  std::int64_t total = values[0];
  for (size_t i = 0; i < ops.size(); ++i) total += ops[i] == "+" ? values[i + 1] : -values[i + 1];
  if (total < 0) return std::nullopt;
  // The caller compares this as text with the right option, so spelling matters: 2:30 + 45 is 195
  // minutes and must be written "3:15", not "03:15".
  return time ? ClockText(total) : std::to_string(total);
}

class Checker {
 public:
  explicit Checker(std::ostream& out) : _out(out) {}

  void Problem(const std::string& line) {
    _out << line << '\n';
    ++_count;
  }
  void Problem(const Where& w, const std::string& what) { Problem(w.Text() + ": " + what); }
  int Count() const { return _count; }

  void CheckStep(const Where& w, const Step& s) {
    if (std::string word = OperationWordIn(s.label); !word.empty())
      Problem(w, "label \"" + s.label + "\" says the operation (\"" + word +
                     "\"): name the quantity the step finds");
    if (!kOps.count(s.op)) {
      Problem(w, "operator \"" + s.op + "\" is not one of + − × ÷ (a hyphen-minus is never " +
                     "matched: write − U+2212)");
      return;
    }
    std::string formula = s.a + " " + s.op + " " + s.b;
    if (s.IsTime()) {
      CheckTimeStep(w, s, formula);
      return;
    }
    if (!AllDigits(s.a) || !AllDigits(s.b)) {
      Problem(w, "operands of " + formula + " are not whole numbers");
      return;
    }
    std::int64_t a = ToInt(s.a), b = ToInt(s.b);
    std::optional<std::int64_t> r;
    if (s.op == "+")
      r = a + b;
    else if (s.op == "−")
      r = a - b;
    else if (s.op == "×")
      r = a * b;
    else if (b != 0 && a % b == 0)
      r = a / b;
    if (!r || *r < 0) {
      Problem(w, formula + " has no whole-number result that can be typed");
      return;
    }
    std::string expected = std::to_string(*r);
    if (s.result != expected)
      Problem(w, "result \"" + s.result + "\" is not " + formula + " (= " + expected + ")");
    else if (expected.size() > kMaxDigits)
      Problem(w, "result \"" + s.result + "\" has more digits than the number pad takes");
  }

  // Clock times add and subtract as hours and minutes; a plain number beside a time counts as
  // minutes for + and −, and as a count for × and ÷ (a duration taken several times or shared).
  void CheckTimeStep(const Where& w, const Step& s, const std::string& formula) {
    // The result must be a clock time whatever the operands are, so 45 + 30 is accepted with the
    // result "1:15".
    auto result = ClockMinutes(s.result);
    if (!result) {
      Problem(w, "result \"" + s.result + "\" is not a clock time h:mm (hours up to two digits, " +
                     "minutes two digits below 60)");
      return;
    }
    auto operand = [](const std::string& t) -> std::optional<std::int64_t> {
      if (t.find(':') != std::string::npos) return ClockMinutes(t);
      if (AllDigits(t)) return ToInt(t);
      return std::nullopt;
    };
    auto a = operand(s.a), b = operand(s.b);
    bool aTime = s.a.find(':') != std::string::npos, bTime = s.b.find(':') != std::string::npos;
    if (!a || !b) {
      Problem(w, "operands of " + formula + " are not clock times or whole numbers");
      return;
    }
    // Works in minutes: 2:15 − 30 is 135 − 30 = 105, or 1:45. A product needs exactly one clock
    // time, and a quotient needs a time divided by a plain number, as in 2:30 ÷ 3 = 0:50. Other
    // pairings leave r empty and are reported below.
    std::optional<std::int64_t> r;
    if (s.op == "+")
      r = *a + *b;
    else if (s.op == "−")
      r = *a - *b;
    else if (s.op == "×" && aTime != bTime)
      r = *a * *b;
    else if (s.op == "÷" && aTime && !bTime && *b != 0 && *a % *b == 0)
      r = *a / *b;
    if (!r || *r < 0) {
      Problem(w, formula + " gives no clock time");
      return;
    }
    // Both sides are minutes here, so "01:45" and "1:45" are the same result.
    if (*r != *result)
      Problem(w, "result \"" + s.result + "\" is not " + formula + " (= " + ClockText(*r) + ")");
  }

  void CheckQuestion(const Where& w, const Question& q) {
    if (q.askedCorrect.empty()) Problem(w, "no right \"asked\" text");
    if (!q.askedCorrect.empty() && q.Hint("asked").find(q.askedCorrect) != std::string::npos)
      Problem(w, "the \"asked\" hint gives the right answer away word for word");
    for (const auto& wrong : q.askedWrong)
      if (wrong == q.askedCorrect) {
        Problem(w,
                "the right \"asked\" text \"" + q.askedCorrect + "\" is also among the wrong ones");
        break;
      }
    if (q.verify.correct < 0 || static_cast<size_t>(q.verify.correct) >= q.verify.options.size())
      Problem(w, "verify index " + std::to_string(q.verify.correct) + " is outside its " +
                     std::to_string(q.verify.options.size()) + " options");
    else if (auto value = FormulaValue(q.verify.question);
             value && *value != q.verify.options[static_cast<size_t>(q.verify.correct)])
      Problem(w, "verify formula makes " + *value + ", not the right option \"" +
                     q.verify.options[static_cast<size_t>(q.verify.correct)] + "\"");
    if (q.unit.empty()) Problem(w, "empty unit");
    else
      CheckUnits(w, q);
    for (const auto& [key, text] : q.hints)
      if (!kHintKeys.count(key))
        Problem(w, "hint under \"" + key + "\", a key the game never asks for (asked, data, " +
                       "operation, calc)");
    if (q.steps.empty()) Problem(w, "no steps");
    for (size_t i = 0; i < q.steps.size(); ++i) {
      Where ws = w;
      ws.step = static_cast<int>(i) + 1;
      CheckStep(ws, q.steps[i]);
    }
  }

  // The units offered in the Final stage: the right one beside wrong ones of known kinds; the
  // kinds are compared once every question has been read (CheckUnitKinds).
  void CheckUnits(const Where& w, const Question& q) {
    if (q.unitWrong.empty()) Problem(w, "no wrong units (\"unit_wrong\") to choose among");
    for (const auto& u : q.unitWrong)
      if (u == q.unit) Problem(w, "the right unit \"" + u + "\" is also among the wrong ones");
    std::vector<std::string> offered{q.unit};
    offered.insert(offered.end(), q.unitWrong.begin(), q.unitWrong.end());
    for (const auto& u : offered) {
      if (UnitKind(u).empty())
        Problem(w, "unit \"" + u + "\" is of no kind the check knows (length, mass, volume, " +
                       "money, time, count)");
      else
        _unitsOfKind[std::string(UnitKind(u))].insert(PlainArabic(u));
    }
    _choices.push_back({w, q.unit, q.unitWrong});
  }

  // A right unit alone of its kind among its choices is found by its kind alone ("litre" beside
  // "dinar" and "date"), unless the content has no other unit of that kind to offer.
  void CheckUnitKinds() {
    for (const auto& c : _choices) {
      const std::string kind(UnitKind(c.unit));
      if (kind.empty()) continue;
      bool paired = false;
      for (const auto& u : c.wrong) paired = paired || (UnitKind(u) == kind && u != c.unit);
      const auto& known = _unitsOfKind[kind];
      if (!paired && known.size() > 1)
        Problem(c.where, "the right unit \"" + c.unit + "\" is the only " + kind +
                             " unit among its choices; offer another beside it");
    }
  }

 private:
  struct UnitChoice {
    Where where;
    std::string unit;
    std::vector<std::string> wrong;
  };
  std::ostream& _out;
  int _count = 0;
  std::vector<UnitChoice> _choices;
  std::map<std::string, std::set<std::string>> _unitsOfKind;
};

// Placeholder numbers a text uses, read the way the formatter reads them.
std::vector<size_t> Placeholders(std::string_view t) {
  std::vector<size_t> out;
  for (size_t i = 0; i < t.size(); ++i) {
    // A doubled brace stands for a literal one, so both characters are skipped: "{{0}" holds no
    // placeholder.
    if (t[i] == '{' && i + 1 < t.size() && t[i + 1] == '{') {
      ++i;
      continue;
    }
    if (t[i] != '{') continue;
    // At most seven digits are read, which keeps n from overflowing. The number counts only if
    // there is at least one digit and "}", "," or ":" follows, so "{0}" and "{1:00}" are listed
    // while "{}" and "{a}" are not. Repeated numbers are listed again.
    size_t j = i + 1, n = 0;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9' && j - i < 8) n = n * 10 + (t[j++] - '0');
    if (j > i + 1 && j < t.size() && (t[j] == '}' || t[j] == ',' || t[j] == ':')) out.push_back(n);
  }
  return out;
}

}  // namespace

int RunContentCheck(const fs::path& assetsDir, std::ostream& out) {
  Checker c(out);
  fs::path contentFile, textFile;
  auto content = ReadFile(assetsDir, "Content/kadiro_content", contentFile);
  if (!content) {
    c.Problem("Content/kadiro_content.json: missing under " + assetsDir.string());
    return 1;
  }
  MiniJson::Value rootValue;
  try {
    rootValue = MiniJson::Parse(*content);
  } catch (const MiniJson::FormatError& e) {
    c.Problem(contentFile.string() + ": " + e.what());
    return 1;
  }
  const MiniJson::Object& root = MiniJson::D(rootValue);
  // The file as the screens around the missions read it; the missions' own view is read per task.
  GameContent::Root catalogue;
  MapFields(rootValue, catalogue);

  std::set<std::string, std::less<>> stations;
  std::vector<std::string> stationOrder;
  for (const auto& s : catalogue.stations) {
    if (!stations.insert(s.id).second)
      c.Problem("station " + s.id + ": listed twice");
    else
      stationOrder.push_back(s.id);
  }
  std::set<std::string, std::less<>> stationsWithTasks;

  for (const auto& [name, price] : MiniJson::D(MiniJson::Field(root, "hint_cost"))) {
    std::int32_t stars;
    if (!MiniJson::TryParseInt(name, stars))
      c.Problem("hint_cost \"" + name + "\": not a star count, never used");
    else if (MiniJson::I(price, -1) < 0)
      c.Problem("hint_cost " + name + ": the price must be a whole number of coins, 0 or more");
  }

  // The drill's ranges go into its sums and products: ends beyond what the game holds them to
  // would be drilled as something else than written.
  const MiniJson::Object& remediation = MiniJson::D(MiniJson::Field(root, "remediation"));
  for (const auto& [op, range] : MiniJson::D(MiniJson::Field(remediation, "ranges"))) {
    const std::string what = "remediation range for " + op + ": ";
    const MiniJson::List& pair = MiniJson::L(range);
    std::optional<std::int64_t> lo, hi;
    if (pair.size() == 2) {
      lo = WholeNumber(pair[0]);
      hi = WholeNumber(pair[1]);
    }
    if (!lo || !hi) {
      c.Problem(what + "must be two whole numbers [lowest, highest]");
      continue;
    }
    if (std::string fault = MissionData::DrillRangeFault(*lo, *hi); !fault.empty())
      c.Problem(what + "[" + MiniJson::S(pair[0]) + ", " + MiniJson::S(pair[1]) + "]: " + fault);
  }

  std::map<std::string, std::string, std::less<>> domains;  // key -> first task using it
  std::map<std::string, int, std::less<>> seen;
  const MiniJson::List& taskValues = MiniJson::L(MiniJson::Field(root, "tasks"));
  for (size_t i = 0; i < taskValues.size() && i < catalogue.tasks.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    const MissionTask t = ReadMissionTask(taskValues[i]);
    const GameContent::Task& summary = catalogue.tasks[i];
    Where w{t.id.empty() ? "#" + std::to_string(index) + " (no id)" : t.id};
    if (auto [it, fresh] = seen.emplace(t.id, index); !fresh)
      c.Problem(w, "duplicate id (task #" + std::to_string(it->second) + " has it too)");
    if (!stations.count(t.station))
      c.Problem(w, "station \"" + t.station + "\" is not listed in \"stations\"");
    stationsWithTasks.insert(t.station);
    if (t.questions.empty()) c.Problem(w, "no questions");
    // The offer panel and the mission read these with different defaults, so the two views
    // agree only on a value written as a number: it must be written, and be sane.
    if (t.stars != summary.stars || t.stars < 1 || t.stars > 3)
      c.Problem(w, "\"stars\" must be 1, 2 or 3");
    if (t.reward != summary.reward_coins || t.reward < 0)
      c.Problem(w, "\"reward_coins\" must be a whole number of coins, 0 or more");
    for (size_t qi = 0; qi < t.questions.size(); ++qi) {
      Where wq = w;
      wq.question = static_cast<int>(qi) + 1;
      c.CheckQuestion(wq, t.questions[qi]);
    }
    domains.emplace(DomainTextKey(t.domain), w.task);
  }
  c.CheckUnitKinds();

  // A station is finished when all its tasks have stars, and the next one opens only then: one
  // without tasks would never finish and would lock the rest of the journey.
  for (const auto& id : stationOrder)
    if (!stationsWithTasks.count(id))
      c.Problem("station " + id + ": no tasks, so it can never be finished and every station "
                "after it stays locked");

  auto table = ReadFile(assetsDir, "Content/ui_ar", textFile);
  if (!table) {
    c.Problem("Content/ui_ar.json: missing under " + assetsDir.string());
    return 1;
  }
  UiText::Root texts;
  try {
    MapFields(MiniJson::Parse(*table), texts);
  } catch (const MiniJson::FormatError& e) {
    c.Problem(textFile.string() + ": " + e.what());
    return 1;
  }
  std::map<std::string, std::string, std::less<>> byKey;
  for (auto& p : texts.items) byKey[p.key] = p.value;  // the later of a repeated key wins

  std::map<std::string, int, std::less<>> wanted;
  for (const auto& k : UiTextKeys()) wanted[k.key] = k.args;
  for (const auto& [key, task] : domains) wanted.emplace(key, 0);

  for (const auto& [key, args] : wanted) {
    auto it = byKey.find(key);
    if (it == byKey.end()) {
      auto d = domains.find(key);
      c.Problem("text \"" + key + "\"" +
                (d != domains.end() ? " (domain of task " + d->second + ")" : std::string()) +
                ": missing from Content/ui_ar");
      continue;
    }
    const std::vector<size_t> used = Placeholders(it->second);
    for (size_t n : used)
      if (n >= static_cast<size_t>(args)) {
        c.Problem("text \"" + key + "\": placeholder {" + std::to_string(n) + "} beyond the " +
                  std::to_string(args) + " value" + (args == 1 ? "" : "s") + " it receives");
        break;
      }
    // Each value is what the text is there to tell (a count, a name, a price).
    for (size_t n = 0; n < static_cast<size_t>(args); ++n)
      if (std::find(used.begin(), used.end(), n) == used.end())
        c.Problem("text \"" + key + "\": never shows {" + std::to_string(n) + "}, " +
                  "one of the values it receives");
  }
  return c.Count() > 0 ? 1 : 0;
}

namespace {

// With no folder given: the assets beside the program, else the nearest "assets" folder above
// it (a build folder inside the source tree).
fs::path DefaultAssetsDir() {
  std::error_code ec;
  // On Linux this link points to the running program. Where it cannot be read, the answer is
  // "assets" relative to the current directory.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::exists(dir / "assets" / "Content", ec)) return dir / "assets";
    // The parent of the root folder is the root itself, so without this test the walk would never
    // end.
    if (dir == dir.parent_path()) break;
  }
  return "assets";
}

const bool kRegistered = [] {
  engine::App::RegisterTool("--check-content", [](const std::vector<std::string>& args) {
    return RunContentCheck(args.empty() ? DefaultAssetsDir() : fs::path(args[0]), std::cout);
  }, "[ASSETS_DIR] — checks the content and text files, prints every fault, exits 1 on any");
  return true;
}();

}  // namespace

}  // namespace kadiro::game::missions
