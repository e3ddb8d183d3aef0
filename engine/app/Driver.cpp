/*
 * Runs text commands against the program, one line at a time, from a file, a stream or standard
 * input. Step is meant to be called again and again: it first lets go of keys, pointer and fingers
 * that are due, then runs lines until one asks for a wait, and reads on once that wait is over.
 * The command table and the list of pending releases are shared by all drivers, and the built-in
 * commands enter the table on first use. A failure ends a file script, while an interactive one
 * carries on.
 */
#include "engine/app/Driver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/io/Prefs.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
struct Entry {
  Driver::Command run;
  std::string usage;
};
// Being a static inside a function, the table is built on first use, so a registration made during
// static initialisation finds it ready. The map's order is also the order in which Help lists the
// names.
std::map<std::string, Entry>& Commands() {
  static std::map<std::string, Entry> c;
  return c;
}

// Text of blanks alone comes back empty. "\r" counts as a blank, so scripts with CRLF line ends
// read the same.
std::string Trim(std::string s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Splits off the first word.
std::pair<std::string, std::string> Word(const std::string& s) {
  // "tap 10 20" gives {"tap", "10 20"}; a lone word has an empty second part, and blank text gives
  // two empty ones.
  std::string t = Trim(s);
  size_t sp = t.find_first_of(" \t");
  if (sp == std::string::npos) return {t, {}};
  return {t.substr(0, sp), Trim(t.substr(sp + 1))};
}

// from_chars also reads "inf" and "nan": a wait of those would never end, a tap there would
// point nowhere.
bool ParseFloat(const std::string& s, float& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text has to be the number: "3s" stops at the "s" and is refused.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseInt(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

std::string PrefValue(const std::string& key) {
  // The answer for a missing key is plain text, which `expect pref` then reports as what it found.
  if (!Prefs::HasKey(key)) return "(no such key)";
  // A key holds either kind; the sentinel tells which.
  const std::string sentinel = "\x01none";
  std::string t = Prefs::GetString(key, sentinel);
  if (t != sentinel) return t;
  return std::to_string(Prefs::GetInt(key));
}

// Pending releases of keys, the pointer and fingers, set by `key`, `hold`, `tap` and `touch`.
struct PendingRelease {
  Key key;  // None: the pointer, or the finger when `finger` is set
  // In unscaled seconds. A 0 here has already passed, which leaves the decision to atFrame alone.
  double atTime;
  // Both this frame and atTime have to be reached, so even a hold of 0 seconds lasts into the next
  // frame.
  long atFrame;
  long finger = -1;
};
// The finger a script's `touch` puts down (one at a time, as a child's one finger).
constexpr long kScriptFinger = 1;
std::vector<PendingRelease>& Releases() {
  static std::vector<PendingRelease> r;
  return r;
}

// Fills the table on the first call and returns at once on later ones, so each function that needs
// the built-ins can call it first.
void RegisterBuiltins() {
  static bool done = false;
  if (done) return;
  done = true;
  // A module's own registration of a name wins over a built-in one, whichever comes first.
  auto add = [](const char* name, const char* usage, Driver::Command run) {
    // try_emplace leaves an entry that is already there untouched, where RegisterCommand
    // overwrites it.
    Commands().try_emplace(name, Entry{std::move(run), usage});
  };
  add("wait", "S — lets S seconds of real time pass", [](const std::string& a) {
    float s;
    // The order of the test matters: s has no value until ParseFloat has succeeded.
    if (!ParseFloat(a, s) || s < 0) return CommandResult::Error("wait takes seconds");
    return CommandResult::Wait(s);
  });
  add("frames", "N — lets N frames pass", [](const std::string& a) {
    int n;
    if (!ParseInt(a, n) || n < 0) return CommandResult::Error("frames takes a count");
    return CommandResult::Frames(n);
  });
  add("key", "NAME — presses and releases a key (A..Z, 0..9, Space, Return, Escape, Left…)", [](const std::string& a) {
    Key k = Input::KeyFromName(a);
    if (k == Key::None) return CommandResult::Error("unknown key '" + a + "'");
    Input::SetKey(k, true);
    // Pressed in frame 10, the key is due for release from frame 11, and the wait of 2 keeps the
    // next line back until frame 12.
    Releases().push_back({k, 0, Time::FrameCount() + 1});
    // As with a tap, the release frame belongs to this press: a next press of the same key in
    // that frame would be no press at all.
    return CommandResult::Frames(2);
  });
  add("hold", "NAME[+NAME] S — holds one key, or several together, for S seconds", [](const std::string& a) {
    // "Up+Right" holds both together, as two fingers on the arrows would.
    auto [names, secs] = Word(a);
    std::vector<Key> keys;
    // The test is <= so that an empty last name is looked up too: in "A+" the search goes on from
    // 2, which is the size, and the empty name goes to KeyFromName instead of being dropped.
    for (size_t from = 0; from <= names.size();) {
      size_t plus = names.find('+', from);
      std::string name = names.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
      Key k = Input::KeyFromName(name);
      if (k == Key::None) return CommandResult::Error("unknown key '" + name + "'");
      keys.push_back(k);
      if (plus == std::string::npos) break;
      from = plus + 1;
    }
    float s;
    if (!ParseFloat(secs, s) || s < 0) return CommandResult::Error("hold takes keys (A or A+B) and seconds");
    // Keys go down only after every name and the time have been read, so a bad line leaves nothing
    // pressed.
    for (Key k : keys) {
      Input::SetKey(k, true);
      // For S above 0 the release and the wait share one deadline, and since Step releases before
      // it reads on, the keys are up when the next line runs.
      Releases().push_back({k, Time::UnscaledTime() + s, Time::FrameCount() + 1});
    }
    return CommandResult::Wait(s);
  });
  add("touch", "X Y S — holds one finger down at window pixel X Y for S seconds", [](const std::string& a) {
    auto [xs, rest] = Word(a);
    auto [ys, secs] = Word(rest);
    float x, y, s;
    if (!ParseFloat(xs, x) || !ParseFloat(ys, y) || !ParseFloat(secs, s) || s < 0)
      return CommandResult::Error("touch takes X Y and seconds");
    Touch t;
    t.fingerId = kScriptFinger;
    t.position = {x, y};
    t.phase = TouchPhase::Began;
    Input::AddTouch(t);
    // The finger number is what leads ReleaseDue to end a touch; Key::None without it means the
    // pointer.
    Releases().push_back({Key::None, Time::UnscaledTime() + s, Time::FrameCount() + 1, kScriptFinger});
    return CommandResult::Wait(s);
  });
  add("tap", "X Y — presses and releases the pointer at window pixel X Y", [](const std::string& a) {
    auto [xs, ys] = Word(a);
    float x, y;
    if (!ParseFloat(xs, x) || !ParseFloat(ys, y)) return CommandResult::Error("tap takes X Y");
    Input::SetMousePosition({x, y});
    Input::SetMouseButton(0, true);
    Releases().push_back({Key::None, 0, Time::FrameCount() + 1});
    // The release frame is the tap's too: a button clicks when it sees the pointer go up, and
    // a next tap pressing in that same frame would swallow this one's click.
    return CommandResult::Frames(2);
  });
  add("load", "SCENE — loads a scene at the end of the frame", [](const std::string& a) {
    // Checked here so that an unknown name fails on its own line, before any load is asked for.
    if (!SceneManager::CanLoad(a)) return CommandResult::Error("no scene '" + a + "'");
    SceneManager::Load(a);
    // The load happens at the end of this frame, so the next line waits one frame to meet the new
    // scene.
    return CommandResult::Frames(1);
  });
  add("expect scene", "NAME — passes when the active scene is NAME", [](const std::string& a) {
    const std::string& now = SceneManager::ActiveSceneName();
    return CommandResult::Expect(now == a, "scene " + a, now);
  });
  add("print input", "— prints the keys, pointer and fingers held now", [](const std::string&) { return CommandResult::Ok(Input::Describe()); });
  add("expect input", "TEXT — passes when print input contains TEXT", [](const std::string& a) {
    std::string now = Input::Describe();
    return CommandResult::Expect(now.find(a) != std::string::npos, "input with '" + a + "'", now);
  });
  add("pref", "KEY VALUE — sets a setting (a whole number as a number, else as a text)", [](const std::string& a) {
    auto [key, value] = Word(a);
    if (key.empty()) return CommandResult::Error("pref takes KEY VALUE");
    int n;
    // "7" is stored as a number; "7.5", and a whole number too large for an int, are stored as
    // text.
    if (ParseInt(value, n))
      Prefs::SetInt(key, n);
    else
      Prefs::SetString(key, value);
    return CommandResult::Ok();
  });
  add("print prefs", "— prints every setting",
                [](const std::string&) { return CommandResult::Ok(Prefs::Describe()); });
  add("print log", "— prints the log, E, W or I before each line", [](const std::string&) {
    std::string out;
    for (auto& l : Log::Lines()) {
      out += l.level == LogLevel::Error ? "E " : l.level == LogLevel::Warning ? "W " : "I ";
      out += l.text + "\n";
    }
    return CommandResult::Ok(out);
  });
  add("expect pref", "KEY VALUE — passes when the setting holds VALUE", [](const std::string& a) {
    auto [key, value] = Word(a);
    std::string found = PrefValue(key);
    // The comparison is between texts: after `pref k 07` the number 7 is stored and reads back as
    // "7", so `expect pref k 07` fails while `expect pref k 7` passes.
    return CommandResult::Expect(found == value, key + " = " + value, found);
  });
  add("expect log", "TEXT — passes when a log line contains TEXT", [](const std::string& a) {
    return CommandResult::Expect(Log::Contains(a), "a log line containing '" + a + "'", "none");
  });
  add("clock", "YYYY-MM-DD HH:MM:SS — holds the local wall clock at that moment",
      [](const std::string& a) {
        LocalDateTime t;
        if (!WallClock::Parse(a, t))
          return CommandResult::Error("clock takes a real date and time: YYYY-MM-DD HH:MM:SS");
        WallClock::Hold(t);
        return CommandResult::Ok();
      });
  add("expect file", "NAME WxH — passes when NAME in the data folder is a picture of that size",
      [](const std::string& a) {
        auto [name, size] = Word(a);
        int w = 0, h = 0;
        // "640x480" splits into 640 and 480; a side left empty, as in "x480", is refused by
        // ParseInt.
        const size_t x = size.find('x');
        if (x == std::string::npos || !ParseInt(size.substr(0, x), w) ||
            !ParseInt(size.substr(x + 1), h))
          return CommandResult::Error("expect file takes NAME WxH");
        // Only a bare name: the check reads inside the data folder and nowhere else.
        if (name.empty() || name == "." || name == ".." ||
            name.find_first_of(std::string("/\\:\0", 4)) != std::string::npos)
          return CommandResult::Error("expect file takes a file name without folders");
        const std::filesystem::path path = Prefs::DataDir() / name;
        std::ifstream in(path, std::ios::binary);
        // From here on the command itself was well formed, so a missing file, one that does not
        // decode and a wrong size all count as failed expectations, not as errors.
        if (!in) return CommandResult::Expect(false, "a picture " + name, "no such file");
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto tex = Texture::FromMemory(bytes.data(), bytes.size(), name);
        if (!tex) return CommandResult::Expect(false, "a picture " + name, "a file that is no picture");
        const std::string found = std::to_string(tex->Width()) + "x" + std::to_string(tex->Height());
        return CommandResult::Expect(tex->Width() == w && tex->Height() == h,
                                     name + " of " + size, found);
      });
  add("quit", "— ends the program", [](const std::string&) {
    if (App* app = App::Current()) app->Quit(0);
    return CommandResult::Ok();
  });
  add("help", "[NAME] — lists the commands, or those whose name starts with NAME",
      [](const std::string& a) {
        std::string list = Driver::Help(a);
        if (list.empty()) return CommandResult::Error("no command starts with '" + a + "'");
        return CommandResult::Ok(list);
      });
}
}  // namespace

void Driver::RegisterCommand(const std::string& name, Command command, std::string usage) {
  RegisterBuiltins();
  // The built-ins are already in the table by now, so this assignment replaces one of the same
  // name, and the last registration of a name stands.
  Commands()[name] = {std::move(command), std::move(usage)};
}

std::string Driver::Help(const std::string& prefix) {
  RegisterBuiltins();
  std::string out;
  for (const auto& [name, entry] : Commands()) {
    // An empty prefix matches every name; "expect" picks out the whole family of two-word `expect`
    // commands.
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    out += "  " + name + (entry.usage.empty() ? "" : " " + entry.usage) + "\n";
  }
  return out;
}

bool Driver::HasCommand(const std::string& name) {
  RegisterBuiltins();
  return Commands().count(name) != 0;
}

Driver::Driver(const std::string& path) {
  RegisterBuiltins();
  // _in stays null here, which is how NextLine knows to read std::cin.
  if (path == "-") {
    _interactive = true;
    return;
  }
  auto f = std::make_unique<std::ifstream>(path);
  if (!*f) {
    std::printf("error: cannot read script %s\n", path.c_str());
    // An unreadable script leaves the driver failed as well as finished, so Step reads nothing and
    // the failure remains on record.
    _failed = true;
    _finished = true;
    return;
  }
  _in = std::move(f);
}

Driver::Driver(std::unique_ptr<std::istream> in, bool interactive)
    : _in(std::move(in)), _interactive(interactive) {
  RegisterBuiltins();
}

bool Driver::NextLine(std::string& line) {
  // Reading std::cin blocks until a line or the end of input arrives, so the caller of Step stands
  // still meanwhile.
  std::istream& in = _in ? *_in : std::cin;
  if (!std::getline(in, line)) return false;
  // Blank lines and comments are counted too, so the numbers in the answers match those of the
  // script.
  ++_lineNo;
  return true;
}

CommandResult Driver::Execute(const std::string& raw) {
  RegisterBuiltins();
  auto [name, rest] = Word(raw);
  auto [second, rest2] = Word(rest);
  auto& c = Commands();
  if (!second.empty()) {
    // Two-word names are tried first: "expect log disk full" runs `expect log` with "disk full".
    // For "tap 10 20" there is no "tap 10", so the lookup below runs `tap` with "10 20".
    if (auto it = c.find(name + " " + second); it != c.end()) return it->second.run(rest2);
  }
  if (auto it = c.find(name); it != c.end()) return it->second.run(rest);
  std::string full = second.empty() ? name : name + " " + second;
  return CommandResult::Error("unknown command '" + full + "' (help lists the commands)");
}

void Driver::Answer(int lineNo, const CommandResult& r) {
  if (!r.output.empty()) {
    std::fputs(r.output.c_str(), stdout);
    if (r.output.back() != '\n') std::fputc('\n', stdout);
  }
  const char* what = r.kind == CommandResult::Kind::ExpectFailed ? "fail" : "error";
  // Success is announced only in a conversation; a file script prints just its commands' output
  // and its failures.
  if (r.kind != CommandResult::Kind::Ok) {
    std::printf("line %d: %s: %s\n", lineNo, what, r.message.c_str());
  } else if (_interactive) {
    std::printf("ok\n");
  }
  // Flushed after each answer, so that a program reading through a pipe gets it at once and not
  // when the buffer fills.
  std::fflush(stdout);
}

void Driver::ReleaseDue() {
  auto& rel = Releases();
  for (size_t i = 0; i < rel.size();) {
    // The small allowance absorbs rounding in summed frame times: sixty steps of 1/60 s may end a
    // hair below 1 and would otherwise cost another frame. Step allows the same amount, so a
    // release and the wait that goes with it agree.
    if (Time::FrameCount() >= rel[i].atFrame && Time::UnscaledTime() + 1e-5 >= rel[i].atTime) {
      if (rel[i].finger >= 0) {
        Touch t;
        t.fingerId = rel[i].finger;
        // The finger is lifted where it is held now, so that ending the touch does not also move
        // it.
        for (const Touch& held : Input::Touches())
          if (held.fingerId == t.fingerId) t.position = held.position;
        t.phase = TouchPhase::Ended;
        Input::AddTouch(t);
      } else if (rel[i].key == Key::None)
        Input::SetMouseButton(0, false);
      else
        Input::SetKey(rel[i].key, false);
      // Erasing moves the next entry into place i, so i advances only when nothing was removed.
      rel.erase(rel.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

// Reports a failure from outside against the line read last, and cancels its wait so that an
// interactive driver can read on at the next Step.
void Driver::FailCurrent(const std::string& message) {
  Answer(_lineNo, {CommandResult::Kind::ExpectFailed, {}, message, 0, 0});
  _resumeFrame = 0;
  _resumeTime = 0;
  MarkFailed();
}

bool Driver::MarkFailed() {
  _failed = true;
  // A file script ends at its first failure; a conversation goes on to the next line.
  if (!_interactive) _finished = true;
  // Answers whether there is more to run, which lets Step leave its loop on the same call.
  return !_finished;
}

bool Driver::Step() {
  // Comes before the finished check, so that input still held when the script ends is let go by a
  // later Step.
  ReleaseDue();
  if (_finished) return false;
  // Frame and time both have to be reached. The one a command did not ask for was set to the
  // moment it ran, so it holds nothing up.
  if (Time::FrameCount() < _resumeFrame || Time::UnscaledTime() + 1e-5 < _resumeTime) return true;
  if (_deferred) {
    // The wait is over, so the answer the command put off is worked out now and printed under that
    // command's own line number.
    CommandResult owed = _deferred();
    _deferred = nullptr;
    Answer(_deferredLine, owed);
    if (owed.kind != CommandResult::Kind::Ok && !MarkFailed()) return false;
  }
  std::string line;
  // Commands that ask for no wait run one after another within a single Step.
  while (NextLine(line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    CommandResult r;
    try {
      r = Execute(t);
    } catch (const std::exception& e) {
      // An exception becomes an ordinary error on its line, so it ends a file script but not a
      // conversation.
      r = CommandResult::Error(e.what());
    }
    // An answer is put off only when the command succeeded and really waits; otherwise the result
    // itself is printed straight away.
    if (r.answerAfterWait && r.kind == CommandResult::Kind::Ok &&
        (r.waitFrames > 0 || r.waitSeconds > 0)) {
      _deferred = std::move(r.answerAfterWait);
      _deferredLine = _lineNo;
    } else {
      Answer(_lineNo, r);
    }
    if (r.kind != CommandResult::Kind::Ok && !MarkFailed()) return false;
    if (r.waitFrames > 0 || r.waitSeconds > 0) {
      // `frames 3` run in frame 100 resumes at frame 103; `wait 0.5` at 10.0 s resumes at 10.5 s.
      _resumeFrame = Time::FrameCount() + r.waitFrames;
      _resumeTime = Time::UnscaledTime() + r.waitSeconds;
      return true;
    }
    // A command may have stopped the program; the lines after it are then left unread.
    if (App* app = App::Current(); app && !app->Running()) return false;
  }
  _finished = true;
  return false;
}

}  // namespace engine
