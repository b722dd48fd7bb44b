// The asset loader: planning a queue of files, loading one per step, and lookups by name.
#include "engine/assets/AssetManager.h"

#include "engine/assets/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/text/BMFontDescriptor.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Loads assets in two stages. Enqueuing only collects paths; the next loadStep() has plan() read
// the descriptors, sort the files by kind and drop atlas pages, and each step then loads one
// planned item. Textures and sound paths are kept here by name, while fonts go to the font
// registry. Order matters, because a bitmap font looks for its pages among the textures loaded
// before it. An item that fails to load still counts as done, so progress keeps moving.
constexpr std::size_t kMaxImageBytes = 64u * 1024u * 1024u;
// Bigger than any page a GPU of a phone takes; refusing it before decoding also keeps a
// forged header from asking for gigabytes.
constexpr unsigned kMaxImageSide = 16384;

// Lets "Hero.PNG" match ".png" in plan(). The lambda takes unsigned char because tolower is
// undefined for negative char values.
std::string lowerExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// The name of the first element, skipping the declaration, comments and doctype.
std::string rootElementName(std::string_view text) {
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        if (text.substr(i, 4) == "<!--") {
            // A comment is skipped as a whole, since it may contain '<' itself. One that never
            // closes gives an empty name, which plan() files as UnknownXml.
            const std::size_t end = text.find("-->", i + 4);
            if (end == std::string_view::npos) return {};
            i = end + 3;
            continue;
        }
        if (i + 1 < text.size() && (text[i + 1] == '?' || text[i + 1] == '!')) {
            // Steps over just this '<' and searches for the next one. Declarations nested in a
            // doctype, such as "<!ELEMENT", start with "<!" too and are passed over the same way.
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_' ||
                                   text[j] == '-' || text[j] == ':' || text[j] == '.')) {
            ++j;
        }
        return std::string(text.substr(i + 1, j - i - 1));
    }
    return {};
}

// A file named by a descriptor must be a plain relative path that stays in the descriptor's
// folder; anything else is refused rather than followed.
std::optional<fs::path> besideDescriptor(const fs::path& descriptor, const std::string& file) {
    // Normalized before the check, so "a/../page.png" becomes "page.png" and passes, while
    // "a/../../page.png" becomes "../page.png" and is refused.
    const fs::path relative = fs::path(file).lexically_normal();
    // The root name and root directory are tested separately because on Windows "C:page.png" and
    // "\page.png" do not count as absolute, yet do not start from the descriptor's folder.
    if (file.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        return std::nullopt;
    }
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    return (descriptor.parent_path() / relative).lexically_normal();
}

fs::path defaultBaseDirectory() {
    // SDL hands over ownership of this string, so it is copied into a path and then freed.
    if (char* base = SDL_GetBasePath()) {
        fs::path dir(base);
        SDL_free(base);
        return dir;
    }
    std::error_code ec;
    // Used when SDL has no base path; the error_code overload returns an empty path instead of
    // throwing.
    return fs::current_path(ec);
}

}  // namespace

// A NaN, infinite, zero or negative scale becomes 1. Relative paths enqueued later are resolved
// against the base directory found here.
AssetManager::AssetManager(float scaleFactor, FontRegistry* fonts)
    : scaleFactor_(std::isfinite(scaleFactor) && scaleFactor > 0 ? scaleFactor : 1.0f),
      fonts_(fonts),
      baseDirectory_(defaultBaseDirectory()) {}

AssetManager::~AssetManager() = default;

// The shared registry is asked for on every call and not stored, so the one current at that moment
// is used.
FontRegistry& AssetManager::fonts() const { return fonts_ ? *fonts_ : FontRegistry::shared(); }

void AssetManager::enqueueFolder(const std::string& folder) {
    const fs::path dir = (fs::path(folder).is_absolute() ? fs::path(folder) : baseDirectory_ / folder).lexically_normal();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        log("asset folder not found: " + dir.string());
        return;
    }
    std::vector<fs::path> files;
    // An error ends the walk, but the files found up to then are still enqueued.
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_regular_file(fileEc)) files.push_back(it->path().lexically_normal());
    }
    if (ec) log("asset folder " + dir.string() + ": listing stopped: " + ec.message());
    // Directory order is unspecified. Sorting makes runs repeatable, which decides the winner when
    // two files give the same texture name, as addTexture() keeps the first.
    std::sort(files.begin(), files.end());
    pending_.insert(pending_.end(), files.begin(), files.end());
}

