/*
 * Maps asset paths to files under one root folder and keeps loaded assets in a program-wide cache.
 * LoadCached, the header's template, answers from the cache and calls Find only for a key it does
 * not hold yet; Find vets the path before touching the disk. Root and cache are function-local
 * statics, so they exist at first use, even during static initialisation.
 */
#include "engine/io/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path& RootPath() {
  static fs::path root = "assets";
  return root;
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
  RootPath() = root;
  // Cache keys don't include the root, so old entries would otherwise keep answering for the new
  // folder.
  ClearCache();
}

const fs::path& Resources::Root() { return RootPath(); }

std::map<std::string, std::shared_ptr<const void>>& Resources::Cache() {
  static std::map<std::string, std::shared_ptr<const void>> cache;
  return cache;
}

void Resources::ClearCache() { Cache().clear(); }

void Resources::Forget(std::string_view path) {
  // Keys are "TYPE:PATH"; a type's name holds no colon.
  std::erase_if(Cache(), [path](const auto& entry) {
    const std::string& key = entry.first;
    const size_t colon = key.find(':');
    return colon != std::string::npos && std::string_view(key).substr(colon + 1) == path;
  });
}

// A count of 1 means the cache is the sole owner; a remembered miss is a null pointer.
size_t Resources::ReleaseUnused() {
  // Remembered misses stay: they cost a key, and looking again would cost a file system walk.
  return std::erase_if(
      Cache(), [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
}

bool Resources::IsSafePath(std::string_view path) {
  // A leading slash must go: joining an absolute path onto the root would discard the root.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // Whole segments are compared, so "a/../b" is refused but "a..b" passes. With "a/", start
  // reaches size() and the last segment is empty, which is accepted.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string_view seg = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
    if (seg == ".." || seg == ".") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::optional<fs::path> Resources::Find(std::string_view path,
                                        std::initializer_list<const char*> extensions) {
  if (!IsSafePath(path)) {
    Log::Error("[Engine] Refused asset path outside the assets folder: " + std::string(path));
    return std::nullopt;
  }
  for (const char* ext : extensions) {
    // The extension is appended, not replaced: "a.b" with ".json" gives "a.b.json".
    fs::path p = RootPath() / (std::string(path) + ext);
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

static std::shared_ptr<const std::string> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::make_shared<const std::string>(ss.str());
}

std::shared_ptr<const std::string> Resources::LoadText(std::string_view path) {
  return LoadCached<const std::string>(path, {".json", ".txt", ""}, ReadFile);
}

// Bypasses the cache, so each call reads the file again and returns its own copy.
std::shared_ptr<const std::string> Resources::LoadBytes(std::string_view path,
                                                        std::initializer_list<const char*> extensions) {
  if (auto f = Find(path, extensions)) return ReadFile(*f);
  return nullptr;
}

}  // namespace engine
