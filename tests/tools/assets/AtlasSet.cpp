// Reading the generated atlas descriptors for the asset checks.
#include "AtlasSet.h"

#include "tools/artgen/Manifest.h"

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace assettest {

// Reads the generated atlas XML of one scale folder into an AtlasSet for the tests. Problems are
// collected in its errors list instead of ending the load, so one run can report them all. Page
// sizes come from the PNG files themselves through pngSize, not from the descriptor.
std::string assetDir() { return std::string(QUIBLO_RUNTIME_DIR) + "/mobile-assets"; }

std::optional<std::pair<int, int>> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(sig, sig + 8, h)) return std::nullopt;
    // PNG stores numbers with the high byte first; width is at byte 16 and height at 20, so 00 00
    // 08 00 reads as 2048.
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    return std::make_pair(be(16), be(20));
}

AtlasSet loadAtlasSet(const std::string& folder) {
    namespace fs = std::filesystem;
    AtlasSet set;
    std::vector<fs::path> xmls;
    std::error_code ec;
    // With the error code a missing folder gives an empty loop instead of an exception, and is
    // then reported as having no descriptors.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (e.path().extension() == ".xml") xmls.push_back(e.path());
    }
    // Directory order is unspecified; sorting keeps the page order, and which duplicate wins, the
    // same everywhere.
    std::sort(xmls.begin(), xmls.end());
    if (xmls.empty()) set.errors.push_back("no atlas descriptors in " + folder);
    for (const auto& x : xmls) {
        pugi::xml_document doc;
        if (!doc.load_file(x.c_str())) {
            set.errors.push_back("unparsable " + x.string());
            continue;
        }
        pugi::xml_node root = doc.child("TextureAtlas");
        if (!root) {
            set.errors.push_back("no TextureAtlas root in " + x.string());
            continue;
        }
        AtlasPage page;
        page.descriptor = x.string();
        page.image = (x.parent_path() / root.attribute("imagePath").as_string()).string();
        if (auto size = pngSize(page.image)) {
            page.width = size->first;
            page.height = size->second;
        } else {
            set.errors.push_back("missing or broken page image " + page.image);
        }
        for (pugi::xml_node n : root.children("SubTexture")) {
            // A missing attribute becomes -1, which the region test rejects.
            SubTexture s{n.attribute("name").as_string(), n.attribute("x").as_int(-1), n.attribute("y").as_int(-1),
                         n.attribute("width").as_int(-1), n.attribute("height").as_int(-1), x.string()};
            // The first entry of a name stays in byName, but the duplicate still joins its page
            // and takes part in the overlap test.
            if (!set.byName.emplace(s.name, s).second) set.errors.push_back("duplicate name " + s.name);
            page.subTextures.push_back(s);
        }
        set.pages.push_back(page);
    }
    return set;
}

std::vector<std::string> manifestNames() {
    auto names = artgen::Manifest::load(std::string(QUIBLO_SOURCE_DIR) + "/tools/artgen/manifest.txt");
    // An unreadable manifest gives an empty list, so callers must check for that.
    return names ? *names : std::vector<std::string>{};
}

}  // namespace assettest
