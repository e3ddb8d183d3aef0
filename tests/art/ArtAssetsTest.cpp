// Checks the rendered pictures against what the game reads from them: the strip layout
// (frames side by side, one frame wide times the count), the wind masks (same layout,
// only red carries weight, fully opaque), that animation frames really change, and that
// no station's pictures decode to more texture memory than a phone can spare.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = KADIRO_ASSETS_DIR;
// Spelled as in the manifests. Apart from these, the layout test accepts just the sets all, film
// and menu, so a new station has to be added here too.
const std::vector<std::string> kStations = {"biskra", "ouargla", "bechar", "tamanrasset", "djanet"};

struct Picture {
    std::string path;
    int frames = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    std::string mask;
    std::vector<std::string> sets;
    std::string role;
};

// A decoded picture, four bytes per pixel, rows from the top. The buffer comes from stb and goes
// back through its own free function. The accessor checks no bounds, so callers compare sizes or
// stay within w and h.
struct Pixels {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    const unsigned char* at(int x, int y) const { return data.get() + (static_cast<size_t>(y) * w + x) * 4; }
};

Pixels Load(const std::string& assetPath) {
    Pixels p;
    const fs::path file = kAssets / (assetPath + ".png");
    int n = 0;
    // The 4 asks for RGBA whatever the file holds, which is what the accessor's stride relies on.
    // If the file can't be read the data is null, and callers assert on it before touching a
    // pixel.
    p.data.reset(stbi_load(file.string().c_str(), &p.w, &p.h, &n, 4));
    return p;
}

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return json();
    // With exceptions off, broken JSON gives a discarded value and a missing file a null one.
    // Neither is an object or an array, so Manifest reads both as no entries.
    return json::parse(in, nullptr, false);
}

Picture FromJson(const json& e) {
    Picture p;
    p.path = e.value("path", "");
    p.frames = e.value("frames", 1);
    p.frameWidth = e.value("frameWidth", 0);
    p.frameHeight = e.value("frameHeight", 0);
    p.mask = e.value("mask", "");
    p.role = e.value("role", "");
    // Sets are a list ("sets") in the merged manifest; a part may name one station instead.
    if (e.contains("sets") && e["sets"].is_array()) {
        for (const json& s : e["sets"]) p.sets.push_back(s.get<std::string>());
    } else if (e.contains("station") && e["station"].is_string()) {
        p.sets.push_back(e["station"].get<std::string>());
    } else {
        // An entry that names no set belongs to all stations and so adds to the memory of each
        // one.
        p.sets.push_back("all");
    }
    return p;
}

// The merged manifest written by tools/art/render, overlaid with the generators' own parts,
// so that a part changed since the last render is still checked.
std::vector<Picture> Manifest() {
    // Keyed by path, so a later entry for the same picture replaces the earlier one and the result
    // comes out sorted by path.
    std::map<std::string, Picture> byPath;
    const json doc = ReadJson(kAssets / "Art" / "art_manifest.json");
    if (doc.is_object() && doc.contains("pictures"))
        for (const json& e : doc["pictures"]) {
            Picture p = FromJson(e);
            byPath[p.path] = p;
        }
    std::vector<fs::path> parts;
    for (const fs::path& dir : {kAssets.parent_path() / "art", kAssets / "Art"}) {
        if (!fs::is_directory(dir)) continue;
        // Looks one level down: a part counts if it lies directly in a subfolder of one of the two
        // folders.
        for (const auto& sub : fs::directory_iterator(dir))
            if (fs::exists(sub.path() / "manifest_part.json")) parts.push_back(sub.path() / "manifest_part.json");
    }
    // The order of a directory listing is unspecified. Sorting fixes which part wins when two of
    // them list the same picture.
    std::sort(parts.begin(), parts.end());
    std::map<std::string, std::string> masks;
    for (const fs::path& part : parts) {
        const json pd = ReadJson(part);
        // A part is either an object with a "pictures" list or the bare list itself.
        const json entries = pd.is_object() ? pd.value("pictures", json::array()) : pd;
        if (!entries.is_array()) continue;
        for (const json& e : entries) {
            if (e.contains("maskOf")) {
                // This entry describes a mask and not a picture. It is set aside because its owner
                // may come in a part that is read later.
                masks[e["maskOf"].get<std::string>()] = e.value("path", "");
                continue;
            }
            Picture p = FromJson(e);
            // A part may leave the mask out; the one from the merged manifest is then kept, as the
            // next line replaces the whole entry.
            if (p.mask.empty() && byPath.count(p.path)) p.mask = byPath[p.path].mask;
            byPath[p.path] = p;
        }
    }
    // Runs after all parts are read. A mask named this way overrides the one in the owner's entry,
    // and one whose owner is not listed is dropped.
    for (const auto& [owner, mask] : masks)
        if (byPath.count(owner)) byPath[owner].mask = mask;
    std::vector<Picture> out;
    for (auto& [path, p] : byPath) out.push_back(std::move(p));
    return out;
}

