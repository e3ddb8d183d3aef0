#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <raqm.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {
std::uint64_t g_shapeCount = 0;

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) Log::Error("[Text] FreeType did not start");
    return l;
  }();
  return lib;
}

constexpr int kAtlasStart = 1024;
constexpr int kAtlasMax = 2048;
constexpr int kPad = 1;
}  // namespace

struct Font::Impl {
  FT_Face face = nullptr;
  // Shelf packing of the atlas: rows of glyphs, each row as tall as its tallest glyph.
  int shelfX = kPad, shelfY = kPad, shelfH = 0;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs;
  float unitsPerEm = 1000;
  float ascender = 0, descender = 0, height = 0;  // font units
};

Font::~Font() {
  if (_impl && _impl->face) FT_Done_Face(_impl->face);
}

std::shared_ptr<Font> Font::FromMemory(std::string bytes, std::string name) {
  FT_Library lib = Library();
  if (!lib) return nullptr;
  std::shared_ptr<Font> f(new Font());
  f->_name = std::move(name);
  f->_bytes = std::move(bytes);
  f->_impl = std::make_unique<Impl>();
  if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(f->_bytes.data()),
                         static_cast<FT_Long>(f->_bytes.size()), 0, &f->_impl->face) != 0) {
    f->_impl->face = nullptr;
    return nullptr;
  }
  FT_Face face = f->_impl->face;
  f->_impl->unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  f->_impl->ascender = face->ascender;
  f->_impl->descender = face->descender;
  f->_impl->height = face->height;
  f->ResetAtlas();
  return f;
}

std::shared_ptr<Font> Font::Load(std::string_view path) {
  std::string p(path);
  auto f = Resources::LoadCached<Font>(path, {".ttf", ".otf", ""},
                                       [p](const std::filesystem::path& file) -> std::shared_ptr<Font> {
                                         std::ifstream in(file, std::ios::binary);
                                         std::string bytes((std::istreambuf_iterator<char>(in)),
                                                           std::istreambuf_iterator<char>());
                                         return FromMemory(std::move(bytes), p);
                                       });
  if (!f) {
    static std::set<std::string> told;
    if (told.insert(p).second) Log::Error("[Text] Missing or unreadable font " + p);
  }
  return f;
}

float Font::Ascender(float size) const { return _impl->ascender * size / _impl->unitsPerEm; }
float Font::Descender(float size) const { return _impl->descender * size / _impl->unitsPerEm; }
float Font::LineHeight(float size) const { return _impl->height * size / _impl->unitsPerEm; }

std::uint32_t Font::GlyphIndex(char32_t cp) const { return FT_Get_Char_Index(_impl->face, cp); }

std::uint64_t Font::ShapeCount() { return g_shapeCount; }

namespace {
// Characters that take no glyph of their own: a fallback is never needed for them.
bool Invisible(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\n' || cp == 0x200C || cp == 0x200D || cp == 0x200E ||
         cp == 0x200F || cp == 0xFE0F;
}

std::vector<std::string>& DefaultFallbacks(bool bold) {
  static std::vector<std::string> regular{"Fonts/NotoSans-Regular", "Fonts/NotoSansMath-Regular",
                                          "Fonts/NotoSansSymbols2-Regular"};
  static std::vector<std::string> boldList{"Fonts/NotoSans-Bold", "Fonts/NotoSansMath-Regular",
                                           "Fonts/NotoSansSymbols2-Regular"};
  return bold ? boldList : regular;
}
}  // namespace

void Font::SetDefaultFallbacks(std::vector<std::string> regular, std::vector<std::string> bold) {
  DefaultFallbacks(false) = std::move(regular);
  DefaultFallbacks(true) = std::move(bold);
}

void Font::SetFallbacks(std::vector<std::shared_ptr<Font>> fallbacks) {
  fallbacks.erase(std::remove_if(fallbacks.begin(), fallbacks.end(),
                                 [this](const std::shared_ptr<Font>& f) { return !f || f.get() == this; }),
                  fallbacks.end());
  if (fallbacks.size() > 250) fallbacks.resize(250);
  _fallbacks = std::move(fallbacks);
  _fallbacksResolved = true;
  ClearLayoutCache();
}