// Does not check that the file exists; a missing one is reported when it is read.
void AssetManager::enqueueFile(const std::string& file) {
    pending_.push_back((fs::path(file).is_absolute() ? fs::path(file) : baseDirectory_ / file).lexically_normal());
}

// Sorts only the newly enqueued files and appends them behind items still waiting in plan_. A
// descriptor that cannot be read is dropped here and never enters total_.
void AssetManager::plan() {
    std::vector<Item> items;
    std::set<fs::path> atlasPages;
    for (const fs::path& path : pending_) {
        const std::string ext = lowerExtension(path);
        if (ext == ".xml" || ext == ".fnt") {
            std::string error;
            auto text = readFileBytes(path, kMaxDescriptorBytes, error);
            if (!text) {
                log("asset " + path.string() + ": " + error);
                continue;
            }
            const std::string root = rootElementName(*text);
            if (root == "TextureAtlas") {
                // An atlas that failed to parse is still planned with an empty descriptor, so it
                // counts in total_ and loadAtlas() returns at once.
                Item item{Kind::Atlas, path, {}, TextureAtlasDescriptor::parse(*text, path.string())};
                if (item.atlas) {
                    // Resolved the same way as in loadAtlas() and normalized like the enqueued
                    // paths, so the page can be matched by path when the image items are filtered
                    // below.
                    if (auto page = besideDescriptor(path, item.atlas->imagePath)) atlasPages.insert(*page);
                }
                items.push_back(std::move(item));
            } else if (root == "font") {
                // The text travels with the item, so loadBitmapFont() need not read the file
                // again.
                items.push_back(Item{Kind::BitmapFontXml, path, std::move(*text), std::nullopt});
            } else {
                items.push_back(Item{Kind::UnknownXml, path, {}, std::nullopt});
            }
        } else if (ext == ".png") {
            items.push_back(Item{Kind::Image, path, {}, std::nullopt});
        } else if (ext == ".ttf" || ext == ".otf") {
            items.push_back(Item{Kind::TrueType, path, {}, std::nullopt});
        } else if (ext == ".ogg" || ext == ".mp3" || ext == ".wav") {
            items.push_back(Item{Kind::Sound, path, {}, std::nullopt});
        }
        // Anything else (notes, licences, stray files) is not an asset.
    }
    pending_.clear();
    // Atlas pages are not textures of their own.
    std::erase_if(items, [&](const Item& i) { return i.kind == Kind::Image && atlasPages.count(i.path); });
    // Atlases and images first, so fonts can find page textures by name.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.kind < b.kind; });
    // Counted after the atlas pages are removed, so total_ matches the number of loads to come.
    total_ += items.size();
    for (Item& item : items) plan_.push_back(std::move(item));
}

float AssetManager::progress() const {
    // Each unplanned file counts as one for now, and planning may lower that. Four pending files
    // (an atlas, its page, a note and a font) become two items, so progress goes from 0 of 4 to 1
    // of 2 after one step. Enqueuing more after a finished load lowers it again.
    const std::size_t total = total_ + pending_.size();
    if (total == 0) return 1.0f;
    return static_cast<float>(done_) / static_cast<float>(total);
}

float AssetManager::loadStep() {
    // Files enqueued between steps are planned on the next step, even while earlier items are
    // waiting.
    if (!pending_.empty()) plan();
    // Planning can leave nothing to do, for example when only notes were enqueued.
    if (plan_.empty()) return progress();
    Item item = std::move(plan_.front());
    plan_.pop_front();
    load(item);
    ++done_;
    return progress();
}

// With nothing to load the callback still hears 1 once, so a loading screen waiting for it can
// finish.
void AssetManager::loadQueue(const std::function<void(float)>& onProgress) {
    if (!isLoading()) {
        if (onProgress) onProgress(1.0f);
        return;
    }
    while (isLoading()) {
        const float p = loadStep();
        if (onProgress) onProgress(p);
    }
}

