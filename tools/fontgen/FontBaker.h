// Bakes one bitmap font: renders the glyph set at a pixel size and writes the page and its BMFont XML.
#pragma once

#include <string>

namespace fontgen {

struct FontSpec {
    std::string name;      // registered font name, also the descriptor's file stem
    std::string pageName;  // page texture name, also the page file's stem
    int size = 0;          // pixel size
};

class FontBaker {
public:
    // Opens the face once; false (logged) when it cannot be read.
    bool open(const std::string& fontPath);
    ~FontBaker();
    // Writes <out>/<name>.fnt and <out>/<pageName>.png; false (logged) on failure,
    // also when the face lacks a character of the glyph set.
    bool bake(const FontSpec& spec, const std::string& outDir);
    // Also write a sample-text picture per font to <prefix>-<name>.png.
    void setPreviewPath(const std::string& prefix);

private:
    void* library_ = nullptr;
    void* face_ = nullptr;
    std::string previewPath_;
};

}  // namespace fontgen