// The result points into the given vector, so the caller has to keep that vector alive and
// unchanged while using it.
const Picture* Find(const std::vector<Picture>& all, const std::string& path) {
    for (const Picture& p : all)
        if (p.path == path) return &p;
    return nullptr;
}

// Share of pixels that differ clearly between two frames of a strip, within rows [y0, y1).
double FrameDifference(const Pixels& px, int fw, int a, int b, int y0, int y1) {
    long differing = 0, total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < fw; ++x) {
            const unsigned char* p = px.at(a * fw + x, y);
            const unsigned char* q = px.at(b * fw + x, y);
            int d = 0;
            for (int c = 0; c < 4; ++c) d += std::abs(int(p[c]) - int(q[c]));
            // The differences of the four channels are added up: a change of 6 in each makes 24
            // and does not count, 7 in each makes 28 and does. This leaves faint noise out of the
            // share.
            if (d > 24) ++differing;
            ++total;
        }
    }
    // With no rows or columns to compare the share is 0, which fails the callers' minimum and does
    // not pass unnoticed.
    return total ? double(differing) / double(total) : 0.0;
}

TEST(ArtAssets, ManifestListsThePicturesTheWorldAndFilmExpect) {
    const auto all = Manifest();
    ASSERT_FALSE(all.empty()) << "assets/Art/art_manifest.json is missing or empty; run tools/art/render";
    struct Want {
        const char* path;
        int frames;
        int frameWidth;
        int frameHeight;
        bool masked;
    };
    // The explorer's strips are read with the walking controller's defaults: 8 standing
    // poses, 5 (boy) or 4 (girl) sideways, 4 toward and away; the film walks 7.
    const Want wants[] = {
        {"Art/characters/boy_stand", 8, 128, 176, true},
        {"Art/characters/boy_walk_side", 5, 128, 176, true},
        {"Art/characters/boy_walk_front", 4, 128, 176, true},
        {"Art/characters/boy_walk_back", 4, 128, 176, true},
        {"Art/characters/girl_stand", 8, 128, 176, true},
        {"Art/characters/girl_walk_side", 4, 128, 176, true},
        {"Art/characters/girl_walk_front", 4, 128, 176, true},
        {"Art/characters/girl_walk_back", 4, 128, 176, true},
        {"Art/film/boy_walk_film", 7, 128, 176, true},
        {"Art/film/girl_walk_film", 7, 128, 176, true},
        {"Art/film/boy_face_curious", 1, 0, 0, true},
        {"Art/film/boy_face_determined", 1, 0, 0, true},
        {"Art/film/girl_face_curious", 1, 0, 0, true},
        {"Art/film/girl_face_determined", 1, 0, 0, true},
        {"Art/film/boy_hand_open", 1, 0, 0, false},
        {"Art/film/boy_hand_grip", 1, 0, 0, false},
        {"Art/film/girl_hand_open", 1, 0, 0, false},
        {"Art/film/girl_hand_grip", 1, 0, 0, false},
        {"Art/film/glow_object", 1, 0, 0, false},
        {"Art/film/desert_wide", 1, 0, 0, false},
        {"Art/characters/givers/marker", 1, 0, 0, false},
        {"Art/characters/givers/marker_done", 1, 0, 0, false},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(w.path);
        const Picture* p = Find(all, w.path);
        // Ends the test at the first missing picture, since the checks below read through the
        // pointer.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->frames, w.frames);
        // A size of 0 in the table means that this test does not fix it.
        if (w.frameWidth) {
            EXPECT_EQ(p->frameWidth, w.frameWidth);
        }
        if (w.frameHeight) {
            EXPECT_EQ(p->frameHeight, w.frameHeight);
        }
        // Checked both ways: a picture listed without a mask must not have one either.
        EXPECT_EQ(!p->mask.empty(), w.masked);
    }
    // Mission givers: at least eight people, and every station has someone to talk to.
    std::set<std::string> givers, stationsWithGivers;
    for (const Picture& p : all)
        if (p.role == "giver") {
            givers.insert(p.path);
            for (const auto& s : p.sets) stationsWithGivers.insert(s);
        }
    EXPECT_GE(givers.size(), 8u);
    // The names are compared as they are, so a giver in the set "all" does not count as someone
    // for a single station.
    for (const auto& s : kStations) EXPECT_TRUE(stationsWithGivers.count(s)) << s;
}

TEST(ArtAssets, StripsHaveTheirListedLayout) {
    for (const Picture& p : Manifest()) {
        SCOPED_TRACE(p.path);
        ASSERT_GE(p.frames, 1);
        int w = 0, h = 0, n = 0;
        const fs::path file = kAssets / (p.path + ".png");
        // Reads the size from the file's header without decoding the pixels.
        ASSERT_TRUE(stbi_info(file.string().c_str(), &w, &h, &n)) << "cannot read " << file;
        // Eight frames of 128 by 176 have to be a file of 1024 by 176.
        EXPECT_EQ(w, p.frames * p.frameWidth);
        EXPECT_EQ(h, p.frameHeight);
        for (const auto& s : p.sets) {
            const bool known = s == "all" || s == "film" || s == "menu" ||
                               std::find(kStations.begin(), kStations.end(), s) != kStations.end();
            EXPECT_TRUE(known) << "unknown set " << s;
        }
    }
}

