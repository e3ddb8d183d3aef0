// Writing frames to PNG files. The file appears whole or not at all: it is written beside its
// final name and renamed over it.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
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
  // Staying in the target's folder keeps the rename within one directory; "shot.png" is first
  // written as "shot.png.part".
  fs::path temp = target;
  temp += ".part";
  if (!stbi_write_png(temp.string().c_str(), width, height, 4, rgba, width * 4)) {
    Log::Error("[Render] Cannot write the picture '" + path + "'");
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    // The message is read before the clean-up, because remove() overwrites ec with its own
    // outcome.
    Log::Error("[Render] Cannot write the picture '" + path + "': " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

void Renderer::EnlargeTo(std::vector<std::uint8_t>& rgba, int& width, int& height, int minWidth,
                         int minHeight) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return;
  // The larger ratio wins so both sides reach their minimum with one factor: 800x600 with minimums
  // 1600x900 gives max(2, 1.5) = 2, so 1600x1200. A factor of 1 or less leaves the picture
  // untouched.
  const double k = std::max(static_cast<double>(minWidth) / width,
                            static_cast<double>(minHeight) / height);
  if (!(k > 1)) return;
  const int nw = std::max(minWidth, static_cast<int>(std::ceil(width * k)));
  const int nh = std::max(minHeight, static_cast<int>(std::ceil(height * k)));
  std::vector<std::uint8_t> out(static_cast<size_t>(nw) * nh * 4);
  // Neighbours beyond the edge repeat the edge pixel. It reads width and height by reference, so
  // both must keep the source size until the loops end.
  auto at = [&](int x, int y, int ch) {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return static_cast<double>(rgba[(static_cast<size_t>(y) * width + x) * 4 + ch]);
  };
  for (int y = 0; y < nh; ++y) {
    // Maps pixel centres, not corners, so the picture does not shift. When doubling, y = 0 gives
    // 0.25 - 0.5 = -0.25; floor makes y0 = -1 and fy = 0.75, where a plain cast would give 0 and a
    // negative weight.
    const double sy = (y + 0.5) * height / nh - 0.5;
    const int y0 = static_cast<int>(std::floor(sy));
    const double fy = sy - y0;
    for (int x = 0; x < nw; ++x) {
      const double sx = (x + 0.5) * width / nw - 0.5;
      const int x0 = static_cast<int>(std::floor(sx));
      const double fx = sx - x0;
      for (int ch = 0; ch < 4; ++ch) {
        const double top = at(x0, y0, ch) * (1 - fx) + at(x0 + 1, y0, ch) * fx;
        const double bottom = at(x0, y0 + 1, ch) * (1 - fx) + at(x0 + 1, y0 + 1, ch) * fx;
        const double v = top * (1 - fy) + bottom * fy;
        out[(static_cast<size_t>(y) * nw + x) * 4 + ch] =
            static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      }
    }
  }
  rgba.swap(out);
  width = nw;
  height = nh;
}

}  // namespace engine
