// TrueType glyphs via SDL_ttf, packed on demand into one growing page per size.
#include "engine/text/TrueTypeFont.h"

#include "engine/assets/FileBytes.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

// Renders glyphs with SDL_ttf when they are first needed and packs them into a page per pixel
// size, from which textures are cut. Callers pass sizes in points; these are rounded to pixels to
// find or open a face, and the pixel metrics are scaled back to points on the way out. prepare
// does the rendering and packing, and glyph falls back on it for a character not seen before.
// Faces share the font file's bytes and are limited in number, the least recently used being
// dropped first.
constexpr std::size_t kMaxFontFileBytes = 32u * 1024u * 1024u;
constexpr int kMaxPageSide = 4096;
constexpr int kGlyphGap = 1;  // transparent pixels between glyphs so smoothing does not bleed

// Values up to 1 give 1, and 384 gives 512. v must not exceed 2^30, the largest power an int can
// hold.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

// One pixel size: its SDL_ttf face, its page and its glyphs, all measured in pixels.
struct TrueTypeFont::Face {
    TTF_Font* ttf = nullptr;
    int pixels = 0;
    float lineSkip = 0, ascent = 0;
    std::shared_ptr<TexturePage> page;
    // The next free spot on the current row, and the tallest glyph in that row, which decides
    // where the next row starts.
    int shelfX = kGlyphGap, shelfY = kGlyphGap, shelfHeight = 0;
    std::unordered_map<char32_t, Glyph> glyphs;  // offsets and sizes in pixels
    std::uint64_t lastUse = 0;
    // Characters that could not be provided, rendered or placed; they are not tried again while
    // this face lives.
    std::unordered_set<char32_t> missing;
    bool reportedFull = false;

    ~Face() {
        if (ttf) TTF_CloseFont(ttf);
    }
};

std::shared_ptr<TrueTypeFont> TrueTypeFont::open(std::string name, const std::string& path, float pixelScale) {
    std::string error;
    auto bytes = readFileBytes(path, kMaxFontFileBytes, error);
    if (!bytes) {
        log("TrueType font " + path + ": " + error);
        return nullptr;
    }
    // Written as a negated comparison so that NaN also falls back to 1.
    if (!(pixelScale > 0) || !std::isfinite(pixelScale)) pixelScale = 1;
    std::shared_ptr<TrueTypeFont> font(new TrueTypeFont(std::move(name), std::move(*bytes), pixelScale));
    if (TTF_Init() != 0) {
        log("TrueType font " + path + ": SDL_ttf failed to start: " + TTF_GetError());
        return nullptr;
    }
    // Set only after a successful start, so the destructor balances TTF_Init with one TTF_Quit and
    // skips it on the failure path above. face() also refuses to open anything until it is set.
    font->ttfReady_ = true;
    // Opening the default size checks that the file really is a font.
    if (!font->face(kDefaultSize)) {
        log("TrueType font " + path + ": not a usable TrueType font");
        return nullptr;
    }
    return font;
}

TrueTypeFont::TrueTypeFont(std::string name, std::string bytes, float pixelScale)
    : Font(std::move(name)), bytes_(std::move(bytes)), pixelScale_(pixelScale) {}

TrueTypeFont::~TrueTypeFont() {
    faces_.clear();  // faces close before the library they belong to
    if (ttfReady_) TTF_Quit();
}

int TrueTypeFont::pixelsFor(float size) const {
    size = resolvedSize(size);
    if (!std::isfinite(size)) size = kDefaultSize;
    // Capping at 1.0e6 before rounding keeps the integer conversion in range. Size 12.4 at scale 2
    // is 24.8, which becomes 25 pixels.
    return std::clamp(static_cast<int>(std::lround(std::min(size * pixelScale_, 1.0e6f))), 1, kMaxPixelSize);
}

float TrueTypeFont::pointsPerPixel(float size) const {
    size = resolvedSize(size);
    if (!std::isfinite(size)) size = kDefaultSize;
    // Divides by the pixels really used, so rounding and clamping cancel out: 12.4 points over 25
    // pixels is 0.496 points each.
    return size / static_cast<float>(pixelsFor(size));
}

