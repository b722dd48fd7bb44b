// QuibloButton: texture names, the cut per size class, the label's look.
#include "game/ui/QuibloButton.h"

#include <cmath>
#include <memory>

#include "engine/display/TextField.h"
#include "game/Assets.h"

namespace quiblo {
namespace {

// Turns a colour, a size class and a requested width into a three-slice skin and a length for the
// engine's text button. Construction and a texture change both run through cut(), which loads the
// textures, slices them and calls setWidth last, because the length depends on the scale of the
// texture just loaded. That scale is the texture's width over the class's base width.
const QuibloButton::SizeClass kRegular{334, 50, 235, 100, 46};
const QuibloButton::SizeClass kMedium{388, 75, 239, 150, 72};
const QuibloButton::SizeClass kLarge{568, 100, 369, 200, 72};

const std::string kDisabledTexture = "btn-template-disabled";

// The stretchable middle on whole texture points, so the slices meet on whole pixels.
engine::SliceSkin cutOf(engine::TextureRef texture, const QuibloButton::SizeClass& sc, double k) {
    // A regular texture 167 wide gives k = 0.5: the middle starts at 25 and is round(117.5) = 118
    // wide.
    const auto start = static_cast<float>(std::round(sc.stretchStart * k));
    const auto size = static_cast<float>(std::round(sc.stretchWidth * k));
    return {std::move(texture), start, size};
}

}  // namespace

const QuibloButton::SizeClass& QuibloButton::sizeClass(const std::string& size) {
    if (size == "md") return kMedium;
    if (size == "lg") return kLarge;
    return kRegular;
}

std::string QuibloButton::textureName(const std::string& color, const std::string& size) {
    return "btn-template-" + color + (size.empty() ? "" : "-" + size);
}

// The base is initialised before the members, so sizeClass still reads size before it is moved
// into mSize_.
QuibloButton::QuibloButton(std::string color, std::string text, double width, std::string size)
    : engine::TextButton(engine::SliceSkin{}, static_cast<float>(width), std::move(text), "FixedSysE",
                         sizeClass(size).labelSize),
      mColor_(std::move(color)),
      mSize_(std::move(size)),
      requested_(width) {
    setScaleWhenDown(1);
    setLabelRaise(0.1f);
    setLabelColors(engine::Color::rgb(0xFFFFFF), engine::Color::rgb(0x999999), engine::Color::rgb(0xA3A3A9));
    label().setShadow(engine::TextShadow::atAngle(3, 45, engine::Color::rgb(0x666666), 0.75f, /*inner=*/true));
    cut();
}

double QuibloButton::unit() const {
    // Without a texture the scale is 0, which makes the slices empty and leaves the body as wide
    // as the request.
    return mTexture_ ? mTexture_->width() / sizeClass(mSize_).baseWidth : 0.0;
}

void QuibloButton::cut() {
    mTexture_ = Assets::getTexture(textureName(mColor_, mSize_));
    const SizeClass& sc = sizeClass(mSize_);
    const double k = unit();
    setUpSkin(cutOf(mTexture_, sc, k));
    // The disabled texture is a regular-size template, cut as one.
    engine::TextureRef disabled = Assets::getTexture(kDisabledTexture);
    const double kd = disabled ? disabled->width() / kRegular.baseWidth : 0.0;
    setDisabledSkin(cutOf(disabled, kRegular, kd));
    setWidth(requested_);
}

void QuibloButton::setWidth(double w) {
    requested_ = w;
    const SizeClass& sc = sizeClass(mSize_);
    const double k = unit();
    body_ = w - sc.caps * k;
    // The drawn caps are what the texture leaves around its stretchable middle.
    const double tw = mTexture_ ? mTexture_->width() : 0.0;
    // At k = 1 a regular button asked for 334 has a body of 234 and a length of 234 + 334 - 235 =
    // 333.
    setLength(static_cast<float>(std::round(body_ + tw - std::round(sc.stretchWidth * k))));
}

void QuibloButton::updateTexture(const std::string& color, const std::string& size) {
    mColor_ = color;
    mSize_ = size;
    cut();
}

}  // namespace quiblo
