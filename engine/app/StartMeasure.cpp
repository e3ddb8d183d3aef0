/*
 * Measures what a program's start and its scenes cost, by launching the program repeatedly and
 * letting it report on itself. Run starts each program through RunOnce, which hands the child a
 * pipe and a few environment variables; in the child StartMeasureModule finds them and writes a
 * line of text as its frames reach each phase. ParseReport turns the collected text into a
 * RunReport, and StartSlices and Median reduce the reports to the printed table. The line format
 * binds both halves, so the module's Write calls and ParseReport must change together, and a
 * program given with --against has to speak it too.
 */
#include "engine/app/StartMeasure.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/App.h"
#include "engine/app/Module.h"
#include "engine/core/Scene.h"
#include "engine/core/StartClock.h"

// POSIX leaves this declaration to the program; RunOnce filters the list into the child's
// environment.
extern char** environ;

namespace engine::start_measure {
namespace fs = std::filesystem;

namespace {

// Reads to the end instead of asking for a size first, because files under /proc report a size of
// zero. A file that cannot be opened gives an empty string, from which the parsers get zeros.
std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Matches anywhere in the path, so version suffixes and install folders do not matter. "libGL.so"
// is spelled with its ending so that a name such as libGLEW.so is not caught.
bool IsDriverFile(const std::string& path) {
  static const char* kParts[] = {"/dri/",     "libgallium",    "libLLVM",  "libGLX",
                                 "libGL.so",  "libEGL",        "libglapi", "libdrm",
                                 "libOpenGL", "libGLdispatch", "swrast"};
  for (const char* p : kParts)
    if (path.find(p) != std::string::npos) return true;
  return false;
}

// Empty pieces are dropped: "A,,B," gives A and B, and an empty string gives no stations at all.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// User and system time summed over all threads of the process, so two threads busy for one second
// add two seconds.
double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// VmHWM is the kernel's high-water mark of resident memory, given in kB, hence the 1024. The 6
// skips "VmHWM:", and atoll passes over the blanks after it. Without that line the answer is 0.
std::int64_t PeakBytes() {
  std::istringstream in(ReadFile("/proc/self/status"));
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
  return 0;
}

// The measured side: a module that watches the frames of a program started by the tool.
class StartMeasureModule final : public Module {
 public:
  const char* Name() const override { return "StartMeasure"; }
  int Order() const override { return 1000; }  // after the renderer has presented
  // In an ordinary run the variable is absent, _fd stays -1 and EndFrame returns at once. That is
  // no failure, so the answer is still true.
  bool Init(App&) override {
    const char* fd = std::getenv("KADIRO_MEASURE_FD");
    if (!fd || !*fd) return true;
    _fd = std::atoi(fd);
    if (const char* st = std::getenv("KADIRO_MEASURE_STATIONS")) _stations = Split(st, ',');
    // atof gives 0 for text that is no number, which the floor turns into 0.2. The floor also
    // keeps the span that the idle figure is divided by above zero.
    if (const char* idle = std::getenv("KADIRO_MEASURE_IDLE"))
      _idle = std::max(0.2, std::atof(idle));
    return true;
  }
  // A state machine advanced by at most one phase per frame: FirstFrame, Settle, Idle, then
  // Loading and back to Settle for each station, until Idle finds nothing more to load.
  void EndFrame() override {
    if (_fd < 0) return;
    // Seconds, for timing the phases; the lines written to the pipe carry StartClock's
    // nanoseconds.
    const double now = static_cast<double>(StartClock::Now()) / 1e9;
    switch (_phase) {
      case Phase::FirstFrame:
        // Zero counts as not marked yet, so nothing is written until a frame has been presented.
        if (!StartClock::First(StartClock::kPresentEnd)) return;
        // Moments that were not marked are written too; ParseReport drops values that are not
        // above zero.
        for (int m = 0; m < StartClock::kCount; ++m) {
          auto mo = static_cast<StartClock::Moment>(m);
          Write("mark " + std::string(StartClock::Name(mo)) + " " +
                std::to_string(StartClock::First(mo)));
        }
        _scene = SceneManager::ActiveSceneName();
        WriteScene(StartClock::First);
        Settle(now);
        break;
      case Phase::Settle:
        // CPU time spent in this second after a scene's first frame falls before the first sample,
        // so it stays out of the idle figure.
        if (now - _since < 1.0) return;
        _since = now;
        _cpu = CpuSeconds();
        _phase = Phase::Idle;
        break;
      case Phase::Idle: {
        if (now - _since < _idle) return;
        char idle[64];
        // CPU seconds per real second, in cores: 0.15 s used over 3 s gives 0.0500. Several busy
        // threads can take it above 1.
        std::snprintf(idle, sizeof idle, "%.4f", (CpuSeconds() - _cpu) / (now - _since));
        Write("idle " + _scene + " " + idle);
        // Read after the CPU sample above, so the cost of going through smaps is not counted as
        // idle work.
        MemoryShare m = ParseSmaps(ReadFile("/proc/self/smaps"));
        Write("memory " + _scene + " heap=" + std::to_string(m.heap) +
              " anon=" + std::to_string(m.anonymous) + " driver=" + std::to_string(m.driverFiles) +
              " total=" + std::to_string(m.total) + " peak=" + std::to_string(PeakBytes()));
        // The first station that cannot be loaded ends the whole tour: with "A,X,B" and no X, B is
        // not visited either.
        if (_next >= _stations.size() || !SceneManager::CanLoad(_stations[_next])) {
          // This line is what makes the run count as finished, so it has to go out before the
          // descriptor is closed. The close then gives the reader its end of file.
          Write("end");
          ::close(_fd);
          _fd = -1;
          if (App* app = App::Current()) app->Quit(0);
          return;
        }
        _scene = _stations[_next++];
        // Taken before Load, so that a scene-begin mark at or after it must belong to this load
        // and not to the scene before.
        _requested = StartClock::Now();
        SceneManager::Load(_scene);
        _phase = Phase::Loading;
        break;
      }
      // Both tests are needed. A scene-begin older than the request means the load has not
      // started; a present older than scene-end means the last picture shown still predates the
      // loaded scene.
      case Phase::Loading:
        // The load runs at the end of the frame that asked for it; its first frame follows.
        if (StartClock::Last(StartClock::kSceneBegin) < _requested ||
            StartClock::Last(StartClock::kPresentEnd) < StartClock::Last(StartClock::kSceneEnd))
          return;
        WriteScene(StartClock::Last);
        Settle(now);
        break;
    }
  }

