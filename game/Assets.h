// Textures, fonts and sounds by name, over the asset loader given at start-up.
#pragma once

namespace quiblo {

// Static façade over the one asset loader of the run.
class Assets {
public:
    Assets() = delete;

    // Ratio between the scale textures are used at and the scale they were drawn for.
    static inline double ASSETSCALEFACTOR = 1;
};

}  // namespace quiblo
