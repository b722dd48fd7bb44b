// Inner-shadow masks: computed per glyph region on the CPU once, then drawn like any glyph page.
#include "engine/text/InnerShadowPage.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Keys of derived data on a page: a tag in the top byte, then the offset.
uint64_t maskKey(int dx, int dy) {
    // Narrowing to 16 bits before widening keeps a negative offset from sign-extending over the
    // tag: dx -1 and dy 2 give 0x15000000FFFF0002.
    return (uint64_t{0x15} << 56) | (static_cast<uint64_t>(static_cast<uint16_t>(dx)) << 16) |
           static_cast<uint64_t>(static_cast<uint16_t>(dy));
}

uint64_t regionKey(int x, int y, int w, int h) {
    // Each value gets its own 16 bits, so keys are unique for coordinates and sizes up to 65535.
    auto k = [](int v) { return static_cast<uint64_t>(static_cast<uint16_t>(v)); };
    return (k(x) << 48) | (k(y) << 32) | (k(w) << 16) | k(h);
}

}  // namespace

std::shared_ptr<InnerShadowPage> InnerShadowPage::of(const std::shared_ptr<TexturePage>& source, int dx, int dy) {
    if (!source) return nullptr;
    const uint64_t key = maskKey(dx, dy);
    // The cast is unchecked, so nothing but these masks may be kept on a page under this tag.
    if (auto kept = source->derived(key)) return std::static_pointer_cast<InnerShadowPage>(kept);
    auto made = std::make_shared<InnerShadowPage>(source, dx, dy);
    // The page holds the mask while the mask holds the page only weakly, so the two do not keep
    // each other alive.
    source->keepDerived(key, made);
    return made;
}

InnerShadowPage::InnerShadowPage(std::weak_ptr<TexturePage> source, int dx, int dy)
    : source_(std::move(source)), dx_(dx), dy_(dy) {
    sync();
}

void InnerShadowPage::sync() {
    const auto source = source_.lock();
    if (!source) {
        mask_.reset();
        return;
    }
    // The mask test forces the first build even if the page's version equals the initial 0.
    if (mask_ && source->version() == sourceVersion_) return;
    sourceVersion_ = source->version();
    ++generation_;
    // Must go together with blanking the mask, or prepare would skip regions whose pixels are now
    // empty.
    done_.clear();
    ImageData blank(source->pixelWidth(), source->pixelHeight(), Color{255, 255, 255, 0});
    if (mask_)
        mask_->replaceImage(std::move(blank));
    else
        mask_ = TexturePage::fromImage(std::move(blank), source->scale());
    mask_->smoothing = source->smoothing;
}

void InnerShadowPage::prepare(const Rect& region) {
    const auto source = source_.lock();
    if (!source || !mask_) return;
    const ImageData& src = source->image();
    // Rounds outwards to whole pixels and clips to the page: x 3.4 with width 5 covers pixels 3 to
    // 8.
    const int x0 = std::max(0, static_cast<int>(std::floor(region.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(region.y)));
    const int x1 = std::min(src.width, static_cast<int>(std::ceil(region.right())));
    const int y1 = std::min(src.height, static_cast<int>(std::ceil(region.bottom())));
    if (x1 <= x0 || y1 <= y0 || src.rgba.empty()) return;
    if (!done_.insert(regionKey(x0, y0, x1 - x0, y1 - y0)).second) return;
    ImageData& out = mask_->editImage();
    // A source resized since the last sync no longer matches the mask pixel for pixel; sync makes
    // a new blank of the right size and forgets the finished regions.
    if (out.width != src.width || out.height != src.height) return;
    // Outside the glyph's own region counts as empty, so a neighbour in the atlas never leaks in.
    auto alphaAt = [&](int x, int y) -> unsigned {
        if (x < x0 || y < y0 || x >= x1 || y >= y1) return 0;
        return src.rgba[(static_cast<size_t>(y) * src.width + x) * 4 + 3];
    };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned a = alphaAt(x, y);
            // With dx_ 2, the two leftmost columns sample outside the region, read 0 and so get
            // the full shadow.
            const unsigned lit = alphaAt(x - dx_, y - dy_);
            // Adding 127 rounds to nearest: a 200 and lit 100 give (200 * 155 + 127) / 255 = 122.
            // Where both are 255 the result is 0.
            out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + 3] = static_cast<uint8_t>((a * (255 - lit) + 127) / 255);
        }
}

}  // namespace engine
