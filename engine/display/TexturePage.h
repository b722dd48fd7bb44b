// One atlas page, font page or rendered drawing: pixels kept on the CPU plus the scale they were made at.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/display/ImageData.h"

namespace engine {

// Backends cache one GPU texture per page id and re-upload when `version()` changes, so a page whose
// pixels grow (a font page gaining glyphs) or a lost GPU context is handled by the backend alone.
class TexturePage : public std::enable_shared_from_this<TexturePage> {
public:
    // `scale` is pixels per point (an atlas made for 2x assets has scale 2).
    static std::shared_ptr<TexturePage> fromImage(ImageData image, float scale = 1.0f);
    // A transparent page of the given pixel size.
    static std::shared_ptr<TexturePage> blank(int pixelWidth, int pixelHeight, float scale = 1.0f);

    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;

    uint64_t id() const { return id_; }
    int pixelWidth() const { return image_.width; }
    int pixelHeight() const { return image_.height; }
    float scale() const { return scale_; }
    float width() const { return static_cast<float>(image_.width) / scale_; }
    float height() const { return static_cast<float>(image_.height) / scale_; }

    // Pages drawn with smoothing off (bitmap fonts) keep crisp pixels; images may override per node.
    bool smoothing = true;

    const ImageData& image() const { return image_; }
    // Changes the pixels; the size may change too. Bumps the version so backends re-upload.
    ImageData& editImage() {
        ++version_;
        return image_;
    }
    void replaceImage(ImageData image) {
        image_ = std::move(image);
        ++version_;
    }
    uint64_t version() const { return version_; }

    // Something made from this page and shared by all who use it (a glyph shadow mask), kept as long as
    // the page lives. `key` names what it is; nullptr when nothing was kept under it.
    std::shared_ptr<void> derived(uint64_t key) const {
        for (const auto& [k, v] : derived_)
            if (k == key) return v;
        return nullptr;
    }
    void keepDerived(uint64_t key, std::shared_ptr<void> value) const { derived_.emplace_back(key, std::move(value)); }

private:
    TexturePage(ImageData image, float scale);

    uint64_t id_;
    uint64_t version_ = 1;
    float scale_;
    ImageData image_;
    mutable std::vector<std::pair<uint64_t, std::shared_ptr<void>>> derived_;
};

}  // namespace engine