void AssetManager::load(Item& item) {
    if (verbose_) log("loading asset " + item.path.string());
    switch (item.kind) {
        case Kind::Atlas: loadAtlas(item); break;
        case Kind::Image: loadImage(item); break;
        case Kind::BitmapFontXml: loadBitmapFont(item); break;
        case Kind::TrueType: fonts().registerTrueType(item.path.stem().string(), item.path.string(), scaleFactor_); break;
        case Kind::Sound:
            // The path is recorded only when the sound service accepts the file, so soundPath()
            // stays empty for one that failed.
            if (services().sound().load(item.path.stem().string(), item.path.string())) {
                sounds_[item.path.stem().string()] = item.path.string();
            }
            break;
        case Kind::UnknownXml:
            log("asset " + item.path.string() + ": neither a texture atlas nor a bitmap font descriptor");
            break;
    }
}

// Returns null after a failure, and the callers then give up on the item. `usedBy` only adds the
// descriptor to the message when the file cannot be read.
std::shared_ptr<TexturePage> AssetManager::loadPage(const fs::path& path, const std::string& usedBy) const {
    std::string error;
    auto bytes = readFileBytes(path, kMaxImageBytes, error);
    if (!bytes) {
        log((usedBy.empty() ? "" : usedBy + ": ") + "image " + path.string() + ": " + error);
        return nullptr;
    }
    static constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the 8-byte signature, the header chunk's length and type (4 each), then width
    // at 16 and height at 20. A shorter file or another signature goes straight to the decoder.
    if (bytes->size() >= 24 && std::equal(kPngSignature, kPngSignature + 8, bytes->begin(),
                                          [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); })) {
        auto be32 = [&](std::size_t at) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes->data() + at);
            // PNG stores numbers with the high byte first, so 00 00 04 00 is 1024. Widening to
            // unsigned first keeps a high byte of 0x80 or more from overflowing a signed shift.
            return (unsigned{p[0]} << 24) | (unsigned{p[1]} << 16) | (unsigned{p[2]} << 8) | unsigned{p[3]};
        };
        const unsigned w = be32(16), h = be32(20);
        if (w > kMaxImageSide || h > kMaxImageSide) {
            log("image " + path.string() + ": " + std::to_string(w) + "x" + std::to_string(h) + " is too large");
            return nullptr;
        }
    }
    auto image = ImageData::loadPngFromMemory(bytes->data(), bytes->size(), path.string());
    if (!image) return nullptr;  // logged, naming the file
    return TexturePage::fromImage(std::move(*image), scaleFactor_);
}

// Returns true only when the name was new. `origin` is used just for the log line.
bool AssetManager::addTexture(const std::string& name, TextureRef texture, const std::string& origin) {
    if (!texture) return false;
    if (!textures_.emplace(name, std::move(texture)).second) {
        log("duplicate texture name \"" + name + "\"" + (origin.empty() ? "" : " in " + origin) +
            "; the first one is kept");
        return false;
    }
    return true;
}

void AssetManager::loadAtlas(const Item& item) {
    if (!item.atlas) return;  // the parser logged why
    // Checked again because plan() passes over a refused page silently; this is where it gets
    // logged.
    const auto pagePath = besideDescriptor(item.path, item.atlas->imagePath);
    if (!pagePath) {
        log("texture atlas " + item.path.string() + ": imagePath \"" + item.atlas->imagePath +
            "\" leaves the atlas folder; refused");
        return;
    }
    auto page = loadPage(*pagePath, "texture atlas " + item.path.string());
    if (!page) return;
    const TextureAtlas atlas = TextureAtlas::build(*item.atlas, page, item.path.string());
    // A name already taken costs only that one region; the rest of the atlas is still added.
    for (const auto& [name, texture] : atlas.textures()) addTexture(name, texture, item.path.string());
}

void AssetManager::loadImage(const Item& item) {
    auto page = loadPage(item.path);
    if (!page) return;
    TextureRef texture = Texture::fromPage(page);
    // Stored by path even if addTexture() then refuses the name as a duplicate, so a bitmap font
    // can still find exactly this page.
    imagesByPath_[item.path] = texture;
    addTexture(item.path.stem().string(), std::move(texture), item.path.string());
}

