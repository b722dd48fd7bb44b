// Buttons: the stretchable text-button templates, the HUD and start-screen icon buttons,
// the boosts and the link buttons.
#pragma once

#include "tools/artgen/TextureRecipe.h"

namespace artgen {

class ButtonArt {
public:
    // Sizes at 1x. The templates are a quarter of the width their slicing is
    // measured against; the game cuts them in proportion, so only the height shows.
    static constexpr double kTemplateHeight = 64, kTemplateLargeHeight = 88;
    static constexpr double kHudSize = 44;
    static constexpr double kStartWidth = 116, kStartHeight = 84;
    static constexpr double kBoostWidth = 128, kBoostHeight = 120;

    static void addAll(TextureList& out);

    // A raised flat button face: body colour, a darker lip underneath, pressed moves it down.
    static void face(ArtCanvas& c, double x, double y, double w, double h, double r, const Colour& body,
                     bool pressed);
};

}  // namespace artgen
