#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <raqm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {
std::uint64_t g_shapeCount = 0;

// Started on first use and never shut down, so a font destroyed late during exit can still release
// its face.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) Log::Error("[Text] FreeType did not start");
    return l;
  }();
  return lib;
}

// Kerning is turned off by shaping with a view of the font in which the kerning feature goes by
// another name, so no shaper finds it. raqm 0.7 would do it with a "-kern" feature, but never
// frees its feature list: 16 bytes lost with every label laid out.
std::uint32_t ReadU16(std::string_view b, size_t at) {
  return at + 2 <= b.size()
             ? (static_cast<std::uint8_t>(b[at]) << 8) | static_cast<std::uint8_t>(b[at + 1])
             : 0;
}
std::uint32_t ReadU32(std::string_view b, size_t at) {
  return at + 4 <= b.size() ? (ReadU16(b, at) << 16) | ReadU16(b, at + 2) : 0;
}
bool TagAt(std::string_view b, size_t at, std::string_view tag) {
  return at + 4 <= b.size() && b.substr(at, 4) == tag;
}

// The byte offsets of the last letter of every "kern" tag the shaper could act on: the
// feature records of GSUB and GPOS, and a legacy "kern" table (applied when GPOS has no kern
// feature, so it must go too). Empty when the font does not kern; nothing when it is no plain
// sfnt (a collection, say) and so cannot be read here.
std::optional<std::vector<size_t>> KernTagBytes(std::string_view b) {
  const std::uint32_t version = ReadU32(b, 0);
  if (version != 0x00010000 && !TagAt(b, 0, "OTTO") && !TagAt(b, 0, "true")) return std::nullopt;
  std::vector<size_t> out;
  const std::uint32_t tables = ReadU16(b, 4);
  for (std::uint32_t i = 0; i < tables; ++i) {
    const size_t record = 12 + 16 * static_cast<size_t>(i);
    if (record + 16 > b.size()) return std::nullopt;
    if (TagAt(b, record, "kern")) out.push_back(record + 3);
    if (!TagAt(b, record, "GSUB") && !TagAt(b, record, "GPOS")) continue;
    const size_t table = ReadU32(b, record + 8);
    const size_t features = table + ReadU16(b, table + 6);
    const std::uint32_t count = ReadU16(b, features);
    for (std::uint32_t k = 0; k < count; ++k) {
      const size_t tag = features + 2 + 6 * static_cast<size_t>(k);
      if (TagAt(b, tag, "kern")) out.push_back(tag + 3);
    }
  }
  return out;
}

// The font's bytes as FreeType reads them for the unkerned face. "kern" becomes "kerm": no
// feature or table of that name exists, and it sorts where "kern" did, so the lists stay in
// order for readers that search them by halves.
struct UnkernedBytes {
  std::string_view bytes;
  std::vector<size_t> renamed;  // from KernTagBytes
};

unsigned long ReadUnkerned(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                           unsigned long count) {
  const auto* u = static_cast<const UnkernedBytes*>(stream->descriptor.pointer);
  if (offset > u->bytes.size()) return count == 0 ? 1 : 0;  // a seek past the end fails
  const unsigned long n = std::min<unsigned long>(count, u->bytes.size() - offset);
  if (n == 0) return 0;
  std::memcpy(buffer, u->bytes.data() + offset, n);
  for (size_t at : u->renamed)
    if (at >= offset && at < offset + n) buffer[at - offset] = 'm';
  return n;
}

// The page is always this wide and starts a quarter as tall: the start page's words fill less
// than that, and every doubling of the height keeps what is there (no glyph is drawn again).
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 256;
constexpr int kAtlasMax = 2048;
constexpr int kPad = 1;
// An opaque white square in the page's top-left corner: flat colours drawn from it need no
// texture switch between a panel and its label.
constexpr int kWhite = 4;

// Rows [from, to) of the page made transparent white, as a fresh page is.
void ClearRows(Texture& page, int from, int to) {
  std::uint8_t* px = page.RawRowsTopDown();
  const size_t w = static_cast<size_t>(page.Width());
  for (size_t i = static_cast<size_t>(from) * w * 4; i < static_cast<size_t>(to) * w * 4; i += 4) {
    px[i] = px[i + 1] = px[i + 2] = 255;
    px[i + 3] = 0;
  }
}
}  // namespace