 private:
  // FirstFrame is passed once; the other phases repeat for each station.
  enum class Phase { FirstFrame, Settle, Idle, Loading };
  // The scene's first frame and its load, from its beginning, by the first or the last time
  // each moment was marked (the start page's, or a later station's).
  void WriteScene(std::int64_t (*at)(StartClock::Moment)) {
    const std::int64_t begin = at(StartClock::kSceneBegin);
    // Both spans count from the scene's begin: begin at 2000000, scene-end at 32000000 and
    // present-end at 50000000 give first=48000000 and load=30000000.
    Write("scene " + _scene + " first=" + std::to_string(at(StartClock::kPresentEnd) - begin) +
          " load=" + std::to_string(at(StartClock::kSceneEnd) - begin));
  }

  void Settle(double now) {
    _phase = Phase::Settle;
    _since = now;
  }
  void Write(const std::string& line) {
    // The newline matters: the reader takes the pipe as a stream and splits it by lines.
    std::string l = line + "\n";
    if (::write(_fd, l.data(), l.size()) < 0) {
      // The measuring side went away: nothing left to tell.
      _fd = -1;
    }
  }
  // -1 means nobody is measuring, and EndFrame does nothing.
  int _fd = -1;
  Phase _phase = Phase::FirstFrame;
  std::vector<std::string> _stations;
  // Index of the next station to ask for; the start scene is not in the list.
  size_t _next = 0;
  std::string _scene;
  double _idle = 3.0;
  // When the current Settle or Idle phase began, in seconds; _requested below is in nanoseconds.
  double _since = 0;
  double _cpu = 0;
  std::int64_t _requested = 0;
};

// Registered while static objects are built, so the module can be created in ordinary runs as
// well; Init decides whether it has anything to do.
ENGINE_MODULE(StartMeasureModule);

// ---- the measuring side ----

struct Program {
  std::string path;
  std::string label;
  std::vector<RunReport> reports;
  // Runs parallel to reports: the same index is the same run. Run appends to both even when a run
  // fails, and StartSlices is fed from both.
  std::vector<std::int64_t> execs;
};

// Starts a private X server when there is no display; answers its pid (0 when none was needed
// or none could be started).
pid_t StartXvfb(const std::string& size) {
  int fds[2];
  if (::pipe(fds) != 0) return 0;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // The descriptor's number is passed as text. It stays open across exec because pipe() does not
    // set close-on-exec.
    std::string fd = std::to_string(fds[1]);
    std::string screen = size + "x24";
    int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return 0;
  }
  char buf[32] = {};
  // With -displayfd the server picks a free display and writes its number once it is ready, so
  // this read also waits for the start. The parent's write end is already closed; a server that
  // dies therefore gives 0 here instead of an endless wait.
  ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
  ::close(fds[0]);
  if (n <= 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return 0;
  }
  // atoi stops at the newline, so "99\n" becomes ":99". It is set in this process, and RunOnce
  // copies it to every child with the rest of the environment.
  std::string display = ":" + std::to_string(std::atoi(buf));
  ::setenv("DISPLAY", display.c_str(), 1);
  return pid;
}

// One start of `program` from a fresh folder; the report is empty when it did not finish.
RunReport RunOnce(const std::string& program, const fs::path& fresh, const std::string& size,
                  const std::string& scene, const std::string& stations, double idle,
                  std::int64_t& execNs) {
  // The same folder is emptied and rebuilt for each run, so runs must not overlap; RunOnce keeps
  // to that by reaping its child before it returns.
  std::error_code ec;
  fs::remove_all(fresh, ec);
  for (const char* d : {"home", "data", "cache", "mesa"}) fs::create_directories(fresh / d, ec);
  int fds[2];
  if (::pipe(fds) != 0) return {};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    // Inherited values must go before new ones are added, or the child would hold two entries of
    // one name. These are prefixes: "XDG_" drops the whole family, while "HOME=" leaves a variable
    // such as HOMEPAGE alone.
    static const char* kDrop[] = {"HOME=", "XDG_", "MESA_SHADER_CACHE", "MESA_GLSL_CACHE",
                                  "KADIRO_MEASURE"};
    bool drop = false;
    for (const char* d : kDrop) drop = drop || v.rfind(d, 0) == 0;
    if (!drop) env.push_back(v);
  }
  env.push_back("HOME=" + (fresh / "home").string());
  env.push_back("XDG_CACHE_HOME=" + (fresh / "cache").string());
  env.push_back("XDG_DATA_HOME=" + (fresh / "home").string());
  env.push_back("XDG_CONFIG_HOME=" + (fresh / "home").string());
  // Mesa keeps compiled shaders under the cache home; an empty one per run is a first start.
  env.push_back("MESA_SHADER_CACHE_DIR=" + (fresh / "mesa").string());
  env.push_back("MESA_GLSL_CACHE_DIR=" + (fresh / "mesa").string());
  // Must agree with the descriptor the child sets up after the fork.
  env.push_back("KADIRO_MEASURE_FD=3");
  env.push_back("KADIRO_MEASURE_STATIONS=" + stations);
  env.push_back("KADIRO_MEASURE_IDLE=" + std::to_string(idle));
  std::vector<std::string> args = {
      program, "--size", size, "--data-dir", (fresh / "data").string(), "--scene", scene};
  // These pointers reach into the strings of args and env, so neither may change from here until
  // the exec. execve needs both lists to end in a null pointer.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string log = (fresh / "log.txt").string();

  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // When the pipe already landed on 3, dup2 would change nothing and the close would shut the
    // only write end the program is to use.
    if (fds[1] != 3) {
      ::dup2(fds[1], 3);
      ::close(fds[1]);
    }
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::close(out);
    }
    // Taken as late as possible, so the fork and the redirection are not charged to the program.
    // StartSlices subtracts it from marks made after the exec, which needs a clock that does not
    // restart with the process.
    execNs = StartClock::Now();  // this copy of the variable is the child's; see the pipe below
    std::string t = "exec " + std::to_string(execNs) + "\n";
    if (::write(3, t.data(), t.size()) < 0) ::_exit(126);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return {};
  }
  std::string text;
  char buf[4096];
  // One limit for the whole run, all stations included: an idle time of 3 gives 60 + 24 = 84
  // seconds.
  const std::int64_t deadline =
      StartClock::Now() + static_cast<std::int64_t>((60 + 8 * idle) * 1e9);
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  int status = 0;
  bool reaped = false;
  while (StartClock::Now() < deadline) {
    // The descriptor is non-blocking, so a silent program cannot hold the loop past its deadline.
    // A negative result leads to a 2 ms sleep and another try.
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n > 0) {
      text.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) break;  // every writer has gone
    ::usleep(2000);
  }
  ::close(fds[0]);
  if (::waitpid(pid, &status, WNOHANG) == pid) reaped = true;
  if (!reaped) {
    // A program that said all it had quits by itself; give it a moment, then stop it.
    for (int i = 0; i < 300 && !reaped; ++i) {
      ::usleep(10000);
      // 300 tries of 10 ms make three seconds, also for a program that ran into the deadline.
      reaped = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!reaped) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
  }
  // Parsed even after a kill: the scenes reached so far are kept, and only `ended` stays false.
  RunReport r = ParseReport(text);
  // Stays 0 when the exec line did not arrive, which StartSlices answers with no slices.
  execNs = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("exec ", 0) == 0) execNs = std::atoll(line.c_str() + 5);
  if (!r.ended) {
    std::fprintf(stderr, "measure-start: %s did not finish a run (log: %s)\n", program.c_str(),
                 log.c_str());
  }
  return r;
}

