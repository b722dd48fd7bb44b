// A button drawn as a horizontal three-slice image with a text label over it.
#pragma once

#include <optional>
#include <string>

#include "engine/display/Texture.h"
#include "engine/ui/Button.h"

namespace engine {

class TextField;
class ThreeSliceImage;

// How one state's texture is cut: the stretchable middle, in the texture's points.
struct SliceSkin {
    TextureRef texture;
    float stretchStart = 0;
    float stretchSize = 0;
};

// Each state shows its own skin (down and disabled fall back to up when not
// given) stretched to length(); the label spans the button and takes the
// state's colour. A missing texture draws nothing.
class TextButton : public Button {
public:
    TextButton(SliceSkin up, float length, std::string text = "", std::string fontName = "", float fontSize = 12);
    ~TextButton() override;

    void setUpSkin(SliceSkin skin);
    void setDownSkin(std::optional<SliceSkin> skin);
    void setDisabledSkin(std::optional<SliceSkin> skin);

    // The whole length, caps included, in the button's points.
    float length() const { return length_; }
    void setLength(float length);
    // The height of the up skin's texture.
    float skinHeight() const;

    const std::string& text() const;
    void setText(std::string text);
    TextField& label() { return *label_; }
    const TextField& label() const { return *label_; }
    void setLabelColors(Color up, Color down, Color disabled);
    // Raises the label from the centre of the button by this fraction of its
    // text's height (0.1: a tenth), kept as the text changes.
    void setLabelRaise(float fraction);

    // The image the current state shows.
    const ThreeSliceImage& currentImage() const;

protected:
    void stateChanged() override;
    // The state's image, without the label (which may stand out of it).
    Rect faceBounds() const override;

private:
    ThreeSliceImage& makeImage(const SliceSkin& skin);
    void layout();

    ThreeSliceImage* up_ = nullptr;
    ThreeSliceImage* down_ = nullptr;
    ThreeSliceImage* disabled_ = nullptr;
    TextField* label_ = nullptr;
    float length_;
    float labelRaise_ = 0;
    Color upColor_ = Color::rgb(0xFFFFFF), downColor_ = Color::rgb(0xFFFFFF), disabledColor_ = Color::rgb(0xFFFFFF);
};

}  // namespace engine
