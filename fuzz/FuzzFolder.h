#pragma once
// Scratch folders of the fuzz targets.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kadiro::fuzz {

namespace fs = std::filesystem;

// A folder of this process's own, in memory where there is one (the store syncs every save),
// removed when the process ends. A forked run starts a process per job and a finding ends one
// abruptly, so the folders of processes that are gone are swept away first.
inline fs::path OwnFolder(std::string_view purpose) {
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const std::string prefix = "kadiro-fuzz-" + std::string(purpose) + "-";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(base, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      fs::remove_all(e.path(), ec);
  }
  static std::vector<fs::path> owned;
  if (owned.empty())
    std::atexit([] {
      std::error_code ignored;
      for (const auto& p : owned) fs::remove_all(p, ignored);
    });
  owned.push_back(base / (prefix + std::to_string(::getpid())));
  return owned.back();
}

}  // namespace kadiro::fuzz
