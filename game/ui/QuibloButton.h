// The game's three-slice text button: colour themes, three size classes, the disabled look, a shadowed label.
#pragma once

#include <string>

#include "engine/ui/TextButton.h"

namespace quiblo {

// Up texture "btn-template-" + colour (+ "-md" or "-lg"), disabled texture
// "btn-template-disabled", no down texture. The slices are cut in proportion
// to the size class's base width, so any texture width serves; the requested
// width is the whole button at texture scale (about: the caps are measured in
// the base width's units). The label is "FixedSysE", white, grey while held or
// disabled, with an inner shadow, raised by a tenth of its height. A held
// button does not shrink.
class QuibloButton : public engine::TextButton {
public:
    static constexpr double DEFAULT_WIDTH = 334;

    // The cut of one size class, in units of its base width.
    struct SizeClass {
        double baseWidth;
        double stretchStart;
        double stretchWidth;
        double caps;  // subtracted from the requested width to give the body
        float labelSize;
    };
    // "" (regular), "md" or "lg"; anything else is regular.
    static const SizeClass& sizeClass(const std::string& size);
    static std::string textureName(const std::string& color, const std::string& size = "");

    explicit QuibloButton(std::string color, std::string text = "", double width = DEFAULT_WIDTH, std::string size = "");

    const std::string& mColor() const { return mColor_; }
    const std::string& mSize() const { return mSize_; }
    const engine::TextureRef& mTexture() const { return mTexture_; }

    // New total width: the body becomes w minus the scaled caps of the size class.
    void setWidth(double w);
    // The stretched middle's length.
    double bodyWidth() const { return body_; }
    double requestedWidth() const { return requested_; }
    void updateTexture(const std::string& color, const std::string& size = "");

private:
    // Texture points per base-width unit of the up texture.
    double unit() const;
    void cut();

    std::string mColor_;
    std::string mSize_;
    engine::TextureRef mTexture_;
    double requested_;
    double body_ = 0;
};

}  // namespace quiblo
