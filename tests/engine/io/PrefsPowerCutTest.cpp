// Power cuts: a child process saves the settings store in a loop, the way the game does (set the
// records, Save()), and tells the parent on a pipe each save that came back; the parent kills it
// with SIGKILL at a random (seeded) moment, a few hundred times, and after every kill opens the
// store as the next start would. It must load, hold at least the last save the child confirmed,
// and hold one save whole: every record of the same generation, none from the save before.
//
// The child is a fork of this test process, not a new program: it runs exactly the store code
// under test with nothing to find on disk, and it only saves, writes to the pipe and dies (it
// never returns into the test framework). CTest runs each case in its own process, so nothing
// else runs in the process when it forks.
//
// A SIGKILL stops the process, not the machine: what the kernel already holds reaches the disk
// anyway, so this checks the order of the writes (temporary file, rename), not the fsyncs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "support/Fixtures.h"

namespace {
namespace fs = std::filesystem;
using engine::Prefs;

using Value = std::variant<int, std::string>;
using Records = std::map<std::string, Value>;

// Every record of save number `gen`: each value tells its generation, so records of two saves
// mixed in one file show. The long text changes length from save to save (a team roster
// growing and shrinking), so a shorter save written over a longer one would leave a tail.
Records RecordsOf(int gen) {
  Records r;
  r["gen"] = gen;
  r["zt_coins"] = gen * 5;
  for (int k = 0; k < 24; ++k) {
    char key[32];
    std::snprintf(key, sizeof key, "zt_stars_%02d", k);
    r[key] = gen * 100 + k;
  }
  r["zt_name"] = "ليلى " + std::to_string(gen);
  std::string roster = "gen=" + std::to_string(gen) + ";";
  const size_t length = (static_cast<unsigned>(gen) * 2654435761u) % 9000u;
  while (roster.size() < length) roster += "صحراء ";
  r["zt_team"] = roster;
  return r;
}

enum class Writer {
  Store,    // engine::Prefs, as the game saves
  InPlace,  // the file truncated and written over where it lies: what the store must not do
};

// A store that writes its file in place, for the self-check: the same records, the same file.
bool SaveInPlace(const fs::path& dir, const Records& records) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : records) {
    if (auto* i = std::get_if<int>(&v))
      j[k] = *i;
    else
      j[k] = std::get<std::string>(v);
  }
  const std::string text = j.dump(1);
  FILE* f = std::fopen((dir / "prefs.json").c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// One save of `records` with that writer, as the game saves: the records set, then Save().
bool SaveWith(Writer writer, const fs::path& dir, const Records& records) {
  if (writer == Writer::InPlace) return SaveInPlace(dir, records);
  for (auto& [k, v] : records) {
    if (auto* i = std::get_if<int>(&v))
      Prefs::SetInt(k, *i);
    else
      Prefs::SetString(k, std::get<std::string>(v));
  }
  return Prefs::Save();
}

// The child: from the generation the store holds, save the next one for ever, confirming each.
// It first says it is ready (-1), so the kill's moment is counted from its first save, not
// from a fork that can take longer than many saves.
[[noreturn]] void SaveForEver(const fs::path& dir, Writer writer, int confirmFd) {
  Prefs::Open(dir);
  const int ready = -1;
  if (::write(confirmFd, &ready, sizeof ready) != static_cast<ssize_t>(sizeof ready)) ::_exit(4);
  for (int gen = Prefs::GetInt("gen", -1) + 1;; ++gen) {
    if (!SaveWith(writer, dir, RecordsOf(gen))) ::_exit(3);
    if (::write(confirmFd, &gen, sizeof gen) != static_cast<ssize_t>(sizeof gen)) ::_exit(4);
  }
}

struct Outcome {
  int kills = 0;
  long recordsChecked = 0;
  long savesConfirmed = 0;
  int killedMidSave = 0;     // a temporary file was left: the kill came inside a save
  int unconfirmedSaved = 0;  // the store held one save more than the child had confirmed
  std::string firstFault;    // empty while every kill left a sound store
};

// What the store holds after a kill, against what was confirmed: "" when sound.
std::string Judge(const fs::path& dir, int floor, int confirmed, long& checked) {
  engine::Log::Clear();
  Prefs::Open(dir);
  for (const auto& line : engine::Log::Lines())
    if (line.level != engine::LogLevel::Info) return "the store did not load cleanly: " + line.text;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name != "prefs.json" && name != "prefs.json.tmp") return "a stray file " + name;
  }
  const int known = std::max(floor, confirmed);
  if (!Prefs::HasKey("gen"))
    return known < 0 ? "" : "save " + std::to_string(known) + " was confirmed, the store is empty";
  const int gen = Prefs::GetInt("gen", -1);
  if (gen < known)
    return "save " + std::to_string(known) + " was confirmed, the store holds " +
           std::to_string(gen);
  if (gen > known + 1) return "the store holds save " + std::to_string(gen) + " never made";
  const Records want = RecordsOf(gen);
  for (auto& [k, v] : want) {
    ++checked;
    const bool same = std::holds_alternative<int>(v)
                          ? Prefs::GetInt(k, -1) == std::get<int>(v)
                          : Prefs::GetString(k, "\x01") == std::get<std::string>(v);
    if (!same) return "save " + std::to_string(gen) + " holds " + k + " of another save";
  }
  // Nothing more than one save's records either.
  size_t lines = 0;
  for (char c : Prefs::Describe()) lines += c == '\n';
  if (lines != want.size()) return "the store holds records of no save";
  return "";
}

