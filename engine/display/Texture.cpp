// Texture regions: validation against the page and normalised coordinates.
#include "engine/display/Texture.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Descriptors written by packers sometimes carry rounding noise; a hundredth of a pixel is not an error.
constexpr float kSlack = 0.01f;

std::string describe(const Rect& r) {
    auto f = [](float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return f(r.x) + "," + f(r.y) + " " + f(r.width) + "x" + f(r.height);
}

}  // namespace

TextureRef Texture::fromPage(std::shared_ptr<TexturePage> page) {
    if (!page) return nullptr;
    auto t = std::make_shared<Texture>();
    // The size has to be read here, because the next line moves `page` away.
    t->region = {0, 0, static_cast<float>(page->pixelWidth()), static_cast<float>(page->pixelHeight())};
    t->page = std::move(page);
    return t;
}

TextureRef Texture::fromRegion(std::shared_ptr<TexturePage> page, Rect r, std::optional<Rect> frame, const char* name) {
    if (!page) return nullptr;
    const float pw = static_cast<float>(page->pixelWidth()), ph = static_cast<float>(page->pixelHeight());
    // Comparisons with NaN are false, so the range test below would let a NaN rectangle through
    // without this.
    const bool finite = std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
    if (!finite || r.width <= 0 || r.height <= 0 || r.x < -kSlack || r.y < -kSlack || r.right() > pw + kSlack ||
        r.bottom() > ph + kSlack) {
        log(std::string("texture region outside its page: ") + (name ? name : "(unnamed)") + " " + describe(r) +
            " on a page of " + std::to_string(page->pixelWidth()) + "x" + std::to_string(page->pixelHeight()));
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->page = std::move(page);
    t->region = r;
    // A frame without a positive size is dropped, so width() and height() fall back to the region.
    if (frame && frame->width > 0 && frame->height > 0) t->frame = frame;
    return t;
}

// `r` counts from the parent's region, not from its frame. With a parent region at (100, 40) and
// scale 2, r = {10, 5, 20, 20} becomes {20, 10, 40, 40} in pixels and lands at (120, 50) on the
// page.
TextureRef Texture::subTexture(const TextureRef& parent, Rect r, std::optional<Rect> frame) {
    if (!parent) return nullptr;
    const float s = parent->scale();
    const Rect px{r.x * s, r.y * s, r.width * s, r.height * s};
    // fromRegion only knows the page's edges; this test stops a region from reaching into the
    // parent's neighbours on an atlas. NaN passes here but is refused there.
    if (px.x < -kSlack || px.y < -kSlack || px.right() > parent->region.width + kSlack ||
        px.bottom() > parent->region.height + kSlack || px.width <= 0 || px.height <= 0) {
        log("sub-texture region outside its parent: " + describe(r) + " in " +
            describe({0, 0, parent->region.width / s, parent->region.height / s}));
        return nullptr;
    }
    return fromRegion(parent->page, {parent->region.x + px.x, parent->region.y + px.y, px.width, px.height}, frame);
}

// A region at x = 64 on a page 256 pixels wide gives u = 0.25. A missing or empty page answers the
// full square instead of dividing by zero.
Rect Texture::uvRect() const {
    if (!page || page->pixelWidth() <= 0 || page->pixelHeight() <= 0) return {0, 0, 1, 1};
    const float pw = static_cast<float>(page->pixelWidth()), ph = static_cast<float>(page->pixelHeight());
    return {region.x / pw, region.y / ph, region.width / pw, region.height / ph};
}

}  // namespace engine
