// Writing frames to PNG files. The file appears whole or not at all: it is written beside its
// final name and renamed over it.
#include <stb/stb_image_write.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

bool Renderer::WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height) {
  namespace fs = std::filesystem;
  if (path.empty() || !rgba || width <= 0 || height <= 0) {
    Log::Error("[Render] Cannot write the picture '" + path + "'");
    return false;
  }
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  fs::path temp = target;
  temp += ".part";
  if (!stbi_write_png(temp.string().c_str(), width, height, 4, rgba, width * 4)) {
    Log::Error("[Render] Cannot write the picture '" + path + "'");
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    Log::Error("[Render] Cannot write the picture '" + path + "': " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
