// An outline TrueType font drawn at any size: glyphs are rasterised on demand into one page per size.
#pragma once

#include "engine/text/Font.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

// Each pixel size gets its own face and glyph page, so text of one font and size batches into one
// draw call like bitmap text. `pixelScale` is output pixels per point (the asset scale): glyphs
// are rasterised at size x pixelScale pixels and their page carries that scale.
class TrueTypeFont : public Font {
public:
    // nullptr and one log line naming the file when it is missing or not a usable font.
    static std::shared_ptr<TrueTypeFont> open(std::string name, const std::string& path, float pixelScale = 1.0f);
    ~TrueTypeFont() override;

    bool smoothing() const override { return true; }
    float nativeSize() const override { return kDefaultSize; }
    float lineHeight(float size) override;
    float baseline(float size) override;
    std::optional<Glyph> glyph(char32_t c, float size) override;
    float kerning(char32_t first, char32_t second, float size) override;
    void prepare(std::u32string_view text, float size) override;

    float pixelScale() const { return pixelScale_; }
    // The glyph page of one size (nullptr before that size was used); for tests and tools.
    std::shared_ptr<TexturePage> pageFor(float size);

    static constexpr float kDefaultSize = 12.0f;
    // Bigger requests are rasterised at this many pixels and scaled up.
    static constexpr int kMaxPixelSize = 256;
    // Faces (and pages) kept at once; sizes beyond that replace the one used longest ago.
    static constexpr std::size_t kMaxFaces = 16;

private:
    struct Face;
    TrueTypeFont(std::string name, std::string bytes, float pixelScale);
    Face* face(float size);
    int pixelsFor(float size) const;
    float pointsPerPixel(float size) const;

    std::string bytes_;  // the font file; SDL_ttf reads from it for every size
    float pixelScale_;
    std::map<int, std::unique_ptr<Face>> faces_;  // by pixel size
    std::uint64_t useClock_ = 0;
    bool ttfReady_ = false;
};

}  // namespace engine