// Every font's glyphs share one page, so a screen mixing regular, bold and fallback faces draws
// its words from one texture, and the page costs its pixels once, not per face.
struct Font::Page {
  std::shared_ptr<Texture> texture;
  // Shelf packing: rows of glyphs, each row as tall as its tallest glyph.
  int shelfX = 0, shelfY = 0, shelfH = 0;
  std::uint64_t generation = 1;
  std::uint64_t changes = 0;  // grown or rebuilt: texture coordinates made before are stale
  std::vector<Font*> fonts;   // alive, whose glyph maps point into the page
  // Small UI pictures copied in beside the glyphs (their pixel rectangle, top-left origin).
  struct Picture {
    std::weak_ptr<Texture> texture;
    Rect at;
  };
  std::unordered_map<const Texture*, Picture> pictures;
};

Font::Page& Font::SharedPage() {
  static Page* page = new Page();  // outlives every font, whatever order statics go in
  if (!page->texture) {
    page->texture = Texture::Create(kAtlasWidth, kAtlasStartHeight, {255, 255, 255, 0});
    page->texture->SetName("GlyphPage");
    ClearPage(*page);
  }
  return *page;
}

void Font::ClearPage(Page& page) {
  std::uint8_t* px = page.texture->RawRowsTopDown();
  const int w = page.texture->Width();
  for (int y = kPad; y < kPad + kWhite; ++y)
    for (int x = kPad; x < kPad + kWhite; ++x) px[(static_cast<size_t>(y) * w + x) * 4 + 3] = 255;
  page.texture->MarkDirtyRowsTopDown(0, page.texture->Height() - 1);
  page.shelfX = kPad + kWhite + kPad;
  page.shelfY = kPad;
  page.shelfH = kWhite;
}

const Texture* Font::WhiteTexel(Vector2& uv) {
  Page& page = SharedPage();
  const float c = static_cast<float>(kPad) + kWhite * 0.5f;
  uv = {c / static_cast<float>(page.texture->Width()),
        1 - c / static_cast<float>(page.texture->Height())};
  return page.texture.get();
}

bool Font::PageSpace(Page& page, int w, int h, int& x0, int& y0) {
  const int aw = page.texture->Width();
  if (w + 2 * kPad > aw) return false;
  if (page.shelfX + w + kPad > aw) {  // next shelf
    page.shelfY += page.shelfH + kPad;
    page.shelfX = kPad;
    page.shelfH = 0;
  }
  if (page.shelfY + h + kPad > page.texture->Height()) {
    if (page.texture->Height() >= kAtlasMax || page.shelfY + h + kPad > kAtlasMax) return false;
    const int oldH = page.texture->Height();
    page.texture->ResizeKeepTopLeft(aw, std::min(kAtlasMax, oldH * 2));
    // Rows added below start transparent white like the rest.
    ClearRows(*page.texture, oldH, page.texture->Height());
    ++page.changes;
  }
  x0 = page.shelfX;
  y0 = page.shelfY;
  page.shelfX += w + kPad;
  page.shelfH = std::max(page.shelfH, h);
  return true;
}

