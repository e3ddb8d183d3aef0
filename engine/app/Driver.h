#pragma once
// The automation driver: plays a script of commands against the running game, one a line,
// "#" starts a comment. Waiting commands span frames; everything else runs at the start of a
// frame, after input and before any moment, exactly where a real key press would arrive.
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct CommandResult {
  enum class Kind { Ok, Error, ExpectFailed };
  Kind kind = Kind::Ok;
  std::string output;    // printed as it is (a trailing newline is added when missing)
  std::string message;   // for Error / ExpectFailed: what went wrong, or "expected X, found Y"
  float waitSeconds = 0;  // real (unscaled) seconds to let pass before the next command
  int waitFrames = 0;     // frames to let pass before the next command
  // For a command whose work ends after the wait (a screenshot is written at the end of its
  // frame): the answer is what this gives once the wait is over, not an "ok" given before.
  std::function<CommandResult()> answerAfterWait;

  static CommandResult Ok(std::string output = {}) { return {Kind::Ok, std::move(output), {}, 0, 0}; }
  static CommandResult Error(std::string message) { return {Kind::Error, {}, std::move(message), 0, 0}; }
  static CommandResult Expect(bool held, const std::string& expected, const std::string& found) {
    if (held) return Ok();
    return {Kind::ExpectFailed, {}, "expected " + expected + ", found " + found, 0, 0};
  }
  static CommandResult Frames(int n) { return {Kind::Ok, {}, {}, 0, n}; }
  static CommandResult Wait(float s) { return {Kind::Ok, {}, {}, s, 0}; }
};

class Driver {
 public:
  // `args` is the rest of the line after the command's name.
  using Command = std::function<CommandResult(const std::string& args)>;
  // Registers a command by its name; two-word names ("print tree", "expect node") take the
  // second word too. A later registration replaces an earlier one. `usage` is what follows the
  // name in the command list: its arguments and what it does ("X Y — taps the pixel X Y").
  static void RegisterCommand(const std::string& name, Command command, std::string usage = "");
  static bool HasCommand(const std::string& name);
  // Every registered command with its usage, one a line in name order; with a prefix, only
  // the commands whose name starts with it ("" when none does).
  static std::string Help(const std::string& prefix = "");

  // A script from a file, or with path "-" from standard input (interactive: every command
  // is answered, ending in "ok", "error: ..." or "fail: ...", and flushed before the next
  // line is read).
  explicit Driver(const std::string& path);
  Driver(std::unique_ptr<std::istream> in, bool interactive);

  // Runs due commands; false once the script has ended (see Failed()).
  bool Step();
  bool Finished() const { return _finished; }
  bool Failed() const { return _failed; }
  int ExitCode() const { return _failed ? 1 : 0; }

  // Fails the line whose command is still under way (one that spans frames and finds a fault
  // there, such as the monkey): answered as a failed expectation of that line, and the script
  // ends as it would after one.
  void FailCurrent(const std::string& message);

  // Runs one command line at once (waits are reported, not waited); for tests and tools.
  static CommandResult Execute(const std::string& line);

 private:
  bool NextLine(std::string& line);
  void Answer(int lineNo, const CommandResult& r);
  // Notes a failure; false when it ends the script.
  bool MarkFailed();
  void ReleaseDue();

  std::unique_ptr<std::istream> _in;
  bool _interactive = false;
  bool _finished = false;
  bool _failed = false;
  int _lineNo = 0;
  std::function<CommandResult()> _deferred;  // the answer still owed, with its line
  int _deferredLine = 0;
  long _resumeFrame = 0;
  double _resumeTime = 0;
};

}  // namespace engine