void AssetManager::loadBitmapFont(const Item& item) {
    const std::string source = item.path.string();
    const auto descriptor = BMFontDescriptor::parse(item.text, source);
    if (!descriptor) return;  // the parser logged why
    std::vector<TextureRef> pages;
    for (const std::string& file : descriptor->pageFiles) {
        TextureRef page;
        if (const auto path = besideDescriptor(item.path, file)) {
            // Pages are looked for in three places: images already loaded from that path, then the
            // file on disk, then any texture with the page's name. Reusing a loaded image avoids
            // decoding it twice.
            if (const auto it = imagesByPath_.find(*path); it != imagesByPath_.end()) {
                page = it->second;
            } else if (std::error_code ec; fs::exists(*path, ec)) {
                // A page file that exists but cannot be loaded ends the font here, without trying
                // a texture of the same name.
                if (auto loaded = loadPage(*path, "bitmap font " + source)) page = Texture::fromPage(loaded);
                if (!page) return;  // logged, naming the page file
            }
            // Smoothing off for a page of its own; an atlas page is shared with other art.
            if (page) page->page->smoothing = false;
        }
        if (!page) {
            // Finds a page packed into an atlas: "score_0.png" looks up the texture "score_0". A
            // path refused by besideDescriptor() also gets here, but only its stem is used and no
            // file is opened.
            const auto it = textures_.find(fs::path(file).stem().string());
            if (it != textures_.end()) page = it->second;
        }
        if (!page) {
            // One absent page drops the whole font, so nothing is registered with a gap in its
            // pages.
            log("bitmap font " + source + ": page \"" + file + "\" not found");
            return;
        }
        pages.push_back(std::move(page));
    }
    const std::string name = item.path.stem().string();
    std::shared_ptr<BitmapFont> font = BitmapFont::create(name, *descriptor, std::move(pages), source);
    if (!font) return;
    fonts().registerBitmapFont(name, std::move(font));
}

TextureRef AssetManager::getTexture(const std::string& name) const {
    const auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    // The set lets each absent name be logged once, however often it is asked for. A texture
    // loaded later is still found, because textures_ is searched first.
    if (reportedAbsent_.insert(name).second) log("texture not found: " + name);
    return nullptr;
}

std::vector<TextureRef> AssetManager::getTextures(const std::string& prefix) const {
    std::vector<TextureRef> out;
    // Names are sorted, so those sharing a prefix sit together and the walk stops at the first
    // mismatch. The order is by characters: "walk_10" comes before "walk_2", while "walk_02" and
    // "walk_10" come out as counted. An empty prefix returns every texture.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end() && it->first.starts_with(prefix); ++it) {
        out.push_back(it->second);
    }
    return out;
}

std::vector<std::string> AssetManager::getTextureNames(const std::string& prefix) const {
    std::vector<std::string> out;
    // The same walk as getTextures(), so the two results match index for index as long as no
    // texture is added between the calls.
    for (auto it = textures_.lower_bound(prefix); it != textures_.end() && it->first.starts_with(prefix); ++it) {
        out.push_back(it->first);
    }
    return out;
}

int AssetManager::addRestoreListener(std::function<void()> listener) {
    restoreListeners_.emplace_back(nextListenerId_, std::move(listener));
    // Returns the id just stored, then advances, so a removed listener's id is not handed out
    // again.
    return nextListenerId_++;
}

void AssetManager::removeRestoreListener(int id) {
    std::erase_if(restoreListeners_, [id](const auto& l) { return l.first == id; });
}

void AssetManager::notifyTexturesRestored() {
    // A listener may remove itself (or others) while being told.
    const auto listeners = restoreListeners_;
    // Walks the copy but checks the live list: if the first listener removes the second, the
    // second is skipped. One added during the round waits for the next.
    for (const auto& [id, listener] : listeners) {
        const bool stillThere = std::any_of(restoreListeners_.begin(), restoreListeners_.end(),
                                            [id = id](const auto& l) { return l.first == id; });
        if (stillThere && listener) listener();
    }
}

BitmapFont* AssetManager::getBitmapFont(const std::string& name) const { return fonts().findBitmapFont(name); }

// An empty string means the name is unknown or its sound did not load.
std::string AssetManager::soundPath(const std::string& name) const {
    const auto it = sounds_.find(name);
    return it == sounds_.end() ? std::string() : it->second;
}

}  // namespace engine