const std::vector<std::shared_ptr<Font>>& Font::Fallbacks() {
  if (!_fallbacksResolved) {
    _fallbacksResolved = true;
    for (const auto& path : DefaultFallbacks(IsBold())) {
      if (path == _name) continue;
      auto f = Load(path);
      if (f && f.get() != this) {
        f->_fallbacksResolved = true;  // a fallback has none of its own
        _fallbacks.push_back(f);
      }
    }
  }
  return _fallbacks;
}

bool Font::IsBold() const { return (_impl->face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }

std::vector<Font::ShapedGlyph> Font::Shape(std::string_view text, float size, TextDirection direction,
                                           bool kerning) {
  std::vector<ShapedGlyph> out;
  if (text.empty() || size <= 0) return out;
  ++g_shapeCount;
  FT_Face face = _impl->face;
  FT_F26Dot6 charSize = static_cast<FT_F26Dot6>(std::lround(size * 64));
  FT_Set_Char_Size(face, 0, charSize, 72, 72);
  raqm_t* rq = raqm_create();
  if (!rq) return out;
  // raqm 0.8 to 0.10 stop reading at `len` characters (not bytes) or at a NUL: a line cut out
  // of a paragraph would be shaped with the words after it (twice as many, in Arabic). A NUL
  // right after the text holds every version to the bytes given.
  static thread_local std::string terminated;
  terminated.assign(text);
  bool ok = raqm_set_text_utf8(rq, terminated.c_str(), terminated.size()) &&
            raqm_set_freetype_face(rq, face) &&
            raqm_set_par_direction(rq, direction == TextDirection::RightToLeft ? RAQM_DIRECTION_RTL
                                                                              : RAQM_DIRECTION_LTR);
  // Characters this face lacks go to the first fallback that has them, in runs.
  std::uint32_t usedFallbacks = 0;
  if (ok) {
    size_t runStart = 0;
    int runFace = 0;
    auto flush = [&](size_t end) {
      if (runFace > 0 && end > runStart) {
        FT_Face fb = _fallbacks[static_cast<size_t>(runFace - 1)]->_impl->face;
        if (!(usedFallbacks & (1u << (runFace - 1)))) FT_Set_Char_Size(fb, 0, charSize, 72, 72);
        usedFallbacks |= 1u << (runFace - 1);
        raqm_set_freetype_face_range(rq, fb, runStart, end - runStart);
      }
    };
    for (size_t i = 0; i < text.size();) {
      size_t at = i;
      char32_t cp = utf8::Next(text, i);
      int want = 0;
      if (!Invisible(cp) && FT_Get_Char_Index(face, cp) == 0) {
        const auto& fbs = Fallbacks();
        for (size_t k = 0; k < fbs.size() && k < 31; ++k)
          if (FT_Get_Char_Index(fbs[k]->_impl->face, cp) != 0) {
            want = static_cast<int>(k) + 1;
            break;
          }
      }
      // Invisible characters and spaces stay with the run they are in.
      if (Invisible(cp)) want = runFace;
      if (want != runFace) {
        flush(at);
        runStart = at;
        runFace = want;
      }
    }
    flush(text.size());
  }
  // Unhinted advances scale with the size, so a layout measured at one size holds at another.
  raqm_set_freetype_load_flags(rq, FT_LOAD_NO_HINTING);
  if (ok && direction == TextDirection::RightToLeft) raqm_set_language(rq, "ar", 0, text.size());
  if (ok && !kerning) raqm_add_font_feature(rq, "-kern", -1);
  if (ok) ok = raqm_layout(rq);
  size_t count = 0;
  raqm_glyph_t* g = ok ? raqm_get_glyphs(rq, &count) : nullptr;
  if (g) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
      out[i].glyph = g[i].index;
      out[i].cluster = g[i].cluster;
      out[i].xAdvance = g[i].x_advance / 64.0f;
      out[i].yAdvance = g[i].y_advance / 64.0f;
      out[i].xOffset = g[i].x_offset / 64.0f;
      out[i].yOffset = g[i].y_offset / 64.0f;
      out[i].face = 0;
      if (g[i].ftface != face)
        for (size_t k = 0; k < _fallbacks.size(); ++k)
          if (_fallbacks[k]->_impl->face == g[i].ftface) out[i].face = static_cast<std::uint8_t>(k + 1);
    }
  } else {
    Log::Error("[Text] Shaping failed in " + _name);
  }
  raqm_destroy(rq);
  return out;
}

