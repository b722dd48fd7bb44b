// Texture pages: unique ids so backends can cache uploads.
#include "engine/display/TexturePage.h"

#include <atomic>

namespace engine {
namespace {
// Creates texture pages through shared-pointer factories, each page taking its id from one atomic
// counter that starts at 1.
std::atomic<uint64_t> nextPageId{1};
}

TexturePage::TexturePage(ImageData image, float scale)
    : id_(nextPageId++), scale_(scale > 0 ? scale : 1.0f), image_(std::move(image)) {}

std::shared_ptr<TexturePage> TexturePage::fromImage(ImageData image, float scale) {
    return std::shared_ptr<TexturePage>(new TexturePage(std::move(image), scale));
}

std::shared_ptr<TexturePage> TexturePage::onGpu(int pixelWidth, int pixelHeight, uint64_t backendSerial) {
    // The image stays empty; a non-zero `backendSerial` is what makes pixelWidth() and
    // pixelHeight() answer the sizes set here.
    auto page = fromImage(ImageData(), 1.0f);
    page->gpuOwner_ = backendSerial;
    page->gpuWidth_ = pixelWidth;
    page->gpuHeight_ = pixelHeight;
    return page;
}

std::shared_ptr<TexturePage> TexturePage::blank(int pixelWidth, int pixelHeight, float scale) {
    return fromImage(ImageData(pixelWidth, pixelHeight), scale);
}

}  // namespace engine
