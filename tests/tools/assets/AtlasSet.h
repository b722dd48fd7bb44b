// Test helper: reads every atlas descriptor of one generated scale folder.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assettest {

struct SubTexture {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    std::string page;  // descriptor file it came from
};

struct AtlasPage {
    std::string descriptor;
    std::string image;  // full path of the page PNG
    int width = 0, height = 0;  // from the PNG header; 0 when unreadable
    std::vector<SubTexture> subTextures;
};

struct AtlasSet {
    std::vector<AtlasPage> pages;
    std::map<std::string, SubTexture> byName;
    std::vector<std::string> errors;  // parse problems, duplicate names
};

std::string assetDir();
AtlasSet loadAtlasSet(const std::string& folder);
// Width and height from a PNG's header, nullopt when it is not a PNG.
std::optional<std::pair<int, int>> pngSize(const std::string& path);
std::vector<std::string> manifestNames();

}  // namespace assettest