const Texture* Font::PlacePicture(const std::shared_ptr<Texture>& picture, Rect& at) {
  constexpr int kLargest = 160;  // UI kit pieces and icons; pictures and backdrops keep their own
  if (!picture || picture->Width() > kLargest || picture->Height() > kLargest ||
      picture->filter != Texture::Filter::Bilinear)
    return nullptr;
  Page& page = SharedPage();
  if (auto it = page.pictures.find(picture.get()); it != page.pictures.end()) {
    if (it->second.texture.lock() == picture) {
      at = it->second.at;
      return page.texture.get();
    }
    page.pictures.erase(it);  // another picture now lives at that address
  }
  // One pixel of each edge repeated around it: bilinear sampling at the picture's border then
  // reads what a texture of its own (clamped at the edges) gives.
  const int w = picture->Width(), h = picture->Height();
  int x0 = 0, y0 = 0;
  if (!PageSpace(page, w + 2, h + 2, x0, y0)) return nullptr;
  std::uint8_t* px = page.texture->RawRowsTopDown();
  // Read, not taken: the picture keeps its file behind it and stays a loaded one.
  const std::uint8_t* src = std::as_const(*picture).RawRowsTopDown();
  const int stride = page.texture->Width() * 4;
  for (int r = -1; r <= h; ++r) {
    const int sr = std::clamp(r, 0, h - 1);
    std::uint8_t* dst = px + static_cast<size_t>(y0 + 1 + r) * stride + static_cast<size_t>(x0) * 4;
    for (int c = -1; c <= w; ++c) {
      const int sc = std::clamp(c, 0, w - 1);
      std::memcpy(dst + static_cast<size_t>(c + 1) * 4, src + (static_cast<size_t>(sr) * w + sc) * 4, 4);
    }
  }
  page.texture->MarkDirtyRowsTopDown(y0, y0 + h + 1);
  page.texture->Apply();
  at = {static_cast<float>(x0 + 1), static_cast<float>(y0 + 1), static_cast<float>(w),
        static_cast<float>(h)};
  page.pictures[picture.get()] = {picture, at};
  return page.texture.get();
}

Vector2 Font::PageUv(const Rect& at, Vector2 uv) {
  const Texture& t = *SharedPage().texture;
  const float u = math::Clamp01(uv.x), v = math::Clamp01(uv.y);
  return {(at.x + u * at.width) / static_cast<float>(t.Width()),
          1 - (at.y + (1 - v) * at.height) / static_cast<float>(t.Height())};
}

std::uint64_t Font::AtlasGeneration() const {
  return SharedPage().generation;
}
std::uint64_t Font::PageChanges() {
  return SharedPage().changes;
}

struct Font::Impl {
  FT_Face face = nullptr;
  // The face shaped when kerning is off: `face` itself for a font that does not kern, else the
  // same bytes read through `unkernedStream` with their kern tags renamed. Made at first need;
  // null when it could not be (shaping then asks raqm to drop the feature).
  FT_Face unkerned = nullptr;
  bool unkernedTried = false;
  FT_StreamRec unkernedStream{};
  UnkernedBytes unkernedBytes;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs;
  float unitsPerEm = 1000;
  float ascender = 0, descender = 0, height = 0;  // font units
};

FT_FaceRec_* Font::UnkernedFace() {
  Impl& im = *_impl;
  if (im.unkernedTried) return im.unkerned;
  im.unkernedTried = true;
  auto tags = KernTagBytes(_bytes);
  if (!tags) return nullptr;
  if (tags->empty()) return im.unkerned = im.face;
  im.unkernedBytes = {_bytes, std::move(*tags)};
  im.unkernedStream.base = nullptr;
  im.unkernedStream.size = static_cast<unsigned long>(_bytes.size());
  im.unkernedStream.descriptor.pointer = &im.unkernedBytes;
  im.unkernedStream.read = ReadUnkerned;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = &im.unkernedStream;
  if (FT_Open_Face(Library(), &args, 0, &im.unkerned) != 0) im.unkerned = nullptr;
  return im.unkerned;
}

Font::~Font() {
  auto& fonts = SharedPage().fonts;
  fonts.erase(std::remove(fonts.begin(), fonts.end(), this), fonts.end());
  if (!_impl) return;
  if (_impl->unkerned && _impl->unkerned != _impl->face) FT_Done_Face(_impl->unkerned);
  if (_impl->face) FT_Done_Face(_impl->face);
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
  Page& page = SharedPage();
  f->_atlas = page.texture;
  page.fonts.push_back(f.get());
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
    // insert reports true only the first time a path is seen, so a label asking every frame logs
    // one line.
    if (told.insert(p).second) Log::Error("[Text] Missing or unreadable font " + p);
  }
  return f;
}

// Font units to pixels: with 1000 units per em, an ascender of 1069 at size 40 gives 1069 * 40 /
// 1000 = 42.76.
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

// Reaches only fonts that have not resolved their fallbacks yet; one that has keeps the list it
// built.
void Font::SetDefaultFallbacks(std::vector<std::string> regular, std::vector<std::string> bold) {
  DefaultFallbacks(false) = std::move(regular);
  DefaultFallbacks(true) = std::move(bold);
}

