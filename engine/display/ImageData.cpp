// PNG loading and saving through SDL_image, and small pixel helpers.
#include "engine/display/ImageData.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

// Keeps pixels as RGBA bytes and moves them to and from image files. Both loaders open an SDL
// stream and hand the decoded surface to fromSurface, which converts it to the byte order used
// here or logs and returns nullopt. The premultiplied flag records which form the colours are in,
// so the two alpha conversions can be called repeatedly without being applied twice. Saving
// converts a copy to straight alpha. Negative sizes are taken as 0, which gives an empty image.
ImageData::ImageData(int w, int h, Color c) : width(std::max(0, w)), height(std::max(0, h)) {
    rgba.resize(static_cast<size_t>(width) * height * 4);
    fill(c);
}

Color ImageData::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void ImageData::setPixel(int x, int y, Color c) {
    // Writes outside the image are dropped, so callers may draw over the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void ImageData::fill(Color c) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = c.a;
    }
}

void ImageData::premultiply() {
    if (premultiplied) return;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        // Adding 127 before the division rounds to nearest: 200 at alpha 128 gives 25727 / 255 =
        // 100.
        for (int k = 0; k < 3; ++k) rgba[i + k] = static_cast<uint8_t>((rgba[i + k] * a + 127) / 255);
    }
    premultiplied = true;
}

void ImageData::unpremultiply() {
    if (!premultiplied) return;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        // Alpha 0 would divide by zero and has no colour to recover; at 255 both forms are equal.
        if (a == 0 || a == 255) continue;
        // The cap matters where a channel is larger than its alpha. Rounding loses precision on
        // the way: 100 at alpha 128 returns as 199, though 200 premultiplies to 100.
        for (int k = 0; k < 3; ++k) rgba[i + k] = static_cast<uint8_t>(std::min(255u, (rgba[i + k] * 255 + a / 2) / a));
    }
    premultiplied = false;
}

namespace {

// Takes ownership of `loaded` and frees it on both outcomes of the conversion. A null surface is
// accepted and reported as a decoding failure, so callers can pass the decoder's result directly.
std::optional<ImageData> fromSurface(SDL_Surface* loaded, const std::string& name) {
    if (!loaded) {
        log("image load failed: " + name + " (" + SDL_GetError() + ")");
        return std::nullopt;
    }
    // RGBA32 means the bytes R, G, B, A in memory on either endianness, which is the layout of
    // `rgba`.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!conv) {
        log("image load failed: " + name + " (" + SDL_GetError() + ")");
        return std::nullopt;
    }
    ImageData img;
    img.width = conv->w;
    img.height = conv->h;
    img.rgba.resize(static_cast<size_t>(conv->w) * conv->h * 4);
    SDL_LockSurface(conv);
    // Copied row by row because a surface's pitch may be wider than its pixels, while `rgba` has
    // no gaps between rows.
    for (int y = 0; y < conv->h; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * conv->w * 4], static_cast<uint8_t*>(conv->pixels) + y * conv->pitch,
                    static_cast<size_t>(conv->w) * 4);
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    if (img.empty()) {
        log("image load failed: " + name + " (empty image)");
        return std::nullopt;
    }
    return img;
}

}  // namespace

std::optional<ImageData> ImageData::loadPng(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        log("image load failed: " + path + " (cannot open file)");
        return std::nullopt;
    }
    // The 1 makes SDL_image close the stream, whether or not decoding succeeds.
    return fromSurface(IMG_Load_RW(rw, 1), path);
}

std::optional<ImageData> ImageData::loadPngFromMemory(const void* bytes, size_t size, const std::string& name) {
    // SDL takes the size as an int, so larger buffers are refused before the cast below.
    if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        log("image load failed: " + name + " (no data)");
        return std::nullopt;
    }
    // The stream reads the caller's bytes in place; they must stay valid until this call returns.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) {
        log("image load failed: " + name + " (" + SDL_GetError() + ")");
        return std::nullopt;
    }
    return fromSurface(IMG_Load_RW(rw, 1), name);
}

bool ImageData::savePng(const std::string& path) const {
    if (empty()) {
        log("image save failed: " + path + " (empty image)");
        return false;
    }
    // PNG stores straight alpha and this method is const, so the conversion happens on a copy.
    ImageData straight = *this;
    straight.unpremultiply();
    // The surface borrows the pixels of `straight`, which must outlive it; freeing the surface
    // leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(straight.rgba.data(), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("image save failed: " + path + " (" + SDL_GetError() + ")");
        return false;
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        log("image save failed: " + path + " (" + SDL_GetError() + ")");
        return false;
    }
    return true;
}

}  // namespace engine