TrueTypeFont::Face* TrueTypeFont::face(float size) {
    const int pixels = pixelsFor(size);
    // Sizes that round to the same pixel count share one face and one page.
    if (auto it = faces_.find(pixels); it != faces_.end()) {
        it->second->lastUse = ++useClock_;
        return it->second.get();
    }
    if (!ttfReady_) return nullptr;
    if (faces_.size() >= kMaxFaces) {
        // A size animated through many values must not keep a page for each: drop the face used
        // longest ago. Text already laid out with it keeps its page alive and still draws.
        auto oldest = std::min_element(faces_.begin(), faces_.end(),
                                       [](const auto& a, const auto& b) { return a.second->lastUse < b.second->lastUse; });
        // This frees the Face, so a pointer returned by an earlier face() call must not be kept
        // across a call for another size.
        faces_.erase(oldest);
    }
    // SDL reads straight from bytes_, which must stay unchanged for as long as a face is open. The
    // 1 passed below makes SDL_ttf close rw itself.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    TTF_Font* ttf = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
    if (!ttf) return nullptr;
    auto face = std::make_unique<Face>();
    face->ttf = ttf;
    face->pixels = pixels;
    face->lastUse = ++useClock_;
    face->lineSkip = static_cast<float>(TTF_FontLineSkip(ttf));
    face->ascent = static_cast<float>(TTF_FontAscent(ttf));
    const int lineHeight = std::max(1, TTF_FontHeight(ttf));
    // Room for roughly sixteen glyphs across: 24 pixels gives 384, rounded up to 512. The width is
    // final, as the page later grows in height only.
    const int width = std::clamp(nextPowerOfTwo(pixels * 16), 256, 2048);
    const int height = std::clamp(nextPowerOfTwo((lineHeight + kGlyphGap) * 4), 64, kMaxPageSide);
    face->page = TexturePage::blank(width, height, pixelScale_);
    Face* raw = face.get();
    // Must be stored before prepare runs, because prepare calls face() for the same size and would
    // otherwise open it again. raw stays valid since the map owns the Face through a pointer.
    faces_.emplace(pixels, std::move(face));

    // Most text is ASCII: rasterising it up front keeps the page from changing later.
    std::u32string ascii;
    for (char32_t c = 32; c < 127; ++c) ascii.push_back(c);
    prepare(ascii, size);
    return raw;
}

