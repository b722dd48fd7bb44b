// SDL_Renderer drawing: one SDL_RenderGeometry call per batch, page uploads cached by page id and version.
#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/display/TexturePage.h"

namespace engine {

// Our vertex is handed to SDL as is.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
// Vertex arrays reach SDL_RenderGeometry through a reinterpret_cast, so equal size is not enough:
// position, colour and texture coordinates must also start at the offsets SDL reads. Reordering
// Vertex then stops the build here instead of drawing garbage.
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

// Render targets hold premultiplied colour (straight sources blended onto transparent black), so they
// are drawn with "one, one minus source alpha" on every channel.
SDL_BlendMode premultipliedBlend() {
    // The first three arguments govern colour and the last three alpha; both compute source +
    // destination * (1 - source alpha). White at half cover is stored as 128,128,128,128 and adds
    // 128 over black, whereas ordinary alpha blending would multiply by alpha a second time and
    // give about 64.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

}  // namespace

// The software_ flag found here makes draw() split large quads and makes keepsDrawingsOnGpu()
// answer no. A null renderer is accepted, and a failed query leaves the flag false.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, bool owns) : renderer_(renderer), owns_(owns) {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Textures go before the renderer, because destroying an SDL renderer also frees its textures and
// their handles would then be dead. A renderer that is not owned lives on, so its textures have to
// be released here in any case.
SdlRenderBackend::~SdlRenderBackend() {
    releaseGpuTextures();
    if (owns_ && renderer_) SDL_DestroyRenderer(renderer_);
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    // Target textures are requested in both attempts because renderToTexture() draws into them.
    // The software fallback is created without the vsync flag, even when vsync was asked for.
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
    // Passing true hands the renderer to the backend, whose destructor destroys it.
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

// The size arguments are ignored, since SDL knows its own output size. Statistics are reset before
// the null check, so a backend without a renderer reports zeros. Target and clip are reset so that
// the frame starts on the whole output, whatever was set before.
void SdlRenderBackend::beginFrame(int, int, Color clear) {
    current_ = {};
    if (!renderer_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

// Several lists may be submitted in one frame; their counts add up in current_ until endFrame().
void SdlRenderBackend::submit(const DrawList& list) { draw(list, current_); }

// Counts are copied to last_ here, so lastFrameStats() keeps describing a finished frame while the
// next one is being counted. Every 60th call also sweeps out textures whose pages are gone.
void SdlRenderBackend::endFrame() {
    last_ = current_;
    if (renderer_ && present_) SDL_RenderPresent(renderer_);
    if (++framesSinceSweep_ >= 60) sweep();
}

bool SdlRenderBackend::keepsDrawingsOnGpu() const {
    // The answer is cached as -1 unknown, 0 no, 1 yes. It is set to 0 before the tests, so a
    // failed condition or a failed probe texture leaves "no" and the probe is not repeated until
    // setKeepDrawingsOnGpu(true) puts it back to -1.
    if (gpuDrawings_ < 0) {
        gpuDrawings_ = 0;
        if (renderer_ && !software_ && SDL_RenderTargetSupported(renderer_)) {
            // Asked of a real texture: a renderer that cannot blend premultiplied colour says so here.
            if (SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1, 1)) {
                gpuDrawings_ = SDL_SetTextureBlendMode(probe, premultipliedBlend()) == 0 ? 1 : 0;
                SDL_DestroyTexture(probe);
            }
        }
    }
    return gpuDrawings_ == 1;
}

SDL_Texture* SdlRenderBackend::textureFor(const TexturePage& page) {
    // A page seen for the first time gets an empty entry here. The reference stays valid while
    // other pages are added, because an unordered_map does not move its elements when it grows. A
    // null result makes draw() skip the batch.
    GpuTexture& g = textures_[page.id()];
    // A drawing kept on the GPU has nothing to upload: after a lost device it is gone until redrawn.
    if (page.onGpuOnly()) return page.gpuOwner() == serial() ? g.texture : nullptr;
    // A page that could not be uploaded is not tried (and logged) again until its pixels change.
    if (g.version == page.version()) return g.texture;
    const ImageData& img = page.image();
    // The cache holds the page weakly, so it does not keep the page alive, and sweep() can tell
    // when the texture has no more use.
    g.page = page.weak_from_this();
    if (img.empty()) {
        g.version = page.version();
        return nullptr;
    }
    // An SDL texture cannot change size, so a resized page needs a new one; with the same size the
    // existing texture is just overwritten below.
    if (g.texture && (g.width != img.width || g.height != img.height)) {
        SDL_DestroyTexture(g.texture);
        g.texture = nullptr;
    }
    if (!g.texture) {
        g.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        if (!g.texture) {
            log("texture upload failed: " + std::to_string(img.width) + "x" + std::to_string(img.height) + " page (" +
                SDL_GetError() + ")");
            // Recording the version with a null texture is what makes the version check above
            // return null at once on later calls.
            g.version = page.version();
            return nullptr;
        }
        SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
        g.width = img.width;
        g.height = img.height;
    }
    if (img.premultiplied && !keepsDrawingsOnGpu()) {
        // No premultiplied blending here: upload straight colour (only a fade of such a page is off).
        ImageData straight = img;
        // The conversion works on a copy, because the page is const here and its own pixels must
        // stay premultiplied.
        straight.unpremultiply();
        SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
        // The last argument is the row length in bytes, four per pixel with no padding: a page 100
        // wide has rows of 400 bytes.
        SDL_UpdateTexture(g.texture, nullptr, straight.rgba.data(), straight.width * 4);
    } else {
        // The mode is set at each upload, not just at creation, because a page can switch between
        // straight and premultiplied pixels while keeping its size and so its texture.
        SDL_SetTextureBlendMode(g.texture, img.premultiplied ? premultipliedBlend() : SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(g.texture, nullptr, img.rgba.data(), img.width * 4);
    }
    g.version = page.version();
    return g.texture;
}

// Draws onto whichever target is current, so submit() and both render-to-texture paths share it.
// Batches go out in list order, later ones over earlier ones. Vertex and index pointers are moved
// to the batch's start, so its indices count from its own first vertex.
void SdlRenderBackend::draw(const DrawList& list, FrameStats& stats) {
    if (!renderer_) return;
    // This mode applies to batches without a page; textured ones blend by the mode stored on their
    // texture.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const auto& verts = list.vertices();
    const auto& idx = list.indices();
    // A batch without a clip has a negative index such as -1. Starting at -2 makes such a first
    // batch still count as a change, which clears any clip left on the renderer.
    int activeClip = -2;
    int targetW = 0, targetH = 0;
    // The target's size is needed just for dropping off-target pieces in splitForSoftware(), so
    // other renderers skip the query.
    if (software_) {
        if (SDL_Texture* target = SDL_GetRenderTarget(renderer_))
            SDL_QueryTexture(target, nullptr, nullptr, &targetW, &targetH);
        else
            SDL_GetRendererOutputSize(renderer_, &targetW, &targetH);
    }
    for (const DrawBatch& b : list.batches()) {
        if (b.clip != activeClip) {
            activeClip = b.clip;
            if (b.clip < 0) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            } else {
                const Rect& c = list.clipRects()[static_cast<size_t>(b.clip)];
                // Both edges are rounded and the size is their difference, so clips that share an
                // edge still meet exactly. With x = 10.4 and width 5.3 the edges become 10 and 16,
                // giving 6 pixels; rounding the width alone would give 5.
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
            // SDL queues draws but sets a texture's sampling at once: the draws queued with the old
            // sampling go first, or a page drawn both ways in one frame takes the last way everywhere.
            const SDL_ScaleMode want = b.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
            SDL_ScaleMode have = want;
            // A failed query counts as a mismatch, so the mode gets set anyway. Flushing just on a
            // change lets SDL go on merging draws that share a sampling.
            if (SDL_GetTextureScaleMode(tex, &have) != 0 || have != want) {
                SDL_RenderFlush(renderer_);
                SDL_SetTextureScaleMode(tex, want);
            }
        }
        if (software_ && splitForSoftware(list, b, targetW, targetH)) {
            // An empty scratch list after a split means that all the pieces lay off the target.
            // Nothing is drawn then, and the original batch must not be sent instead.
            if (!scratchIndices_.empty())
                SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(scratchVertices_.data()),
                                   static_cast<int>(scratchVertices_.size()), scratchIndices_.data(),
                                   static_cast<int>(scratchIndices_.size()));
        } else {
            SDL_RenderGeometry(renderer_, tex, reinterpret_cast<const SDL_Vertex*>(verts.data() + b.firstVertex), b.vertexCount,
                               idx.data() + b.firstIndex, b.indexCount);
        }
        // A split batch still counts as one draw call with its original number of quads, and a
        // batch skipped for want of a texture is not counted.
        ++stats.drawCalls;
        stats.quads += b.vertexCount / 4;
    }
    // The clip is renderer state that outlives this call, so it is removed to keep it from cutting
    // off later drawing.
    if (activeClip >= 0) SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlRenderBackend::splitForSoftware(const DrawList& list, const DrawBatch& b, int targetW, int targetH) {
    // Upright, unmirrored rectangles become plain copies inside SDL and are safe at any size. Rotated
    // ones go through its triangle filler, mirrored or quarter-turned ones through a temporary rotated
    // surface; both crash when large. Pieces of at most this many pixels and texels are safe.
    constexpr float kPiece = 256;
    const Vertex* v = list.vertices().data() + b.firstVertex;
    const int quads = b.vertexCount / 4;
    // Corners run top left, top right, bottom left, bottom right. The size tests reject a quad
    // mirrored by its positions, the u and v tests one mirrored by its texture coordinates.
    auto aligned = [](const Vertex* q) {
        return q[0].y == q[1].y && q[0].x == q[2].x && q[3].x == q[1].x && q[3].y == q[2].y && q[1].x > q[0].x &&
               q[2].y > q[0].y && q[1].u >= q[0].u && q[2].v >= q[0].v;
    };
    const float pw = b.page ? static_cast<float>(b.page->pixelWidth()) : 0.0f;
    const float ph = b.page ? static_cast<float>(b.page->pixelHeight()) : 0.0f;
    // Counts the pieces along one edge from the larger of its pixel and texel lengths. An edge of
    // 600 pixels showing 200 texels gives ceil(600 / 256) = 3; 100 pixels showing 1000 texels give
    // 4. Without a page the texel length is 0.
    auto pieces = [&](const Vertex& a, const Vertex& c) {
        const float screen = std::hypot(c.x - a.x, c.y - a.y);
        const float texels = std::hypot((c.u - a.u) * pw, (c.v - a.v) * ph);
        return std::max(1, static_cast<int>(std::ceil(std::max(screen, texels) / kPiece)));
    };
    bool needed = false;
    for (int q = 0; q < quads && !needed; ++q) {
        const Vertex* qv = v + q * 4;
        needed = !aligned(qv) && (pieces(qv[0], qv[1]) > 1 || pieces(qv[0], qv[2]) > 1);
    }
    // Nothing has touched the scratch lists yet on this path. Once one quad needs splitting, the
    // whole batch is rebuilt, with aligned quads as single pieces, so the painting order is kept.
    if (!needed) return false;
    scratchVertices_.clear();
    scratchIndices_.clear();
    const Rect target{0, 0, static_cast<float>(targetW), static_cast<float>(targetH)};
    auto push = [&](const Vertex (&c)[4]) {
        const float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        const float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        // Splitting a huge quad can yield many pieces outside the target, which are dropped by
        // their bounding box. A width of 0 means the size is not known, and then nothing is
        // dropped.
        if (targetW > 0 && (maxX <= 0 || maxY <= 0 || minX >= target.right() || minY >= target.bottom())) return;
        const int base = static_cast<int>(scratchVertices_.size());
        scratchVertices_.insert(scratchVertices_.end(), c, c + 4);
        // Two triangles, 0-1-3 and 0-3-2, share the diagonal. Indices count from the start of the
        // scratch vertices, hence the base.
        const int idx[6] = {base, base + 1, base + 3, base, base + 3, base + 2};
        scratchIndices_.insert(scratchIndices_.end(), idx, idx + 6);
    };
    for (int q = 0; q < quads; ++q) {
        const Vertex* qv = v + q * 4;
        const int nu = aligned(qv) ? 1 : pieces(qv[0], qv[1]), nv = aligned(qv) ? 1 : pieces(qv[0], qv[2]);
        // A quad from the draw list is a parallelogram, so its points are v0 + s (v1 - v0) + t (v2 - v0).
        auto at = [&](float s, float t) {
            // Starting from corner 0 also gives the piece its colour; RenderContext::addQuad()
            // gives all four corners the same one.
            Vertex r = qv[0];
            r.x = qv[0].x + s * (qv[1].x - qv[0].x) + t * (qv[2].x - qv[0].x);
            r.y = qv[0].y + s * (qv[1].y - qv[0].y) + t * (qv[2].y - qv[0].y);
            r.u = qv[0].u + s * (qv[1].u - qv[0].u) + t * (qv[2].u - qv[0].u);
            r.v = qv[0].v + s * (qv[1].v - qv[0].v) + t * (qv[2].v - qv[0].v);
            return r;
        };
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                // Fractions come from whole numbers, so the end of one piece equals the start of
                // the next exactly and no seam opens. Three pieces use 0, 1/3, 2/3 and 1.
                const float s0 = float(i) / nu, s1 = float(i + 1) / nu, t0 = float(j) / nv, t1 = float(j + 1) / nv;
                const Vertex c[4] = {at(s0, t0), at(s1, t0), at(s0, t1), at(s1, t1)};
                push(c);
            }
    }
    return true;
}

std::shared_ptr<TexturePage> SdlRenderBackend::renderToTexture(int w, int h, DrawingFill fill, const DrawingOptions& options) {
    // Filled first: nested cached drawings made while filling switch targets themselves.
    DrawList& list = acquireDrawingList();
    fill(list);
    std::shared_ptr<TexturePage> page;
    // The list has been filled even when nothing can be drawn; the result is then a blank page of
    // at least 1x1.
    if (!renderer_ || w <= 0 || h <= 0)
        page = TexturePage::blank(std::max(w, 1), std::max(h, 1));
    else if (!options.needPixels && keepsDrawingsOnGpu())
        page = drawOnGpu(w, h, list, options.reuse);
    else
        page = drawAndReadBack(w, h, list, options.reuse);
    // The list goes back only now, because the drawing paths read it until they return.
    releaseDrawingList();
    return page;
}

std::shared_ptr<TexturePage> SdlRenderBackend::drawOnGpu(int w, int h, const DrawList& list,
                                                         const std::shared_ptr<TexturePage>& reuse) {
    // A page can be redrawn in place only if this backend made it and its size matches, since its
    // texture belongs to this renderer and has a fixed size.
    const bool fits = reuse && reuse->gpuOwner() == serial() && reuse->pixelWidth() == w && reuse->pixelHeight() == h;
    std::shared_ptr<TexturePage> page = fits ? reuse : TexturePage::onGpu(w, h, serial());
    GpuTexture& g = textures_[page->id()];
    // The texture can be missing even for a reused page, after releaseGpuTextures() emptied the
    // cache; it is then created again under the same page id.
    if (!g.texture) {
        g.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!g.texture) {
            log(std::string("render to texture failed: ") + SDL_GetError());
            textures_.erase(page->id());
            return TexturePage::blank(w, h);
        }
        SDL_SetTextureBlendMode(g.texture, premultipliedBlend());
        g.width = w;
        g.height = h;
        g.page = page;
    }
    // This may run while another target is in use, so the previous one is remembered and put back
    // afterwards.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, g.texture);
    // The target has to start as transparent black: that is what makes blending straight colours
    // leave premultiplied ones, as the texture's blend mode expects.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    FrameStats ignored;
    // Counts go to a throwaway object, so drawings into textures do not show up in the frame's
    // statistics.
    draw(list, ignored);
    SDL_SetRenderTarget(renderer_, previous);
    // The version is read after the page is marked, so the cache entry matches the page as it
    // stands after the redraw.
    page->markRedrawn();
    g.version = page->version();
    return page;
}

std::shared_ptr<TexturePage> SdlRenderBackend::drawAndReadBack(int w, int h, const DrawList& list,
                                                               const std::shared_ptr<TexturePage>& reuse) {
    // One target is kept for all read-back drawings and is replaced just when the size differs, so
    // repeated drawings of one size create no texture.
    if (scratchTarget_ && (scratchW_ != w || scratchH_ != h)) {
        SDL_DestroyTexture(scratchTarget_);
        scratchTarget_ = nullptr;
    }
    if (!scratchTarget_) {
        scratchTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!scratchTarget_) {
            log(std::string("render to texture failed: ") + SDL_GetError());
            return TexturePage::blank(w, h);
        }
        scratchW_ = w;
        scratchH_ = h;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scratchTarget_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    FrameStats ignored;
    draw(list, ignored);
    // The same pixels are read into the page drawn last time when it fits, so a redraw allocates nothing.
    const bool fits = reuse && !reuse->onGpuOnly() && reuse->pixelWidth() == w && reuse->pixelHeight() == h;
    std::shared_ptr<TexturePage> page = fits ? reuse : TexturePage::blank(w, h);
    ImageData& img = page->editImage();
    // SDL reads from the current target, so this must come before the previous target is restored.
    // A failure is logged and the page is still returned.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0)
        log(std::string("render to texture read-back failed: ") + SDL_GetError());
    ++readBacks_;
    SDL_SetRenderTarget(renderer_, previous);
    // Blending straight-alpha sources onto transparent black leaves premultiplied colour behind.
    img.premultiplied = true;
    img.unpremultiply();
    return page;
}

std::string SdlRenderBackend::driverDescription() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "no renderer";
    std::string out = info.name ? info.name : "unknown";
    const std::string name = out;
    // This is a prefix test, so it matches "opengl" as well as "opengles2". Other renderers are
    // described by name alone, as is a GL one whose function cannot be found.
    if (name.rfind("opengl", 0) == 0) {
        // The renderer's context is current on this thread; ask the driver without GL headers.
        using GetString = const unsigned char* (*)(unsigned int);
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            for (unsigned int what : {0x1F00u /* vendor */, 0x1F01u /* renderer */, 0x1F02u /* version */})
                if (const unsigned char* text = get(what)) out += std::string(" | ") + reinterpret_cast<const char*>(text);
        }
    }
    return out;
}

