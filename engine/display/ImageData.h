// CPU-side RGBA8 pixels: what atlas pages, font pages and render targets keep so any backend can (re)upload them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

// Row-major RGBA8, 4 bytes per pixel, no padding. `premultiplied` says whether the colour channels are
// already multiplied by alpha (the engine keeps straight alpha everywhere unless noted).
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool premultiplied = false;

    ImageData() = default;
    ImageData(int w, int h, Color fill = {0, 0, 0, 0});

    bool empty() const { return width <= 0 || height <= 0; }
    Color pixel(int x, int y) const;  // transparent black outside the image
    void setPixel(int x, int y, Color c);
    void fill(Color c);

    // Loads a PNG (or any format SDL_image reads). A missing, truncated or garbage file gives one log line
    // naming it and nullopt.
    static std::optional<ImageData> loadPng(const std::string& path);
    // Decodes an in-memory image; `name` is only used in the log line on failure.
    static std::optional<ImageData> loadPngFromMemory(const void* bytes, size_t size, const std::string& name);
    // Writes a PNG; failure gives one log line naming the file and false.
    bool savePng(const std::string& path) const;

    void premultiply();
    void unpremultiply();
};

}  // namespace engine