void Font::ResetAtlas() {
  if (!_atlas) {
    _atlas = Texture::Create(kAtlasStart, kAtlasStart, {255, 255, 255, 0});
    _atlas->SetName("FontAtlas:" + _name);
  } else {
    _atlas->ResizeKeepTopLeft(kAtlasStart, kAtlasStart);
    std::uint8_t* px = _atlas->RawRowsTopDown();
    for (int i = 0; i < kAtlasStart * kAtlasStart; ++i) {
      px[i * 4] = px[i * 4 + 1] = px[i * 4 + 2] = 255;
      px[i * 4 + 3] = 0;
    }
    _atlas->MarkDirtyRowsTopDown(0, kAtlasStart - 1);
    ++_atlasGeneration;
  }
  _impl->glyphs.clear();
  _impl->shelfX = kPad;
  _impl->shelfY = kPad;
  _impl->shelfH = 0;
}

const Font::AtlasGlyph& Font::RasterGlyph(std::uint8_t faceIndex, std::uint32_t glyph, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  std::uint64_t key = (static_cast<std::uint64_t>(faceIndex) << 48) | (static_cast<std::uint64_t>(glyph) << 16) |
                      static_cast<std::uint64_t>(pixelSize);
  auto& glyphs = _impl->glyphs;
  if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
  AtlasGlyph ag;
  FT_Face face = _impl->face;
  if (faceIndex > 0 && faceIndex <= _fallbacks.size()) face = _fallbacks[faceIndex - 1]->_impl->face;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    ag.left = static_cast<float>(face->glyph->bitmap_left);
    ag.top = static_cast<float>(face->glyph->bitmap_top);
    ag.valid = true;
    if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      Impl& im = *_impl;
      int aw = _atlas->Width();
      if (im.shelfX + w + kPad > aw) {  // next shelf
        im.shelfY += im.shelfH + kPad;
        im.shelfX = kPad;
        im.shelfH = 0;
      }
      if (im.shelfY + h + kPad > _atlas->Height()) {
        if (_atlas->Height() < kAtlasMax) {
          _atlas->ResizeKeepTopLeft(aw, std::min(kAtlasMax, _atlas->Height() * 2));
          // Rows added below start transparent white like the rest.
          std::uint8_t* px = _atlas->RawRowsTopDown();
          for (size_t i = static_cast<size_t>(aw) * (_atlas->Height() / 2) * 4;
               i < static_cast<size_t>(aw) * _atlas->Height() * 4; i += 4)
            px[i] = px[i + 1] = px[i + 2] = 255;
        } else {
          // Full: start again. Layouts see the new generation and are rebuilt.
          Log::Info("[Text] Glyph atlas of " + _name + " is full; rebuilding it");
          ResetAtlas();
          ClearLayoutCache();
          FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
          FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
        }
      }
      const FT_Bitmap& b = face->glyph->bitmap;
      int x0 = im.shelfX, y0 = im.shelfY;
      std::uint8_t* px = _atlas->RawRowsTopDown();
      int stride = _atlas->Width() * 4;
      for (int r = 0; r < h; ++r) {
        const unsigned char* src = b.buffer + static_cast<long>(r) * b.pitch;
        std::uint8_t* dst = px + static_cast<size_t>(y0 + r) * stride + static_cast<size_t>(x0) * 4;
        for (int c = 0; c < w; ++c) dst[c * 4 + 3] = src[c];
      }
      _atlas->MarkDirtyRowsTopDown(y0, y0 + h - 1);
      _atlas->Apply();
      ag.atlas = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(w), static_cast<float>(h)};
      im.shelfX += w + kPad;
      im.shelfH = std::max(im.shelfH, h);
    }
  }
  return glyphs.emplace(key, ag).first->second;
}

nlohmann::json FieldTraits<std::shared_ptr<Font>>::Save(const std::shared_ptr<Font>& f) {
  if (!f) return nullptr;
  return f->Name();
}

bool FieldTraits<std::shared_ptr<Font>>::Load(const nlohmann::json& j, std::shared_ptr<Font>& f, FieldContext&) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    f = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  auto loaded = Font::Load(j.get<std::string>());
  if (!loaded) return false;
  f = loaded;
  return true;
}

}  // namespace engine
