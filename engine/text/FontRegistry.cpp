// The font registry: names to shared fonts.
#include "engine/text/FontRegistry.h"

#include "engine/runtime/Runtime.h"
#include "engine/text/TrueTypeFont.h"

namespace engine {

// Maps names to shared fonts and counts changes in a revision number, which lets holders of a name
// notice that they must look it up again. Both typed registration methods end in registerFont, so
// storing and counting happen in one place. The shared registry belongs to the current runtime.
FontRegistry& FontRegistry::shared() { return Runtime::current().fonts(); }

void FontRegistry::registerFont(const std::string& name, std::shared_ptr<Font> font) {
    // A null font changes nothing: an earlier font of that name stays and the revision does not
    // move.
    if (!font) return;
    fonts_[name] = std::move(font);
    ++revision_;
}

void FontRegistry::registerBitmapFont(const std::string& name, std::shared_ptr<BitmapFont> font) {
    registerFont(name, std::move(font));
}

bool FontRegistry::registerTrueType(const std::string& name, const std::string& path, float pixelScale) {
    auto font = TrueTypeFont::open(name, path, pixelScale);
    if (!font) return false;
    registerFont(name, std::move(font));
    return true;
}

std::shared_ptr<Font> FontRegistry::find(const std::string& name) const {
    const auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : it->second;
}

BitmapFont* FontRegistry::findBitmapFont(const std::string& name) const {
    const auto it = fonts_.find(name);
    // The pointer does not own the font, so it is good only while the registry or another holder
    // keeps it. A font of another kind gives nullptr.
    return it == fonts_.end() ? nullptr : dynamic_cast<BitmapFont*>(it->second.get());
}

void FontRegistry::remove(const std::string& name) {
    // Removing an unknown name leaves the revision alone.
    if (fonts_.erase(name)) ++revision_;
}

void FontRegistry::clear() {
    if (fonts_.empty()) return;
    fonts_.clear();
    ++revision_;
}

}  // namespace engine
