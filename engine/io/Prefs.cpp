#include "engine/io/Prefs.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
using Value = std::variant<int, std::string>;
struct Store {
  fs::path dir;
  std::map<std::string, Value> values;
  bool dirty = false;
  bool crashBeforeRename = false;
};
Store& S() {
  static Store s;
  return s;
}
constexpr const char* kFileName = "prefs.json";

// Reads the records of a settings file. A value of a kind the store never writes (a fraction,
// true/false, a list, an integer past 32 bits: a hand edit, or damage) is left out and named in
// `skipped`, so one odd value does not cost the player every other record. False when the file
// is not a JSON object at all.
bool ParseInto(const std::string& text, std::map<std::string, Value>& out,
               std::vector<std::string>& skipped) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  for (auto& [k, v] : j.items()) {
    if (v.is_number_integer()) {
      // Unsigned values past the signed range come out of get<long long> wrapped; compare first.
      if (v.is_number_unsigned() && v.get<unsigned long long>() > INT32_MAX) {
        skipped.push_back(k);
        continue;
      }
      long long n = v.get<long long>();
      if (n < INT32_MIN || n > INT32_MAX) {
        skipped.push_back(k);
        continue;
      }
      out[k] = static_cast<int>(n);
    } else if (v.is_string()) {
      out[k] = v.get<std::string>();
    } else {
      skipped.push_back(k);
    }
  }
  return true;
}

// The rename lives in the folder's own records: until they reach the disk, a power cut can bring
// back the old file (or none) although the new one was complete. Filesystems that cannot sync a
// folder refuse with an error that changes nothing, so it is not reported.
void SyncFolder(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The first free "<file><suffix>N" beside `file`.
fs::path AsideName(const fs::path& file, const std::string& suffix) {
  std::error_code ec;
  fs::path target;
  for (int i = 1; i < 1000; ++i) {
    target = file;
    target += suffix + std::to_string(i);
    if (!fs::exists(target, ec)) break;
  }
  return target;
}

void MoveAside(const fs::path& file) {
  std::error_code ec;
  fs::path target = AsideName(file, ".unreadable-");
  fs::rename(file, target, ec);
  if (ec)
    Log::Error("[Engine] Settings file " + file.string() +
               " is unreadable and could not be moved aside: " + ec.message());
  else
    Log::Warning("[Engine] Settings file " + file.string() + " was unreadable; kept as " +
                 target.filename().string() + ", starting with fresh settings");
}

// The next save drops the values that could not be read, so the file as it was is kept first.
void KeepCopy(const fs::path& file, const std::vector<std::string>& skipped) {
  std::error_code ec;
  fs::path target = AsideName(file, ".unreadable-");
  fs::copy_file(file, target, ec);
  std::string keys;
  for (auto& k : skipped) keys += (keys.empty() ? "" : ", ") + k;
  Log::Warning("[Engine] Settings file " + file.string() +
               ": left out values that are neither whole numbers nor texts (" + keys + ")" +
               (ec ? "; the file could not be copied aside: " + ec.message()
                   : "; the file as it was is kept as " + target.filename().string()));
}
}  // namespace

fs::path Prefs::DefaultDataDir(const std::string& organisation, const std::string& folder,
                               const std::string& program) {
  char* p = folder.empty() ? nullptr : SDL_GetPrefPath(organisation.c_str(), folder.c_str());
  if (!p) return fs::current_path() / (program + "-data");
  fs::path out = p;
  SDL_free(p);
  return out;
}

void Prefs::Open(const fs::path& dataDir) {
  auto& s = S();
  s.dir = dataDir;
  s.values.clear();
  s.dirty = false;
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  fs::path file = FilePath();
  if (!fs::exists(file, ec)) return;  // a first run, or only an interrupted save's temp file
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::map<std::string, Value> loaded;
  std::vector<std::string> skipped;
  if (!in.bad() && ParseInto(ss.str(), loaded, skipped)) {
    s.values = std::move(loaded);
    if (!skipped.empty()) KeepCopy(file, skipped);
    return;
  }
  in.close();
  MoveAside(file);
}

const fs::path& Prefs::DataDir() {
  return S().dir;
}
fs::path Prefs::FilePath() {
  return S().dir / kFileName;
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  auto& v = S().values;
  auto it = v.find(key);
  if (it == v.end()) return defaultValue;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
  auto& s = S();
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == Value(value)) return;
  s.values[key] = value;
  s.dirty = true;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  auto& v = S().values;
  auto it = v.find(key);
  if (it == v.end()) return defaultValue;
  if (auto* t = std::get_if<std::string>(&it->second)) return *t;
  return defaultValue;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  auto& s = S();
  auto it = s.values.find(key);
  if (it != s.values.end() && it->second == Value(value)) return;
  s.values[key] = value;
  s.dirty = true;
}

bool Prefs::HasKey(const std::string& key) {
  return S().values.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
  if (S().values.erase(key)) S().dirty = true;
}

void Prefs::DeleteAll() {
  if (!S().values.empty()) S().dirty = true;
  S().values.clear();
}

bool Prefs::Dirty() {
  return S().dirty;
}

bool Prefs::Save() {
  auto& s = S();
  if (s.dir.empty()) return false;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : s.values) {
    if (auto* i = std::get_if<int>(&v))
      j[k] = *i;
    else
      j[k] = std::get<std::string>(v);
  }
  // A text with broken UTF-8 (a name typed on an odd keyboard, a damaged record) is saved with
  // replacement characters rather than making every later save fail.
  std::string text = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::error_code ec;
  fs::create_directories(s.dir, ec);
  fs::path file = FilePath();
  fs::path tmp = file;
  tmp += ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    Log::Error("[Engine] Could not write settings to " + tmp.string());
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    Log::Error("[Engine] Could not write settings to " + tmp.string());
    fs::remove(tmp, ec);
    return false;
  }
  if (s.crashBeforeRename) {
    s.crashBeforeRename = false;
    return false;
  }
  fs::rename(tmp, file, ec);
  if (ec) {
    Log::Error("[Engine] Could not replace " + file.string() + ": " + ec.message());
    return false;
  }
  SyncFolder(s.dir);
  s.dirty = false;
#ifdef __EMSCRIPTEN__
  // In the browser this folder is a copy in memory: the page carries it to IndexedDB, where a
  // reload finds it.
  emscripten_run_script("Module.kadiroPersist && Module.kadiroPersist()");
#endif
  return true;
}

std::string Prefs::Describe() {
  std::string out;
  for (auto& [k, v] : S().values) {
    out += k;
    out += " = ";
    if (auto* i = std::get_if<int>(&v))
      out += std::to_string(*i);
    else
      out += std::get<std::string>(v);
    out += "\n";
  }
  return out;
}

void Prefs::SimulateCrashBeforeRenameOnce() {
  S().crashBeforeRename = true;
}

}  // namespace engine