std::string Ms(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.0f", v);
  return b;
}
// 52428800 bytes give "50.0".
std::string MiB(double bytes) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", bytes / (1024.0 * 1024.0));
  return b;
}

// The name is padded to 34 columns and each cell to 12, so the header and the rows line up as long
// as their texts fit.
void PrintRow(const std::string& name, const std::vector<std::string>& cells) {
  std::printf("  %-34s", name.c_str());
  for (auto& c : cells) std::printf(" %12s", c.c_str());
  std::printf("\n");
}

}  // namespace

// Each mapping is a header followed by its fields, so the kind found at a header holds for the Rss
// line after it. The total also takes in mappings of no listed kind, so the parts need not add up
// to it.
MemoryShare ParseSmaps(const std::string& smaps) {
  MemoryShare m;
  std::istringstream in(smaps);
  std::string line, path;
  enum { kOther, kHeap, kAnon, kDriver } kind = kOther;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // A mapping's header starts with its hexadecimal range; field names end in a colon.
    const size_t sp = line.find(' ');
    const std::string first = line.substr(0, sp);
    if (first.find('-') != std::string::npos && first.back() != ':') {
      std::istringstream h(line);
      std::string range, perms, offset, dev, inode;
      h >> range >> perms >> offset >> dev >> inode;
      // getline takes the rest of the line, so a path with blanks stays whole. When only blanks
      // are left the erase empties the path, which marks the mapping as anonymous.
      std::getline(h, path);
      path.erase(0, path.find_first_not_of(' '));
      if (path == "[heap]")
        kind = kHeap;
      else if (path.empty() || path.rfind("[anon", 0) == 0)
        kind = kAnon;
      else if (IsDriverFile(path))
        kind = kDriver;
      else
        kind = kOther;
      continue;
    }
    if (first == "Rss:") {
      // The value is in kB: "Rss: 12 kB" adds 12288 bytes.
      const std::int64_t bytes = std::atoll(line.c_str() + 4) * 1024;
      m.total += bytes;
      if (kind == kHeap)
        m.heap += bytes;
      else if (kind == kAnon)
        m.anonymous += bytes;
      else if (kind == kDriver)
        m.driverFiles += bytes;
    }
  }
  return m;
}