// The buffer must hold w * h * 4 bytes, as rows are written without padding. The result is false
// without a renderer, for a size of zero or less, or when SDL fails.
bool SdlRenderBackend::readPixels(int w, int h, uint8_t* rgba) const {
    if (!renderer_ || w <= 0 || h <= 0) return false;
    const SDL_Rect area{0, 0, w, h};
    return SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, rgba, w * 4) == 0;
}

// Pages themselves survive this. Those with pixels in memory are uploaded again at their next use,
// because their entries are gone; those living just on the GPU draw as nothing until redrawn.
void SdlRenderBackend::releaseGpuTextures() {
    for (auto& [id, g] : textures_)
        if (g.texture) SDL_DestroyTexture(g.texture);
    textures_.clear();
    if (scratchTarget_) SDL_DestroyTexture(scratchTarget_);
    // Clearing the pointer makes the next read-back create a new target; the remembered scratch
    // size is not consulted while it is null.
    scratchTarget_ = nullptr;
    RenderBackend::releaseGpuTextures();
}

void SdlRenderBackend::sweep() {
    framesSinceSweep_ = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // An entry that never had its page set counts as expired too, such as one made when a
        // drawing owned by another backend was looked up. Erasing returns the next position, so
        // the loop advances by hand.
        if (it->second.page.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
