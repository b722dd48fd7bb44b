// One atlas page, font page or rendered drawing: pixels kept on the CPU plus the scale they were made at.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/display/DisplayChanges.h"
#include "engine/display/ImageData.h"

namespace engine {

// Backends cache one GPU texture per page id and re-upload when `version()` changes, so a page whose
// pixels grow (a font page gaining glyphs) or a lost GPU context is handled by the backend alone.
// A drawing kept on the GPU (a render target a backend made) has no CPU pixels: it exists only in the
// backend that made it, its colours are premultiplied by alpha, and it is lost with the device.
class TexturePage : public std::enable_shared_from_this<TexturePage> {
public:
    // `scale` is pixels per point (an atlas made for 2x assets has scale 2).
    static std::shared_ptr<TexturePage> fromImage(ImageData image, float scale = 1.0f);
    // A transparent page of the given pixel size.
    static std::shared_ptr<TexturePage> blank(int pixelWidth, int pixelHeight, float scale = 1.0f);
    // A page whose pixels live only in the backend with serial `backendSerial`.
    static std::shared_ptr<TexturePage> onGpu(int pixelWidth, int pixelHeight, uint64_t backendSerial);

    TexturePage(const TexturePage&) = delete;
    TexturePage& operator=(const TexturePage&) = delete;

    uint64_t id() const { return id_; }
    int pixelWidth() const { return gpuOwner_ ? gpuWidth_ : image_.width; }
    int pixelHeight() const { return gpuOwner_ ? gpuHeight_ : image_.height; }
    float scale() const { return scale_; }
    float width() const { return static_cast<float>(pixelWidth()) / scale_; }
    float height() const { return static_cast<float>(pixelHeight()) / scale_; }

    // Whether the pixels exist only on the GPU, and the serial of the backend that holds them (0: none).
    bool onGpuOnly() const { return gpuOwner_ != 0; }
    uint64_t gpuOwner() const { return gpuOwner_; }
    // Colours multiplied by alpha: drawn with premultiplied blending and premultiplied tints.
    bool premultiplied() const { return gpuOwner_ != 0 || image_.premultiplied; }

    // Pages drawn with smoothing off (bitmap fonts) keep crisp pixels; images may override per node.
    bool smoothing = true;

    const ImageData& image() const { return image_; }
    // Changes the pixels; the size may change too. Bumps the version so backends re-upload.
    ImageData& editImage() {
        ++version_;
        DisplayChanges::note();
        return image_;
    }
    void replaceImage(ImageData image) {
        image_ = std::move(image);
        ++version_;
        DisplayChanges::note();
    }
    // Marks a GPU drawing redrawn (its content changed without CPU pixels).
    void markRedrawn() {
        ++version_;
        DisplayChanges::note();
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
    uint64_t gpuOwner_ = 0;
    int gpuWidth_ = 0, gpuHeight_ = 0;
    mutable std::vector<std::pair<uint64_t, std::shared_ptr<void>>> derived_;
};

}  // namespace engine