void Font::SetFallbacks(std::vector<std::shared_ptr<Font>> fallbacks) {
  // Shape dereferences the entries without checking, so nulls are dropped here. The font itself is
  // dropped too, as it cannot supply what it lacks.
  fallbacks.erase(std::remove_if(fallbacks.begin(), fallbacks.end(),
                                 [this](const std::shared_ptr<Font>& f) { return !f || f.get() == this; }),
                  fallbacks.end());
  // ShapedGlyph::face holds list position + 1 in eight bits, so the list must stay below 256
  // entries.
  if (fallbacks.size() > 250) fallbacks.resize(250);
  _fallbacks = std::move(fallbacks);
  _fallbacksResolved = true;
  // Layouts cached so far were shaped with the old list.
  ClearLayoutCache();
}

const std::vector<std::shared_ptr<Font>>& Font::Fallbacks() {
  if (!_fallbacksResolved) {
    // Set before loading, so a fallback that fails to load is not tried again for each missing
    // character.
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
  // Without kerning every face is shaped in its unkerned view; the raqm feature only when one
  // of them has none.
  bool dropKernFeature = false;
  auto shapingFace = [&](Font& f) -> FT_Face {
    if (kerning) return f._impl->face;
    if (FT_Face u = f.UnkernedFace()) return u;
    dropKernFeature = true;
    return f._impl->face;
  };
  FT_Face face = shapingFace(*this);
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
        FT_Face fb = shapingFace(*_fallbacks[static_cast<size_t>(runFace - 1)]);
        if (!(usedFallbacks & (1u << (runFace - 1)))) FT_Set_Char_Size(fb, 0, charSize, 72, 72);
        usedFallbacks |= 1u << (runFace - 1);
        raqm_set_freetype_face_range(rq, fb, runStart, end - runStart);
      }
    };
    for (size_t i = 0; i < text.size();) {
      size_t at = i;
      char32_t cp = utf8::Next(text, i);
      int want = 0;
      if (!Invisible(cp) && FT_Get_Char_Index(_impl->face, cp) == 0) {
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
  if (ok && dropKernFeature) raqm_add_font_feature(rq, "-kern", -1);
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
        for (size_t k = 0; k < _fallbacks.size(); ++k) {
          const Impl& fb = *_fallbacks[k]->_impl;
          if (fb.face == g[i].ftface || fb.unkerned == g[i].ftface)
            out[i].face = static_cast<std::uint8_t>(k + 1);
        }
    }
  } else {
    Log::Error("[Text] Shaping failed in " + _name);
  }
  raqm_destroy(rq);
  return out;
}

void Font::ResetAtlas() {
  Page& page = SharedPage();
  page.texture->ResizeKeepTopLeft(kAtlasWidth, kAtlasStartHeight);
  ClearRows(*page.texture, 0, kAtlasStartHeight);
  ClearPage(page);
  page.pictures.clear();
  ++page.generation;
  ++page.changes;
  // Every face's pictures were in the page: all of them are drawn again, and every layout
  // (which holds page coordinates) is made again.
  for (Font* f : page.fonts) {
    f->_impl->glyphs.clear();
    f->ClearLayoutCache();
  }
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
      Page& im = SharedPage();
      int x0 = 0, y0 = 0;
      if (!PageSpace(im, w, h, x0, y0)) {
        // Full: start again. Layouts see the new generation and are rebuilt.
        Log::Info("[Text] The glyph page is full (at " + _name + "); rebuilding it");
        ResetAtlas();
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
        FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT);
        if (!PageSpace(im, w, h, x0, y0)) return glyphs.emplace(key, ag).first->second;
      }
      const FT_Bitmap& b = face->glyph->bitmap;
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
    }
  }
  return glyphs.emplace(key, ag).first->second;
}

nlohmann::json FieldTraits<std::shared_ptr<Font>>::Save(const std::shared_ptr<Font>& f) {
  if (!f) return nullptr;
  return f->Name();
}

// Null or an empty string is a valid "no font". On false, `f` keeps its previous value.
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
