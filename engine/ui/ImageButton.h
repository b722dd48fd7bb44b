// A button drawn as one image per state (icon buttons, cards), with an optional label.
#pragma once

#include <string>

#include "engine/display/Texture.h"
#include "engine/ui/Button.h"

namespace engine {

class Image;
class TextField;

// The up texture sets the button's size; the down texture (when given) shows
// while held, and the whole button fades to disabledAlpha while disabled. The
// label, when it has text, is centred over the image. A missing texture draws
// nothing.
class ImageButton : public Button {
public:
    explicit ImageButton(TextureRef up, std::string text = "", TextureRef down = nullptr);
    ~ImageButton() override;

    void setUpTexture(TextureRef texture);
    void setDownTexture(TextureRef texture);
    const TextureRef& upTexture() const { return up_; }
    const TextureRef& downTexture() const { return down_; }

    // Alpha of the whole button while disabled.
    float disabledAlpha() const { return disabledAlpha_; }
    void setDisabledAlpha(float alpha);

    Image& image() { return *image_; }
    const Image& image() const { return *image_; }
    TextField& label() { return *label_; }
    const std::string& text() const;
    void setText(std::string text);

protected:
    void stateChanged() override;

private:
    void layoutLabel();

    TextureRef up_, down_;
    Image* image_ = nullptr;
    TextField* label_ = nullptr;
    float disabledAlpha_ = 1;
};

}  // namespace engine