// Lines of an unknown kind are passed over, among them the "exec" line that RunOnce reads for
// itself.
RunReport ParseReport(const std::string& text) {
  RunReport r;
  std::istringstream in(text);
  std::string line;
  auto field = [](const std::string& l, const std::string& key) -> std::int64_t {
    // The blank and the "=" make the key match as a whole word, and the 2 below skips both. In
    // "memory A heap=4096 anon=8192" the key "anon" gives 8192. A missing key gives -1, which
    // stays negative after the division to milliseconds, so Median drops it.
    size_t at = l.find(" " + key + "=");
    if (at == std::string::npos) return -1;
    return std::atoll(l.c_str() + at + key.size() + 2);
  };
  // Finds or adds, keeping scenes in order of first appearance; a scene reported twice overwrites
  // its figures. The reference points into a vector, so it must not be kept across a call that may
  // add a scene.
  auto sceneNamed = [&r](const std::string& name) -> RunReport::Scene& {
    for (auto& s : r.scenes)
      if (s.name == name) return s;
    r.scenes.push_back({});
    r.scenes.back().name = name;
    return r.scenes.back();
  };
  while (std::getline(in, line)) {
    std::istringstream w(line);
    std::string kind, name;
    w >> kind >> name;
    if (kind == "mark") {
      std::int64_t ns = 0;
      w >> ns;
      if (ns > 0) r.marks[name] = ns;
    } else if (kind == "scene" && !name.empty()) {
      auto& s = sceneNamed(name);
      s.firstFrameMs = static_cast<double>(field(line, "first")) / 1e6;
      s.loadMs = static_cast<double>(field(line, "load")) / 1e6;
    } else if (kind == "idle" && !name.empty()) {
      double v = -1;
      w >> v;
      sceneNamed(name).idleCores = v;
    } else if (kind == "memory" && !name.empty()) {
      auto& s = sceneNamed(name);
      s.memory.heap = field(line, "heap");
      s.memory.anonymous = field(line, "anon");
      s.memory.driverFiles = field(line, "driver");
      s.memory.total = field(line, "total");
      s.peak = field(line, "peak");
    } else if (kind == "end") {
      r.ended = true;
    }
  }
  return r;
}

