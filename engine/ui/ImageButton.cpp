// Image buttons: the state picks the texture and the alpha; the label sits over the middle.
#include "engine/ui/ImageButton.h"

#include <memory>

#include "engine/display/Image.h"
#include "engine/display/TextField.h"

namespace engine {

// Shows a button as an image with a text label over it, both inside the skin so that they shrink
// together. The texture and alpha setters store the new value and call stateChanged, which derives
// the texture, alpha and label visibility from the current state. The label box takes its size
// from the up texture alone.
ImageButton::ImageButton(TextureRef up, std::string text, TextureRef down) : up_(std::move(up)), down_(std::move(down)) {
    // Reads the member, since the `up` parameter has already been moved from.
    image_ = &skin().addOwnedChild(std::make_unique<Image>(up_));
    auto label = std::make_unique<TextField>(0, 0, std::move(text), "FixedSysE", 24, Color::rgb(0xFFFFFF));
    label->setWordWrap(false);
    label->setTouchable(false);
    label_ = &skin().addOwnedChild(std::move(label));
    layoutLabel();
    stateChanged();
}

ImageButton::~ImageButton() = default;

void ImageButton::setUpTexture(TextureRef texture) {
    up_ = std::move(texture);
    layoutLabel();
    stateChanged();
}

void ImageButton::setDownTexture(TextureRef texture) {
    down_ = std::move(texture);
    stateChanged();
}

void ImageButton::setDisabledAlpha(float alpha) {
    disabledAlpha_ = alpha;
    stateChanged();
}

const std::string& ImageButton::text() const { return label_->text(); }

void ImageButton::setText(std::string text) {
    label_->setText(std::move(text));
    label_->setVisible(!label_->text().empty());
}

void ImageButton::layoutLabel() {
    const float w = up_ ? up_->width() : 0.0f, h = up_ ? up_->height() : 0.0f;
    label_->setBoxSize(w, h);
}

void ImageButton::stateChanged() {
    const State s = state();
    // down_ here is the texture, not Button's private flag of the same name; without one the up
    // texture stays on.
    image_->setTexture(s == State::Down && down_ ? down_ : up_);
    setAlpha(s == State::Disabled ? disabledAlpha_ : 1.0f);
    label_->setVisible(!label_->text().empty());
}

}  // namespace engine
