#pragma once
// The settings store: integers and texts by key, kept in "prefs.json" in the player's data
// folder. Save() writes a temporary file beside it ("prefs.json.tmp"), flushes it to the disk,
// renames it over the old one and syncs the folder, so a crash or a power cut leaves either the
// old records or the new ones, never half of each; a temporary file left behind is never read.
#include <filesystem>
#include <string>

namespace engine {

class Prefs {
 public:
  // Opens the store in `dataDir` (created if needed) and reads what is there. A file that cannot
  // be read as settings is moved aside (kept for a human to look at) and the store starts empty.
  static void Open(const std::filesystem::path& dataDir);
  static const std::filesystem::path& DataDir();
  static std::filesystem::path FilePath();
  // The platform's folder for the program's data (used when no --data-dir is given), found by
  // organisation and folder name; PROGRAM-data in the working folder when there is none.
  static std::filesystem::path DefaultDataDir(const std::string& organisation,
                                              const std::string& folder,
                                              const std::string& program);

  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the store to disk now. False (and a log line) when it could not be written; the old
  // file is then untouched.
  static bool Save();
  // Whether something changed since the last save.
  static bool Dirty();

  // Every key with its value as text, sorted by key (for the automation driver).
  static std::string Describe();

  // For tests: make the next Save stop after writing the temporary file, as a crash would.
  static void SimulateCrashBeforeRenameOnce();
};

}  // namespace engine
