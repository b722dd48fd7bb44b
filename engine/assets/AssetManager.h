// The asset loader: queues folders of the install directory and loads textures, fonts and sounds by name.
#pragma once

#include "engine/assets/TextureAtlas.h"
#include "engine/display/Texture.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

class BitmapFont;
class FontRegistry;

// What a queued folder may hold (file names decide the asset names, without extension):
//  - Sparrow atlas XML (<TextureAtlas imagePath>) with its PNG page: one texture per SubTexture;
//  - other PNGs: one texture each;
//  - BMFont XML (<font>): a bitmap font over its page, which is a PNG beside it or an already
//    loaded texture named like the page file;
//  - .ttf / .otf: TrueType fonts; .ogg / .mp3 / .wav: sounds for the sound service.
// Every texture carries the loader's scale factor (points = pixels / scale). A missing or
// corrupt file gives one log line naming it and its names answer "absent"; nothing throws.
class AssetManager {
public:
    // `fonts` is where fonts are registered (the shared registry when null).
    explicit AssetManager(float scaleFactor, FontRegistry* fonts = nullptr);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    float scaleFactor() const { return scaleFactor_; }
    // Relative folders are found here: the directory of the executable unless set (tests).
    void setBaseDirectory(std::filesystem::path directory) { baseDirectory_ = std::move(directory); }
    const std::filesystem::path& baseDirectory() const { return baseDirectory_; }

    // Queues every file in the folder and its subfolders. A missing folder is logged.
    void enqueueFolder(const std::string& folder);
    void enqueueFile(const std::string& file);

    // Loads one queued file and answers the progress after it, 0..1 (1 when nothing is left).
    float loadStep();
    // Loads everything queued, reporting the progress after each file (and 1 at the end).
    void loadQueue(const std::function<void(float progress)>& onProgress = {});
    float progress() const;
    bool isLoading() const { return !pending_.empty() || !plan_.empty(); }

    // nullptr when absent (logged once per name).
    TextureRef getTexture(const std::string& name) const;
    // Textures whose names start with `prefix`, sorted by name.
    std::vector<TextureRef> getTextures(const std::string& prefix) const;
    std::vector<std::string> getTextureNames(const std::string& prefix = "") const;
    BitmapFont* getBitmapFont(const std::string& name) const;
    // Sounds are played through the sound service by name; these say what was loaded.
    bool hasSound(const std::string& name) const { return sounds_.count(name) != 0; }
    std::string soundPath(const std::string& name) const;

    // Logs every file as it loads (for a debug build); off by default.
    void setVerbose(bool on) { verbose_ = on; }

    // Pages keep their pixels on the CPU, so after a lost GPU context the renderer uploads them
    // again by itself. Whoever rebuilt the context calls notifyTexturesRestored() and the
    // listeners (a splash waiting for the textures) hear of it.
    int addRestoreListener(std::function<void()> listener);
    void removeRestoreListener(int id);
    void notifyTexturesRestored();

    // Adds a texture made elsewhere; false (logged) when the name is taken.
    bool addTexture(const std::string& name, TextureRef texture, const std::string& origin = "");

private:
    enum class Kind { Atlas, Image, BitmapFontXml, TrueType, Sound, UnknownXml };
    struct Item {
        Kind kind;
        std::filesystem::path path;
        std::string text;                             // a font descriptor, read while planning
        std::optional<TextureAtlasDescriptor> atlas;  // an atlas descriptor, parsed while planning
    };

    void plan();
    void load(Item& item);
    void loadAtlas(const Item& item);
    void loadImage(const Item& item);
    void loadBitmapFont(const Item& item);
    std::shared_ptr<TexturePage> loadPage(const std::filesystem::path& path, const std::string& usedBy = "") const;
    FontRegistry& fonts() const;

    float scaleFactor_;
    FontRegistry* fonts_;
    std::filesystem::path baseDirectory_;
    std::vector<std::filesystem::path> pending_;  // queued, not yet sorted into the plan
    std::deque<Item> plan_;
    std::size_t done_ = 0;
    std::size_t total_ = 0;

    std::map<std::string, TextureRef> textures_;
    std::map<std::filesystem::path, TextureRef> imagesByPath_;
    std::map<std::string, std::string> sounds_;
    mutable std::set<std::string> reportedAbsent_;
    bool verbose_ = false;
    std::vector<std::pair<int, std::function<void()>>> restoreListeners_;
    int nextListenerId_ = 1;
};

}  // namespace engine
