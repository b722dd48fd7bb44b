// SDL_Renderer drawing: one SDL_RenderGeometry call per batch, page uploads cached by page id and version.
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/display/TexturePage.h"

namespace engine {

// Our vertex is handed to SDL as is.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, bool owns) : renderer_(renderer), owns_(owns) {}

SdlRenderBackend::~SdlRenderBackend() {
    releaseGpuTextures();
    if (owns_ && renderer_) SDL_DestroyRenderer(renderer_);
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        log(std::string("accelerated renderer unavailable, using software: ") + SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!r) {
        log(std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlRenderBackend>(r, true);
}

int SdlRenderBackend::outputWidth() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderBackend::outputHeight() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderBackend::beginFrame(int, int, Color clear) {
    current_ = {};
    if (!renderer_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::submit(const DrawList& list) { draw(list, current_); }

void SdlRenderBackend::endFrame() {
    last_ = current_;
    if (renderer_ && present_) SDL_RenderPresent(renderer_);
    if (++framesSinceSweep_ >= 60) sweep();
}

SDL_Texture* SdlRenderBackend::textureFor(const TexturePage& page) {
    GpuTexture& g = textures_[page.id()];
    // A page that could not be uploaded is not tried (and logged) again until its pixels change.
    if (g.version == page.version()) return g.texture;
    const ImageData& img = page.image();
    g.page = page.weak_from_this();
    if (img.empty()) {
        g.version = page.version();
        return nullptr;
    }
    if (g.texture && (g.width != img.width || g.height != img.height)) {
        SDL_DestroyTexture(g.texture);
        g.texture = nullptr;
    }
    if (!g.texture) {
        g.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (!g.texture) {
            log("texture upload failed: " + std::to_string(img.width) + "x" + std::to_string(img.height) + " page (" +
                SDL_GetError() + ")");
            g.version = page.version();
            return nullptr;
        }
        SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
        g.width = img.width;
        g.height = img.height;
    }
    if (img.premultiplied) {
        ImageData straight = img;
        straight.unpremultiply();
        SDL_UpdateTexture(g.texture, nullptr, straight.rgba.data(), straight.width * 4);
    } else {
        SDL_UpdateTexture(g.texture, nullptr, img.rgba.data(), img.width * 4);
    }
    g.version = page.version();
    return g.texture;
}

void SdlRenderBackend::draw(const DrawList& list, FrameStats& stats) {
    if (!renderer_) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    int activeClip = -2;
    for (const DrawBatch& b : list.batches()) {
        if (b.clip != activeClip) {
            activeClip = b.clip;
            if (b.clip < 0) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                const Rect& c = list.clipRects()[static_cast<size_t>(b.clip)];
                const int x0 = static_cast<int>(std::lround(c.x)), y0 = static_cast<int>(std::lround(c.y));
                const int x1 = static_cast<int>(std::lround(c.right())), y1 = static_cast<int>(std::lround(c.bottom()));
                const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
                SDL_RenderSetClipRect(renderer_, &r);
            }
        }
        SDL_Texture* tex = nullptr;
        if (b.page) {
            tex = textureFor(*b.page);
            if (!tex) continue;  // an unusable page draws as nothing, never as a white box
            SDL_SetTextureScaleMode(tex, b.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(verts.data() + b.firstVertex), b.vertexCount,
                           idx.data() + b.firstIndex, b.indexCount);
        ++stats.drawCalls;
        stats.quads += b.vertexCount / 4;
    }
    if (activeClip >= 0) SDL_RenderSetClipRect(renderer_, nullptr);
}

std::shared_ptr<TexturePage> SdlRenderBackend::renderToTexture(int w, int h, const std::function<void(DrawList&)>& fill) {
    // Build first: nested cached drawings made while filling switch targets themselves.
    DrawList list;
    if (fill) fill(list);
    if (!renderer_ || w <= 0 || h <= 0) return TexturePage::blank(std::max(w, 1), std::max(h, 1));
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) {
        log(std::string("render to texture failed: ") + SDL_GetError());
        return TexturePage::blank(w, h);
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    FrameStats ignored;
    draw(list, ignored);
    // Blending straight-alpha sources onto transparent black leaves premultiplied colour behind.
    ImageData img(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0)
        log(std::string("render to texture read-back failed: ") + SDL_GetError());
    SDL_SetRenderTarget(renderer_, previous);
    SDL_DestroyTexture(target);
    img.premultiplied = true;
    img.unpremultiply();
    return TexturePage::fromImage(std::move(img));
}

bool SdlRenderBackend::readPixels(int w, int h, uint8_t* rgba) const {
    if (!renderer_ || w <= 0 || h <= 0) return false;
    const SDL_Rect area{0, 0, w, h};
    return SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, rgba, w * 4) == 0;
}

void SdlRenderBackend::releaseGpuTextures() {
    for (auto& [id, g] : textures_)
        if (g.texture) SDL_DestroyTexture(g.texture);
    textures_.clear();
}

void SdlRenderBackend::sweep() {
    framesSinceSweep_ = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.page.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