// Each slice runs from the previous mark to its own, so the slices add up to the last row. With
// exec at 1000000, main at 6000000 and video at 20000000 the first two are 5 and 14 ms.
std::vector<std::pair<std::string, double>> StartSlices(std::int64_t execNs, const RunReport& r) {
  static const std::pair<const char*, const char*> kSlices[] = {
      {"exec and linking", "main"},
      {"SDL video", "video"},
      {"window and GL context", "window"},
      {"audio", "audio"},
      {"start hooks", "scene-begin"},
      {"scene load", "scene-end"},
      {"first frame (update, draw)", "present-begin"},
      {"first present", "present-end"},
  };
  std::vector<std::pair<std::string, double>> out;
  if (execNs <= 0) return {};
  std::int64_t prev = execNs;
  for (auto& [name, mark] : kSlices) {
    auto it = r.marks.find(mark);
    // One missing mark discards the whole list, because Run matches slices of different runs by
    // position and a gap would shift the rows.
    if (it == r.marks.end()) return {};
    out.emplace_back(name, static_cast<double>(it->second - prev) / 1e6);
    prev = it->second;
  }
  out.emplace_back("to the first frame on screen", static_cast<double>(prev - execNs) / 1e6);
  return out;
}

// Takes a copy because it filters and sorts. Negative values mean "not measured": {-1, 4, 10, 6}
// gives 6, {4, 6} gives 5, and nothing left gives -1, printed as "-".
double Median(std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return x < 0; }), v.end());
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Answers 2 for bad arguments or a program that cannot be run, 1 when no display could be had or
// some run did not finish, and 0 otherwise.
int Run(const std::vector<std::string>& args, const std::string& defaultStations) {
  int runs = 5;
  double idle = 3.0;
  std::string scene = "MainMenu", stations = defaultStations, size = "1600x900";
  std::vector<Program> programs;
  std::error_code ec;
  programs.push_back({fs::read_symlink("/proc/self/exe", ec).string(), "this", {}, {}});
  for (size_t i = 0; i < args.size(); ++i) {
    // Moves i forward, so the loop does not take the value for an option. At the end of the list
    // it gives an empty string, which --runs turns into 0 and clamps to 1.
    auto value = [&]() -> std::string { return i + 1 < args.size() ? args[++i] : std::string(); };
    const std::string& a = args[i];
    if (a == "--runs")
      runs = std::clamp(std::atoi(value().c_str()), 1, 99);
    else if (a == "--idle")
      idle = std::clamp(std::atof(value().c_str()), 0.2, 60.0);
    else if (a == "--scene")
      scene = value();
    else if (a == "--stations")
      stations = value();
    else if (a == "--against") {
      std::string p = value();
      programs.push_back({fs::absolute(p, ec).string(), "against", {}, {}});
    } else {
      std::fprintf(stderr,
                   "usage: --measure-start [--runs N] [--idle S] [--scene NAME] [--stations A,B] "
                   "[--against PROGRAM]\n");
      return 2;
    }
  }
  for (auto& p : programs) {
    if (::access(p.path.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "measure-start: cannot run %s\n", p.path.c_str());
      return 2;
    }
  }
  // Stays 0 when a display was already there, so only a server started here is stopped at the end.
  pid_t xvfb = 0;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    xvfb = StartXvfb(size);
    if (!xvfb) {
      std::fprintf(stderr, "measure-start: no display, and Xvfb could not be started\n");
      return 1;
    }
  }
  // The process id keeps two measurements running at once out of each other's folders.
  const fs::path root =
      fs::temp_directory_path(ec) / ("kadiro-measure-" + std::to_string(::getpid()));
  // Interleaved: the machine's moods fall on every program alike.
  for (int r = 0; r < runs; ++r) {
    for (auto& p : programs) {
      std::int64_t exec = 0;
      RunReport rep = RunOnce(p.path, root / "run", size, scene, stations, idle, exec);
      p.reports.push_back(std::move(rep));
      p.execs.push_back(exec);
    }
  }
  fs::remove_all(root, ec);
  if (xvfb) {
    ::kill(xvfb, SIGTERM);
    ::waitpid(xvfb, nullptr, 0);
  }

  std::vector<std::string> header;
  for (auto& p : programs) header.push_back(p.label);
  std::printf(
      "Start of %s at %s, fresh home and data folder, empty shader cache; medians of %d runs\n",
      scene.c_str(), size.c_str(), runs);
  std::printf("(against: %s)\n", programs.size() > 1 ? programs[1].path.c_str() : "none");
  PrintRow("time from exec (ms)", header);
  // Row names come from the first run that gave a full set of slices; if none did, this part of
  // the table has no rows.
  std::vector<std::string> names;
  for (auto& p : programs)
    for (size_t i = 0; i < p.reports.size() && names.empty(); ++i)
      for (auto& [n, v] : StartSlices(p.execs[i], p.reports[i])) names.push_back(n);
  for (size_t k = 0; k < names.size(); ++k) {
    std::vector<std::string> cells;
    for (auto& p : programs) {
      std::vector<double> v;
      for (size_t i = 0; i < p.reports.size(); ++i) {
        auto s = StartSlices(p.execs[i], p.reports[i]);
        // A run without slices adds no value, rather than a zero that would pull the median down.
        if (k < s.size()) v.push_back(s[k].second);
      }
      double m = Median(v);
      cells.push_back(m < 0 ? "-" : Ms(m));
    }
    PrintRow(names[k], cells);
  }
  // Every scene the runs saw, the start page first.
  std::vector<std::string> scenes;
  for (auto& p : programs)
    for (auto& rep : p.reports)
      for (auto& s : rep.scenes)
        if (std::find(scenes.begin(), scenes.end(), s.name) == scenes.end())
          scenes.push_back(s.name);
  // Collects one figure per run that saw the scene, so a run that ended early just counts for
  // fewer scenes.
  auto stat = [&](const Program& p, const std::string& name, auto get) {
    std::vector<double> v;
    for (auto& rep : p.reports)
      for (auto& s : rep.scenes)
        if (s.name == name) v.push_back(get(s));
    return Median(v);
  };
  using S = RunReport::Scene;
  enum Unit { kMs, kCores, kMiB };
  struct Row {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    double (*get)(const S&);
    Unit unit;
  };
  static const Row kRows[] = {
      {"first frame from its load (ms)", [](const S& s) { return s.firstFrameMs; }, kMs},
      {"scene load (ms)", [](const S& s) { return s.loadMs; }, kMs},
      {"idle CPU (cores)", [](const S& s) { return s.idleCores; }, kCores},
      {"our share: heap + anonymous (MiB)",
       [](const S& s) { return static_cast<double>(s.memory.Ours()); }, kMiB},
      {"  of which heap (MiB)", [](const S& s) { return static_cast<double>(s.memory.heap); },
       kMiB},
      {"GL driver's libraries (MiB)",
       [](const S& s) { return static_cast<double>(s.memory.driverFiles); }, kMiB},
      {"whole process, resident (MiB)",
       [](const S& s) { return static_cast<double>(s.memory.total); }, kMiB},
      {"whole process, peak (MiB)", [](const S& s) { return static_cast<double>(s.peak); }, kMiB},
  };
  for (auto& name : scenes) {
    std::printf("%s\n", name.c_str());
    for (const Row& row : kRows) {
      std::vector<std::string> cells;
      for (auto& p : programs) {
        double m = stat(p, name, row.get);
        char b[32];
        std::snprintf(b, sizeof b, "%.3f", m);
        // Negative means no run had the figure. Zero is a real result, so an idle scene can show
        // 0.000.
        if (m < 0)
          cells.push_back("-");
        else if (row.unit == kMiB)
          cells.push_back(MiB(m));
        else if (row.unit == kCores)
          cells.push_back(b);
        else
          cells.push_back(Ms(m));
      }
      PrintRow(row.name, cells);
    }
  }
  bool all = true;
  for (auto& p : programs)
    for (auto& rep : p.reports) all = all && rep.ended;
  // The table is printed from whatever arrived, so the exit code is how a script learns that a run
  // was cut short.
  return all ? 0 : 1;
}

}  // namespace engine::start_measure