// How long one save of this writer takes here: the median of five, in a folder of its own.
long SaveMicroseconds(Writer writer) {
  kadiro::test::TempDir scratch;
  Prefs::Open(scratch.path());
  std::vector<long> took;
  for (int gen = 0; gen < 5; ++gen) {
    const auto start = std::chrono::steady_clock::now();
    SaveWith(writer, scratch.path(), RecordsOf(gen));
    took.push_back(static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                         std::chrono::steady_clock::now() - start)
                                         .count()));
  }
  std::sort(took.begin(), took.end());
  return took[2];
}

// Kills a saving child `kills` times (or until the first fault when `stopAtFault`).
Outcome CutPower(const fs::path& dir, Writer writer, unsigned seed, int kills, bool stopAtFault) {
  std::mt19937 rng(seed);
  // A save takes from tens of microseconds (a page cache) to tens of milliseconds (a busy
  // disk's fsyncs): the kills are spread over about three saves of this writer on this disk,
  // from the moment the child is ready to save.
  std::uniform_int_distribution<long> delayUs(0, 3 * SaveMicroseconds(writer) + 200);
  Outcome out;
  int floor = -1;  // the generation the last sound check found
  for (int round = 0; round < kills; ++round) {
    int fds[2];
    if (::pipe(fds) != 0) {
      out.firstFault = "no pipe";
      return out;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      ::close(fds[0]);
      ::close(fds[1]);
      out.firstFault = "no child process";
      return out;
    }
    if (pid == 0) {
      ::close(fds[0]);
      SaveForEver(dir, writer, fds[1]);
    }
    ::close(fds[1]);
    int gen = 0;
    const bool ready = ::read(fds[0], &gen, sizeof gen) == static_cast<ssize_t>(sizeof gen);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ++out.kills;
    int confirmed = -1;
    while (::read(fds[0], &gen, sizeof gen) == static_cast<ssize_t>(sizeof gen)) {
      confirmed = gen;
      ++out.savesConfirmed;
    }
    ::close(fds[0]);
    if (!ready || !WIFSIGNALED(status)) {
      out.firstFault = "the child stopped by itself (" + std::to_string(WEXITSTATUS(status)) +
                       "): a save failed";
      return out;
    }
    if (fs::exists(dir / "prefs.json.tmp")) ++out.killedMidSave;
    const std::string fault = Judge(dir, floor, confirmed, out.recordsChecked);
    if (!fault.empty()) {
      if (out.firstFault.empty())
        out.firstFault = "kill " + std::to_string(round + 1) + ": " + fault;
      if (stopAtFault) return out;
      // Start the next round from what is there, as the game would.
      for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
      floor = -1;
      continue;
    }
    const int held = Prefs::GetInt("gen", -1);
    if (held > std::max(floor, confirmed)) ++out.unconfirmedSaved;
    floor = held;
  }
  return out;
}

class PrefsPowerCutTest : public kadiro::test::EngineTest {};

TEST_F(PrefsPowerCutTest, EveryKillLeavesTheLastConfirmedSaveWhole) {
  const Outcome o = CutPower(data.path(), Writer::Store, 17, 300, false);
  std::printf(
      "power cuts: %d kills, %ld saves confirmed, %ld records checked, %d kills inside a "
      "save, %d saves kept that were not yet confirmed\n",
      o.kills, o.savesConfirmed, o.recordsChecked, o.killedMidSave, o.unconfirmedSaved);
  EXPECT_EQ(o.firstFault, "");
  EXPECT_EQ(o.kills, 300);
  // The harness is only worth something if the child got to save and some kills landed inside
  // a save (the kills are spread over about three saves: about one confirmed save a kill).
  EXPECT_GT(o.savesConfirmed, o.kills / 4);
  EXPECT_GT(o.killedMidSave, 0);
}

TEST_F(PrefsPowerCutTest, TheSameCutsCatchAStoreWrittenInPlace) {
  const Outcome o = CutPower(data.path(), Writer::InPlace, 17, 300, true);
  std::printf("in place: fault after %d kills: %s\n", o.kills, o.firstFault.c_str());
  EXPECT_NE(o.firstFault, "");
}

}  // namespace
