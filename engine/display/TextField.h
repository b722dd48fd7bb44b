// A text field: a box of text in a named font, laid out with alignment, wrapping and auto-size.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/display/DisplayObject.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextShadow.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Font;
class FontRegistry;
class InnerShadowPage;
class TexturePage;

// The font is looked up by name in a FontRegistry (the shared one unless set); a name not
// registered is logged once and draws nothing until a font of that name appears. The text
// is laid out again only when something that affects it changed. Its bounds are the box
// (after auto-size), so filters cover the whole field. A shadow given with setShadow is drawn
// from the glyphs themselves and needs no filter (nor a render target).
class TextField : public DisplayObject {
public:
    TextField(float width, float height, std::string text = "", std::string fontName = "", float fontSize = 12,
              Color color = Color{});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name);
    float fontSize() const { return fontSize_; }
    // <= 0 draws a bitmap font at its native size.
    void setFontSize(float size);
    Color color() const { return color_; }
    void setColor(Color c);
    HAlign hAlign() const { return hAlign_; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return vAlign_; }
    void setVAlign(VAlign a);
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);

    // The box, before scaling, as set; auto-size changes what boxWidth/boxHeight answer.
    void setBoxSize(float width, float height);
    void setBoxWidth(float width) { setBoxSize(width, requestedHeight_); }
    void setBoxHeight(float height) { setBoxSize(requestedWidth_, height); }
    float boxWidth() const;
    float boxHeight() const;

    // Where the lines of text sit inside the box, in local points.
    Rect textBounds() const;
    int numLines() const;
    // The font in use, or nullptr while its name is not registered.
    std::shared_ptr<Font> font() const;
    void setFontRegistry(FontRegistry* registry);

    // The glyphs' own shadow (see TextShadow); nullopt for none.
    void setShadow(std::optional<TextShadow> shadow);
    const std::optional<TextShadow>& shadow() const { return shadow_; }

    void render(RenderContext& ctx) const override;

protected:
    Rect localContentBounds() const override;

private:
    void changed();
    void ensureLayout() const;
    // The inner shadow's masks for the glyph pages in use, with this field's glyph regions computed.
    void ensureShadowMasks() const;
    const TexturePage* maskFor(const TexturePage* glyphPage) const;

    std::string text_;
    std::string fontName_;
    float fontSize_;
    Color color_;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Center;
    AutoSize autoSize_ = AutoSize::None;
    bool wordWrap_ = true;
    float requestedWidth_;
    float requestedHeight_;
    FontRegistry* registry_ = nullptr;

    mutable bool dirty_ = true;
    mutable int seenRevision_ = -1;
    mutable std::shared_ptr<Font> font_;
    mutable TextLayoutResult layout_;

    struct ShadowMask {
        const TexturePage* glyphPage;
        std::shared_ptr<InnerShadowPage> mask;
        uint64_t seenGeneration = 0;
    };
    std::optional<TextShadow> shadow_;
    mutable std::vector<ShadowMask> masks_;
    mutable bool masksStale_ = true;
};

}  // namespace engine
