#pragma once
// A picture in memory, 8-bit RGBA, that the renderer uploads on demand. Pixels are addressed
// as in the art: column x from the left, row y from the BOTTOM; texture coordinates likewise
// (u right, v up, both 0..1). Sampling is clamped at the edges: a texture never wraps (tile in
// the geometry instead). Changes made with SetPixel/SetPixels reach the screen after Apply().
// A picture loaded from a file is decoded when first drawn or read, and its pixels are let go
// once the GPU has them: a later read (a mask's red channel) or a fresh upload decodes the file
// again (and those code reads stay from then on). Pixels written by code (SetPixel, the glyph
// atlas) stay, as there is no file to go back to.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 From(const Color& c);
  Color ToColor() const;
};

class Texture {
 public:
  enum class Filter { Bilinear, Point };

  // A new texture of width x height, every pixel `fill` (transparent black by default).
  Texture(int width, int height, Color32 fill = {0, 0, 0, 0});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height, Color32 fill = {0, 0, 0, 0});
  // A picture asset by path without extension ("Art/ui/heart_full"), loaded once and shared.
  // Null (with one log line) when missing or unreadable.
  static std::shared_ptr<Texture> Load(std::string_view path);
  // Decodes PNG (or any format stb_image reads) from memory; null on failure.
  static std::shared_ptr<Texture> FromMemory(const void* data, size_t size, std::string name = {});

  int Width() const { return _width; }
  int Height() const { return _height; }
  // The asset path it was loaded from, or a name given in code ("TapPrompt"); may be empty.
  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // Out-of-range reads answer the nearest edge pixel (clamped); out-of-range writes are ignored.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  void SetPixel32(int x, int y, Color32 c);
  // All pixels, row 0 at the bottom; the count must be Width()*Height() (else logged, ignored).
  void SetPixels(const std::vector<Color>& pixels);
  void SetPixels32(const std::vector<Color32>& pixels);
  std::vector<Color32> GetPixels32() const;
  // Bilinear sample at texture coordinates (clamped), as the renderer would.
  Color GetPixelBilinear(float u, float v) const;

  // Marks the pixels for upload; the next draw (or this call, when a renderer is open) sends
  // only the rows that changed.
  void Apply();

  Filter filter = Filter::Bilinear;

  // Raw rows TOP-DOWN (image order, as PNG and SDL store them): row r is the picture's row
  // Height()-1-r. For code that fills large areas (glyph atlas). Call MarkDirtyRows after.
  std::uint8_t* RawRowsTopDown() {
    TakePixels();
    return _pixels.data();
  }
  const std::uint8_t* RawRowsTopDown() const {
    ReadPixels();
    return _pixels.data();
  }
  void MarkDirtyRowsTopDown(int firstRow, int lastRow);
  // Grows (or shrinks) the picture keeping the top-left pixels where they are; new pixels clear.
  void ResizeKeepTopLeft(int width, int height);

  // ---- For the renderer ----
  // The GPU copy for this renderer, created or refreshed as needed; null when it cannot be.
  SDL_Texture* Handle(SDL_Renderer* renderer, std::uint64_t rendererGeneration);
  // Counts uploads (tests check that unchanged textures are not sent again).
  int UploadCount() const { return _uploads; }
  // A number no other upload of any texture had: changes whenever this texture's GPU copy does
  // (the renderer compares it to tell whether a frame looks as the last one did).
  std::uint64_t UploadSerial() const { return _uploadSerial; }
  // Whether the pixels are in memory now (a loaded picture's go once uploaded).
  bool HoldsPixels() const { return !_pixels.empty(); }

 private:
  void MarkDirty(int topRow, int bottomRow);
  // Decodes the file behind a loaded picture when its pixels are not in memory.
  void EnsurePixels() const;
  // For pixels about to be written: from then on they are ours and stay.
  void TakePixels();
  // For pixels code reads: a picture read once (a mask) is likely read again, so it stays.
  void ReadPixels() const;
  int _width = 0, _height = 0;
  std::string _name;
  mutable std::vector<std::uint8_t> _pixels;  // RGBA, rows top-down; empty until needed
  std::filesystem::path _source;              // the file a loaded picture can be decoded from again
  bool _written = false;                      // code changed the pixels: keep them
  mutable bool _read = false;                 // code reads them: keep them too
  SDL_Texture* _handle = nullptr;
  std::uint64_t _generation = 0;
  int _handleW = 0, _handleH = 0;
  int _dirtyTop = 0, _dirtyBottom = -1;  // inclusive row range (top-down) awaiting upload
  bool _applied = true;
  Filter _handleFilter = Filter::Bilinear;
  int _uploads = 0;
  std::uint64_t _uploadSerial = 0;
};

// Scene fields name a texture by its asset path; null is written as null.
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
  static nlohmann::json Save(const std::shared_ptr<Texture>& t);
  static bool Load(const nlohmann::json& j, std::shared_ptr<Texture>& t, FieldContext&);
};

}  // namespace engine
