// The settings store on any file left in the data folder (a hand edit, a damaged disk, another
// version's records). Opening never fails: a file that is no settings object is moved aside as
// it was and the store starts empty; one with odd values keeps the rest and a copy of the file.
// Whatever was read survives a save and a reopen unchanged, and so do the records the game then
// writes, texts with broken UTF-8 included (they come back as text, never as a lost store).
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzFolder.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/text/Utf8.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "fuzz_settings: %s\n", what.c_str());
  std::abort();
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t len = engine::utf8::SequenceLength(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

const fs::path& Folder() {
  static const fs::path dir = kadiro::fuzz::OwnFolder("settings");
  return dir;
}

void Reopen() {
  engine::Log::Clear();
  Prefs::Open(Folder());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  fs::create_directories(Folder());
  const fs::path file = Folder() / "prefs.json";
  const fs::path aside = Folder() / "prefs.json.unreadable-1";
  std::ofstream(file, std::ios::binary) << input;

  Reopen();
  const std::string loaded = Prefs::Describe();
  const nlohmann::json doc = nlohmann::json::parse(input, nullptr, false);
  const bool object = !doc.is_discarded() && doc.is_object();
  if (fs::exists(aside) && ReadFile(aside) != input) Finding("the file kept aside is not the file");
  if (!object && (fs::exists(file) || !fs::exists(aside) || !loaded.empty()))
    Finding("an unreadable file was not moved aside for a fresh start");
  if (object) {
    if (!fs::exists(file)) Finding("a readable file was moved away");
    for (const auto& [key, value] : doc.items()) {
      const bool number = value.is_number_integer() && value >= INT_MIN && value <= INT_MAX;
      if (number && Prefs::GetInt(key, 1) != value.get<int>() &&
          Prefs::GetInt(key, 2) != value.get<int>())
        Finding("the whole number under " + key + " was not read");
      if (value.is_string() && Prefs::GetString(key) != value.get<std::string>())
        Finding("the text under " + key + " was not read");
      if (!number && !value.is_string() && !fs::exists(aside))
        Finding("a file with a value left out was not copied aside");
    }
  }

  // What was read survives a save and the next start.
  if (!Prefs::Save()) Finding("a save failed");
  Reopen();
  if (Prefs::Describe() != loaded)
    Finding("a save and reopen changed the records:\n" + loaded + "---\n" + Prefs::Describe());
  if (fs::exists(Folder() / "prefs.json.unreadable-2")) Finding("a saved file was unreadable");

  // And so does what the game writes on top, the whole input as a text among it.
  Prefs::SetInt("fz_size", static_cast<int>(size));
  Prefs::SetInt("fz_least", INT_MIN);
  Prefs::SetString("fz_raw", input);
  if (!Prefs::Save()) Finding("a save failed");
  Reopen();
  if (Prefs::GetInt("fz_size", -1) != static_cast<int>(size) ||
      Prefs::GetInt("fz_least") != INT_MIN)
    Finding("a saved number came back changed");
  // Kept, and as a text (a text asked for as a number answers the default, whichever it is).
  if (!Prefs::HasKey("fz_raw") || Prefs::GetInt("fz_raw", 1) != 1 ||
      Prefs::GetInt("fz_raw", 2) != 2)
    Finding("a saved text was lost");
  if (ValidUtf8(input) && Prefs::GetString("fz_raw") != input)
    Finding("a saved text came back changed");
  return 0;
}
