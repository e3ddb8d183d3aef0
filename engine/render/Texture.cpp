/*
 * Keeps RGBA pictures in memory and mirrors them into SDL textures on demand. Writers widen one
 * span of dirty rows and clear the applied flag; Apply sets that flag, and Handle uploads the
 * span, or the whole picture when the GPU copy is new. A picture loaded from a file starts with
 * its size alone, so code that reads or edits it calls EnsurePixels first, often through
 * TakePixels or ReadPixels, which also make the pixels outlive the upload. Rows are stored
 * top-down while public coordinates count from the bottom, hence the repeated _height - 1 - y.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Clamps first, as converting a float outside the byte's range is undefined, then rounds by adding
// a half: 0.5 gives 127.5 + 0.5, so 128, and 1 gives 255.5, cut to 255.
std::uint8_t ToByte(float v) {
  v = math::Clamp01(v);
  return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}
}  // namespace

Color32 Color32::From(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Color Color32::ToColor() const { return Color::Bytes(r, g, b, a); }

// Sizes below 1 become 1, so clamps to _width - 1 have a valid range and _pixels is not empty. An
// empty _pixels has a meaning of its own: not decoded yet.
Texture::Texture(int width, int height, Color32 fill)
    : _width(std::max(1, width)), _height(std::max(1, height)) {
  _pixels.resize(static_cast<size_t>(_width) * _height * 4);
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] = fill.r;
    _pixels[i + 1] = fill.g;
    _pixels[i + 2] = fill.b;
    _pixels[i + 3] = fill.a;
  }
  MarkDirty(0, _height - 1);
}

Texture::~Texture() {
  // The renderer destroys its textures when it closes; only a live one of ours is freed here.
  Renderer* r = Renderer::Current();
  if (_handle && r && r->IsOpen() && r->Generation() == _generation) SDL_DestroyTexture(_handle);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color32 fill) {
  return std::make_shared<Texture>(width, height, fill);
}

// Asks stb_image for 4 channels, so px holds w * h * 4 bytes whatever the data stored. _source
// stays empty, which keeps Handle from dropping pixels that nothing could decode again.
std::shared_ptr<Texture> Texture::FromMemory(const void* data, size_t size, std::string name) {
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size),
                                      &w, &h, &n, 4);
  if (!px) return nullptr;
  auto t = std::make_shared<Texture>(w, h);
  std::memcpy(t->_pixels.data(), px, static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  t->_name = std::move(name);
  t->MarkDirty(0, h - 1);
  return t;
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
  std::string p(path);
  auto t = Resources::LoadCached<Texture>(
      path, {".png", ".jpg", ""},
      [p](const std::filesystem::path& file) -> std::shared_ptr<Texture> {
        // Only the size now, from the header: a scene names pictures its first frame may not
        // show (the map's board behind a button), and decoding waits until one is drawn.
        int w = 0, h = 0, n = 0;
        // The product is taken in 64 bits so that two large sides cannot overflow an int before
        // the limit is checked; 1 << 28 pixels would decode to 1 GiB.
        if (!stbi_info(file.c_str(), &w, &h, &n) || w <= 0 || h <= 0 || static_cast<long long>(w) * h > (1LL << 28))
          return nullptr;
        // The constructor allocates its pixels, so it gets 1 x 1 and the real size is set
        // afterwards. Clearing _pixels marks the picture as not decoded, and _source tells
        // EnsurePixels where to find it.
        auto tex = std::make_shared<Texture>(1, 1);
        tex->_width = w;
        tex->_height = h;
        tex->_pixels.clear();
        tex->_source = file;
        tex->_name = p;
        tex->MarkDirty(0, h - 1);
        return tex;
      });
  if (!t) {
    // Said once per path: the cache remembers the miss, and so do we.
    static std::set<std::string> told;
    if (told.insert(p).second) Log::Error("[Render] Missing or unreadable picture " + p);
  }
  return t;
}

void Texture::EnsurePixels() const {
  if (!_pixels.empty() || _source.empty()) return;
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load(_source.c_str(), &w, &h, &n, 4);
  const size_t size = static_cast<size_t>(_width) * _height * 4;
  // The size must still match the header Load read, since _width and _height index the buffer.
  // Both branches leave exactly `size` bytes, so callers can index without a check.
  if (px && w == _width && h == _height) {
    _pixels.assign(px, px + size);
  } else {
    // Changed or damaged since its header was read: clear rather than garbage.
    _pixels.assign(size, 0);
    static std::set<std::string> told;
    if (told.insert(_name).second) Log::Error("[Render] Missing or unreadable picture " + _name);
  }
  if (px) stbi_image_free(px);
}

// Decoding comes before the write, so a change to one pixel lands on the full picture. _written
// then keeps Handle from dropping an edit the file could not give back.
void Texture::TakePixels() {
  EnsurePixels();
  _written = true;
}

void Texture::ReadPixels() const {
  EnsurePixels();
  _read = true;
}

// In a picture 4 high, y = 0 is stored row 3. The clamping also serves GetPixelBilinear, which
// asks for neighbours one past an edge.
Color32 Texture::GetPixel32(int x, int y) const {
  ReadPixels();
  x = math::Clamp(x, 0, _width - 1);
  y = math::Clamp(y, 0, _height - 1);
  const std::uint8_t* p = &_pixels[(static_cast<size_t>(_height - 1 - y) * _width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

Color Texture::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture::SetPixel32(int x, int y, Color32 c) {
  // Tested before TakePixels, so an ignored write neither decodes the file nor pins the pixels in
  // memory.
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  TakePixels();
  int row = _height - 1 - y;
  std::uint8_t* p = &_pixels[(static_cast<size_t>(row) * _width + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
  MarkDirty(row, row);
}

void Texture::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }

void Texture::SetPixels(const std::vector<Color>& pixels) {
  if (pixels.size() != static_cast<size_t>(_width) * _height) {
    Log::Error("[Render] SetPixels on " + (_name.empty() ? std::string("a texture") : _name) +
               ": " + std::to_string(pixels.size()) + " pixels for " + std::to_string(_width) +
               "x" + std::to_string(_height));
    return;
  }
  TakePixels();
  for (int y = 0; y < _height; ++y) {
    std::uint8_t* row = &_pixels[static_cast<size_t>(_height - 1 - y) * _width * 4];
    for (int x = 0; x < _width; ++x) {
      Color32 c = Color32::From(pixels[static_cast<size_t>(y) * _width + x]);
      row[x * 4] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      row[x * 4 + 3] = c.a;
    }
  }
  MarkDirty(0, _height - 1);
}

void Texture::SetPixels32(const std::vector<Color32>& pixels) {
  if (pixels.size() != static_cast<size_t>(_width) * _height) {
    Log::Error("[Render] SetPixels32 on " + (_name.empty() ? std::string("a texture") : _name) +
               ": " + std::to_string(pixels.size()) + " pixels for " + std::to_string(_width) +
               "x" + std::to_string(_height));
    return;
  }
  TakePixels();
  // Color32 has the same four bytes in the same order as _pixels, so whole rows are copied and
  // only the row order is reversed. Changing its fields would break this and GetPixels32.
  for (int y = 0; y < _height; ++y)
    std::memcpy(&_pixels[static_cast<size_t>(_height - 1 - y) * _width * 4],
                &pixels[static_cast<size_t>(y) * _width], static_cast<size_t>(_width) * 4);
  MarkDirty(0, _height - 1);
}

std::vector<Color32> Texture::GetPixels32() const {
  ReadPixels();
  std::vector<Color32> out(static_cast<size_t>(_width) * _height);
  for (int y = 0; y < _height; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * _width],
                &_pixels[static_cast<size_t>(_height - 1 - y) * _width * 4],
                static_cast<size_t>(_width) * 4);
  return out;
}

// Pixel centres lie at half coordinates, hence the 0.5 taken off. With width 4, u = 0.5 gives fx =
// 1.5: pixels 1 and 2, half of each. u = 0 gives -0.5, so x0 is -1 and both neighbours clamp to
// pixel 0.
Color Texture::GetPixelBilinear(float u, float v) const {
  float fx = math::Clamp01(u) * _width - 0.5f;
  float fy = math::Clamp01(v) * _height - 0.5f;
  // A plain cast would turn -0.5 into 0 and leave a negative fraction; floor keeps tx and ty at 0
  // or above.
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  Color a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0);
  Color c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
  auto lerp = [](Color p, Color q, float t) {
    return Color{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
                 p.a + (q.a - p.a) * t};
  };
  return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

// One inclusive span is kept, so marking rows 2 and 9 sends 2 to 9. A bottom above the top means
// nothing waits, and then the first mark must replace the span instead of widening it.
void Texture::MarkDirty(int topRow, int bottomRow) {
  if (_dirtyBottom < _dirtyTop) {
    _dirtyTop = topRow;
    _dirtyBottom = bottomRow;
  } else {
    _dirtyTop = std::min(_dirtyTop, topRow);
    _dirtyBottom = std::max(_dirtyBottom, bottomRow);
  }
  _applied = false;
}

void Texture::MarkDirtyRowsTopDown(int firstRow, int lastRow) {
  firstRow = math::Clamp(firstRow, 0, _height - 1);
  lastRow = math::Clamp(lastRow, 0, _height - 1);
  if (lastRow >= firstRow) MarkDirty(firstRow, lastRow);
}

// The stride follows the width, so rows are copied one by one. Stored rows keep their index but
// bottom-up addresses shift: growing from 4 to 8 high moves the top row from y = 3 to y = 7, and
// texture coordinates made before no longer fit.
void Texture::ResizeKeepTopLeft(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  TakePixels();
  std::vector<std::uint8_t> next(static_cast<size_t>(width) * height * 4, 0);
  int cw = std::min(width, _width), ch = std::min(height, _height);
  for (int r = 0; r < ch; ++r)
    std::memcpy(&next[static_cast<size_t>(r) * width * 4], &_pixels[static_cast<size_t>(r) * _width * 4],
                static_cast<size_t>(cw) * 4);
  _pixels.swap(next);
  _width = width;
  _height = height;
  MarkDirty(0, _height - 1);
}

void Texture::Apply() {
  // Set before Handle, which sends changed rows only when it sees this flag. With no renderer open
  // it stays set for the next Handle call.
  _applied = true;
  if (Renderer* r = Renderer::Current(); r && r->IsOpen()) Handle(r->Sdl(), r->Generation());
}

namespace {
// Shared by all textures and raised before use, so serials start at 1 and 0 means never uploaded.
std::uint64_t g_uploadSerials = 0;
}

// The order is fixed: make the SDL texture, set its filter, upload, and only then drop pixels that
// a file can give back and no code has read or written. After a failed creation _handle stays
// null, so the next call tries again.
SDL_Texture* Texture::Handle(SDL_Renderer* renderer, std::uint64_t generation) {
  if (!renderer) return nullptr;
  bool fresh = false;
  // An SDL texture cannot change size, so a resized picture needs a new one. A handle of another
  // generation is overwritten, not destroyed, as it went with its renderer.
  if (!_handle || _generation != generation || _handleW != _width || _handleH != _height) {
    if (_handle && _generation == generation) SDL_DestroyTexture(_handle);
    _handle = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                _width, _height);
    if (!_handle) {
      Log::Error(std::string("[Render] Cannot create a texture: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(_handle, SDL_BLENDMODE_BLEND);
    _generation = generation;
    _handleW = _width;
    _handleH = _height;
    _handleFilter = filter == Filter::Bilinear ? Filter::Point : Filter::Bilinear;  // force set
    fresh = true;
  }
  if (_handleFilter != filter) {
    SDL_SetTextureScaleMode(_handle, filter == Filter::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    _handleFilter = filter;
    _uploadSerial = ++g_uploadSerials;  // the same pixels, drawn otherwise
  }
  // A fresh GPU copy takes everything; otherwise only the rows changed since the last upload.
  // Pixels written without Apply still reach a fresh copy: there is nothing older to show.
  if (fresh) {
    EnsurePixels();
    SDL_UpdateTexture(_handle, nullptr, _pixels.data(), _width * 4);
    _dirtyTop = 0;
    _dirtyBottom = -1;
    ++_uploads;
    _uploadSerial = ++g_uploadSerials;
  } else if (_applied && _dirtyBottom >= _dirtyTop) {
    EnsurePixels();
    // Dirty rows 3 to 5 give y = 3 and a height of 3, with the source pointer three rows into
    // _pixels.
    SDL_Rect rows{0, _dirtyTop, _width, _dirtyBottom - _dirtyTop + 1};
    SDL_UpdateTexture(_handle, &rows, &_pixels[static_cast<size_t>(_dirtyTop) * _width * 4], _width * 4);
    _dirtyTop = 0;
    _dirtyBottom = -1;
    ++_uploads;
    _uploadSerial = ++g_uploadSerials;
  }
  // The GPU holds a loaded picture now; the file gives its pixels again if they are wanted.
  if (!_source.empty() && !_written && !_read && !_pixels.empty())
    std::vector<std::uint8_t>().swap(_pixels);
  return _handle;
}

nlohmann::json FieldTraits<std::shared_ptr<Texture>>::Save(const std::shared_ptr<Texture>& t) {
  if (!t) return nullptr;
  return t->Name();
}

// Null and the empty string clear the field and succeed. Any other failure returns false and
// leaves `t` as it was.
bool FieldTraits<std::shared_ptr<Texture>>::Load(const nlohmann::json& j, std::shared_ptr<Texture>& t,
                                                 FieldContext&) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    t = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  auto loaded = Texture::Load(j.get<std::string>());
  if (!loaded) return false;
  t = loaded;
  return true;
}

}  // namespace engine