TEST(ArtAssets, WindMasksMatchTheirStripAndCarryWeightOnlyInRed) {
    int masks = 0;
    for (const Picture& p : Manifest()) {
        if (p.mask.empty()) continue;
        SCOPED_TRACE(p.mask);
        ++masks;
        int sw = 0, sh = 0, n = 0;
        ASSERT_TRUE(stbi_info((kAssets / (p.path + ".png")).string().c_str(), &sw, &sh, &n));
        const Pixels m = Load(p.mask);
        ASSERT_TRUE(m.data) << "cannot read the mask";
        EXPECT_EQ(m.w, sw);
        EXPECT_EQ(m.h, sh);
        // Pixels are counted and judged after the loop, so a faulty mask gives one message with a
        // number and not one for each pixel.
        long bad = 0, weighted = 0;
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                const unsigned char* q = m.at(x, y);
                if (q[1] != 0 || q[2] != 0 || q[3] != 255) ++bad;
                if (q[0] > 0) ++weighted;
            }
        EXPECT_EQ(bad, 0) << "pixels with green, blue or transparency";
        EXPECT_GT(weighted, 0) << "a mask that moves nothing";
    }
    // Without this the test would pass when no picture has a mask and nothing was checked.
    EXPECT_GT(masks, 0);
}

TEST(ArtAssets, ConsecutiveFramesDiffer) {
    for (const Picture& p : Manifest()) {
        if (p.frames < 2) continue;
        SCOPED_TRACE(p.path);
        const Pixels px = Load(p.path);
        ASSERT_TRUE(px.data);
        // FrameDifference finds a frame by its offset and checks no bounds, so a narrower file
        // would send it to wrong pixels or past the buffer.
        ASSERT_EQ(px.w, p.frames * p.frameWidth);
        // Compares neighbours only, seven pairs for eight frames; last and first are not compared.
        // In a frame of 128 by 176, 0.002 of 22528 pixels is 45.06, so at least 46 must change.
        for (int f = 0; f + 1 < p.frames; ++f)
            EXPECT_GT(FrameDifference(px, p.frameWidth, f, f + 1, 0, px.h), 0.002)
                << "frames " << f << " and " << f + 1 << " look the same";
    }
}

TEST(ArtAssets, ExplorerWalksMoveTheFeet) {
    // A walk whose frames differ only in the face would slide across the ground: the
    // lowest quarter of the frame (feet and hem) must change from frame to frame.
    for (const Picture& p : Manifest()) {
        // Searching backward from position 0 can match only at the start, so this keeps the roles
        // that begin with "walk".
        if (p.role.rfind("walk", 0) != 0) continue;
        SCOPED_TRACE(p.path);
        const Pixels px = Load(p.path);
        ASSERT_TRUE(px.data);
        // Row 0 is the top, so the feet are in the last rows: for a height of 176 these are rows
        // 132 to 175.
        const int y0 = px.h * 3 / 4;
        // The remainder pairs the last frame with the first, because a walk repeats. A walk of a
        // single frame is compared with itself and fails. For frames of 128 by 176 the limit means
        // 57 of the 5632 pixels.
        for (int f = 0; f < p.frames; ++f)
            EXPECT_GT(FrameDifference(px, p.frameWidth, f, (f + 1) % p.frames, y0, px.h), 0.01)
                << "feet of frames " << f << " and " << (f + 1) % p.frames;
    }
}

TEST(ArtAssets, EachStationDecodesUnderFortyMegabytes) {
    const auto all = Manifest();
    ASSERT_FALSE(all.empty());
    auto bytes = [](const std::string& path) -> std::uint64_t {
        int w = 0, h = 0, n = 0;
        // An unreadable picture adds nothing here; the layout test is the one that reports it.
        if (!stbi_info((kAssets / (path + ".png")).string().c_str(), &w, &h, &n)) return 0;
        // Widened before multiplying, so a large picture can't overflow an int. A strip of 1024 by
        // 176 takes 720896 bytes.
        return std::uint64_t(w) * std::uint64_t(h) * 4u;
    };
    for (const auto& station : kStations) {
        std::uint64_t total = 0;
        for (const Picture& p : all) {
            const bool used = std::find(p.sets.begin(), p.sets.end(), station) != p.sets.end() ||
                              std::find(p.sets.begin(), p.sets.end(), "all") != p.sets.end();
            if (!used) continue;
            total += bytes(p.path);
            // A mask is a texture of its own and costs as much as its strip. One shared by two
            // pictures is counted twice.
            if (!p.mask.empty()) total += bytes(p.mask);
        }
        EXPECT_LT(total, 40ull * 1024 * 1024) << station << " decodes to " << total << " bytes";
        // Puts the total into the test report, so the room left under the limit can be read even
        // when the test passes.
        RecordProperty(station, std::to_string(total));
    }
}

}  // namespace
