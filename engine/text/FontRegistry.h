// Fonts by name: the bitmap fonts and TrueType fonts text fields ask for.
#pragma once

#include "engine/text/BitmapFont.h"
#include "engine/text/Font.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// Fonts are shared: a text field keeps the font it laid out with even if the registry
// later replaces or drops it. Registering a name again replaces the earlier font.
class FontRegistry {
public:
    FontRegistry() = default;
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // The registry text fields use unless told otherwise: the current runtime's.
    static FontRegistry& shared();

    void registerFont(const std::string& name, std::shared_ptr<Font> font);
    void registerBitmapFont(const std::string& name, std::shared_ptr<BitmapFont> font);
    // Opens `path` as a TrueType font; false (logged by the font) when it cannot be used.
    bool registerTrueType(const std::string& name, const std::string& path, float pixelScale = 1.0f);

    std::shared_ptr<Font> find(const std::string& name) const;
    BitmapFont* findBitmapFont(const std::string& name) const;
    bool contains(const std::string& name) const { return fonts_.count(name) != 0; }
    void remove(const std::string& name);
    void clear();

    // Changes whenever a name is registered or removed, so holders of a name look again.
    int revision() const { return revision_; }

private:
    std::map<std::string, std::shared_ptr<Font>> fonts_;
    int revision_ = 0;
};

}  // namespace engine