void TrueTypeFont::prepare(std::u32string_view text, float size) {
    Face* f = face(size);
    if (!f) return;
    for (char32_t c : text) {
        if (c == U'\n' || c == U'\r' || f->glyphs.count(c) || f->missing.count(c)) continue;
        if (c > 0x10FFFF || !TTF_GlyphIsProvided32(f->ttf, c)) {
            f->missing.insert(c);
            continue;
        }
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(f->ttf, c, &minX, &maxX, &minY, &maxY, &advance) != 0) {
            f->missing.insert(c);
            continue;
        }
        Glyph glyph;
        glyph.xAdvance = static_cast<float>(advance);
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f->ttf, c, SDL_Color{255, 255, 255, 255});
        // RGBA32 fixes the byte order as red, green, blue, alpha on any platform, so byte 3 of a
        // pixel is its alpha and rows can be copied as they are.
        SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (rendered) SDL_FreeSurface(rendered);
        if (!rgba) {
            f->missing.insert(c);
            continue;
        }
        const int w = rgba->w, h = rgba->h;
        // A glyph with no visible pixel takes no page space; it is stored with its advance and a
        // null texture.
        bool ink = false;
        for (int y = 0; y < h && !ink; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
            for (int x = 0; x < w; ++x) {
                if (row[x * 4 + 3] != 0) {
                    ink = true;
                    break;
                }
            }
        }
        if (ink) {
            TexturePage& page = *f->page;
            const int pageW = page.pixelWidth();
            // Starts a new row when the glyph and its gap do not fit: at x 240 on a page 256 wide,
            // a glyph of 20 needs 261, so it moves to x 1 below the tallest glyph of this row.
            if (f->shelfX + w + kGlyphGap > pageW) {
                f->shelfX = kGlyphGap;
                f->shelfY += f->shelfHeight + kGlyphGap;
                f->shelfHeight = 0;
            }
            const int neededH = f->shelfY + h + kGlyphGap;
            // Only this character is given up; a smaller one may still fit later. The message is
            // logged once per face.
            if (w + 2 * kGlyphGap > pageW || neededH > kMaxPageSide) {
                if (!f->reportedFull) {
                    log("font " + name() + ": glyph page full at size " + std::to_string(size) +
                        "; further glyphs are skipped");
                    f->reportedFull = true;
                }
                SDL_FreeSurface(rgba);
                f->missing.insert(c);
                continue;
            }
            if (neededH > page.pixelHeight()) {
                // Grow downwards; glyph regions are in pixels, so textures already handed out stay valid.
                ImageData grown(pageW, std::min(kMaxPageSide, nextPowerOfTwo(neededH)));
                // The width is unchanged, so every old row keeps its offset and one block copy
                // preserves the glyphs already packed.
                std::memcpy(grown.rgba.data(), page.image().rgba.data(), page.image().rgba.size());
                page.replaceImage(std::move(grown));
            }
            // Fetched after any growth, since replaceImage swaps the pixels that are written here.
            ImageData& image = page.editImage();
            for (int y = 0; y < h; ++y) {
                // Copied row by row because the surface's pitch may be wider than its pixels, and
                // the page's rows are longer.
                const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
                uint8_t* dst = image.rgba.data() +
                               (static_cast<std::size_t>(f->shelfY + y) * static_cast<std::size_t>(pageW) +
                                static_cast<std::size_t>(f->shelfX)) * 4;
                std::memcpy(dst, src, static_cast<std::size_t>(w) * 4);
            }
            glyph.texture = Texture::fromRegion(
                f->page, Rect{static_cast<float>(f->shelfX), static_cast<float>(f->shelfY), static_cast<float>(w),
                              static_cast<float>(h)});
            glyph.width = static_cast<float>(w);
            glyph.height = static_cast<float>(h);
            f->shelfX += w + kGlyphGap;
            f->shelfHeight = std::max(f->shelfHeight, h);
        }
        SDL_FreeSurface(rgba);
        f->glyphs.emplace(c, std::move(glyph));
    }
}

float TrueTypeFont::lineHeight(float size) {
    Face* f = face(size);
    return f ? f->lineSkip * pointsPerPixel(size) : 0.0f;
}

float TrueTypeFont::baseline(float size) {
    Face* f = face(size);
    return f ? f->ascent * pointsPerPixel(size) : 0.0f;
}

std::optional<Glyph> TrueTypeFont::glyph(char32_t c, float size) {
    Face* f = face(size);
    if (!f) return std::nullopt;
    auto it = f->glyphs.find(c);
    // Renders a character that no prepare call has covered, then looks again, since prepare may
    // have put it in missing instead.
    if (it == f->glyphs.end() && !f->missing.count(c)) {
        const char32_t one[1] = {c};
        prepare(std::u32string_view(one, 1), size);
        it = f->glyphs.find(c);
    }
    if (it == f->glyphs.end()) {
        reportMissingGlyph(c);
        return std::nullopt;
    }
    return it->second.scaled(pointsPerPixel(size));
}

float TrueTypeFont::kerning(char32_t first, char32_t second, float size) {
    Face* f = face(size);
    if (!f) return 0;
    // SDL_ttf gives kerning in pixels of this face, so it is scaled to points like the other
    // metrics.
    const int k = TTF_GetFontKerningSizeGlyphs32(f->ttf, first, second);
    return k != 0 ? static_cast<float>(k) * pointsPerPixel(size) : 0.0f;
}

std::shared_ptr<TexturePage> TrueTypeFont::pageFor(float size) {
    Face* f = face(size);
    // The caller shares ownership, so the page outlives the face if that is dropped; nullptr means
    // the face could not be opened.
    return f ? f->page : nullptr;
}

}  // namespace engine
