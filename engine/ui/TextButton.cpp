// Three-slice text buttons: one image per state, the label laid over the middle.
#include "engine/ui/TextButton.h"

#include <memory>

#include "engine/display/TextField.h"
#include "engine/display/ThreeSliceImage.h"

namespace engine {

TextButton::TextButton(SliceSkin up, float length, std::string text, std::string fontName, float fontSize)
    : length_(length) {
    // The up image comes first because skinHeight() reads it for the label's box. makeImage uses
    // length_, which the initialiser list has already set.
    up_ = &makeImage(up);
    auto label = std::make_unique<TextField>(length, skinHeight(), std::move(text), std::move(fontName), fontSize,
                                             upColor_);
    label->setWordWrap(false);
    label->setTouchable(false);
    label_ = &skin().addOwnedChild(std::move(label));
    layout();
    // Called here because a base constructor cannot reach this override; it needs both up_ and
    // label_ to be set.
    stateChanged();
}

TextButton::~TextButton() = default;

ThreeSliceImage& TextButton::makeImage(const SliceSkin& s) {
    auto image = ThreeSliceImage::fromStretchRegion(s.texture, Direction::Horizontal, s.stretchStart, s.stretchSize,
                                                    length_);
    // Below the label, above nothing.
    return skin().addOwnedChildAt(std::move(image), 0);
}

void TextButton::setUpSkin(SliceSkin s) {
    skin().removeChild(*up_);
    // makeImage reads only its argument and length_, so up_ is not used between the removal and
    // this assignment. The new texture may differ in height, hence the layout.
    up_ = &makeImage(s);
    layout();
    stateChanged();
}

void TextButton::setDownSkin(std::optional<SliceSkin> s) {
    if (down_) skin().removeChild(*down_);
    // No layout is needed, as the label's box takes its height from the up skin alone.
    down_ = s ? &makeImage(*s) : nullptr;
    stateChanged();
}

void TextButton::setDisabledSkin(std::optional<SliceSkin> s) {
    if (disabled_) skin().removeChild(*disabled_);
    disabled_ = s ? &makeImage(*s) : nullptr;
    stateChanged();
}

void TextButton::setLength(float length) {
    length_ = length;
    // Hidden images are resized too, so a later change of state only has to switch visibility.
    for (ThreeSliceImage* image : {up_, down_, disabled_}) {
        if (image) image->setLength(length);
    }
    layout();
}

float TextButton::skinHeight() const {
    return up_ && up_->texture() ? up_->texture()->height() : 0.0f;
}

const std::string& TextButton::text() const { return label_->text(); }

void TextButton::setText(std::string text) {
    label_->setText(std::move(text));
    layout();
}

void TextButton::setLabelColors(Color up, Color down, Color disabled) {
    upColor_ = up;
    downColor_ = down;
    disabledColor_ = disabled;
    stateChanged();
}

void TextButton::setLabelRaise(float fraction) {
    labelRaise_ = fraction;
    layout();
}

void TextButton::layout() {
    label_->setBoxSize(length_, skinHeight());
    // The whole box moves, with negative y being up: a raise of 0.1 on text 30 high gives y = -3.
    // The bounds are read after the box has its new size.
    label_->setPosition(0, labelRaise_ != 0 ? -labelRaise_ * label_->textBounds().height : 0.0f);
}

const ThreeSliceImage& TextButton::currentImage() const {
    switch (state()) {
        case State::Down: return down_ ? *down_ : *up_;
        case State::Disabled: return disabled_ ? *disabled_ : *up_;
        default: return *up_;
    }
}

Rect TextButton::faceBounds() const {
    const ThreeSliceImage& image = currentImage();
    // Without a texture the image has no face to measure, so the bounds of the whole button stand
    // in.
    return image.texture() ? image.getBounds(this) : getBounds(this);
}

void TextButton::stateChanged() {
    // Images are compared by address, so a fallback works by itself: held down with no down skin,
    // `shown` is up_ and it stays visible. The label still takes downColor_, because colours
    // follow the state and not the image.
    const ThreeSliceImage* shown = &currentImage();
    for (ThreeSliceImage* image : {up_, down_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
    const State s = state();
    label_->setColor(s == State::Down ? downColor_ : (s == State::Disabled ? disabledColor_ : upColor_));
}

}  // namespace engine
