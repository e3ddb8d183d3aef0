#pragma once
// Assets packed with the game, addressed by path without extension ("Content/ui_ar",
// "Music/MUS_Station_biskra"). Loaded once and cached; a missing asset is a null result.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class Resources {
 public:
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  // Whether a path is one we may open: relative, no "..", no drive or root, no backslashes.
  static bool IsSafePath(std::string_view path);
  // The file behind an asset path, trying each extension in turn ("" means exactly as given).
  static std::optional<std::filesystem::path> Find(std::string_view path,
                                                   std::initializer_list<const char*> extensions);
  // A text asset (".json", then ".txt", then the path as given). Null when missing.
  static std::shared_ptr<const std::string> LoadText(std::string_view path);
  // Raw bytes of a file found with Find.
  static std::shared_ptr<const std::string> LoadBytes(std::string_view path,
                                                      std::initializer_list<const char*> extensions);

  // A cached asset of any kind: `load` turns the found file into the asset (null on failure).
  // The cache remembers misses too, so a missing file is looked for once.
  template <class T>
  static std::shared_ptr<T> LoadCached(std::string_view path,
                                       std::initializer_list<const char*> extensions,
                                       const std::function<std::shared_ptr<T>(const std::filesystem::path&)>& load) {
    std::string key = std::string(typeid(T).name()) + ":" + std::string(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end())
      return std::const_pointer_cast<T>(std::static_pointer_cast<const T>(it->second));
    std::shared_ptr<T> asset;
    if (auto file = Find(path, extensions)) asset = load(*file);
    cache[key] = asset;
    return asset;
  }

  // Whether LoadCached<T> already holds an answer (an asset or a remembered miss) for `path`.
  template <class T>
  static bool IsCached(std::string_view path) {
    return Cache().count(std::string(typeid(T).name()) + ":" + std::string(path)) != 0;
  }

  static void ClearCache();
  // Drops what the cache holds for one asset path (of any kind), so the next load reads its file
  // again: a file rewritten while the program runs, without reloading everything else.
  static void Forget(std::string_view path);
  // Lets go of every cached asset nothing else holds (the scenes' pictures, sounds and fonts
  // once no scene uses them), so a long journey does not keep every station it passed through.
  // Answers how many went.
  static size_t ReleaseUnused();

 private:
  static std::map<std::string, std::shared_ptr<const void>>& Cache();
};

}  // namespace engine
