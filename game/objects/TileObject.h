// One tile of the puzzle: its PIP value, grid cell, play state, templates and drawing.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/anim/CallHandle.h"
#include "engine/core/Geometry.h"
#include "engine/display/Container.h"
#include "engine/display/Image.h"
#include "game/core/GameImage.h"
#include "game/core/GameRect.h"
#include "game/core/GridPoint.h"
#include "game/objects/TileTemplates.h"

namespace quiblo {


class LayerObject;

// A tile is a display container (face image, then ten dot images) that also
// carries the state the board's rules drive. The state setters keep the
// rotation timer and the drawing in step with the flags, so the board only
// ever changes flags. Tiles come from TilePool and go back to it; a tile
// never frees its children, it re-textures them.
class TileObject : public engine::Container {
public:
    // One neighbour template: offsets from the tile's cell that, with the tile
    // itself, make one complete group.
    using Template = TileTemplates::Template;

    TileObject();
    ~TileObject() override;

    void init(int x, int y, int value = 1, LayerObject* layer = nullptr, bool animate = false,
              bool brick = false);
    // Back to the pristine pooled state: no cell, no layer, flags off, timers cancelled.
    void destroy();
    // Play stopped: rotation and any bad-touch flash end now.
    void clear();
    void redraw(bool drawDots = true);
    void badTouch();
    // `p` is relative to the tile's centre, in layer-container units.
    bool containsPoint(engine::Point p) const;

    GridPoint ord() const { return ord_.value_or(GridPoint{}); }
    void setOrd(GridPoint ord);
    // (ord.y - ord.x, ord.y + ord.x): the screen axes the board draws along.
    GridPoint iso() const;

    int value() const { return value_; }
    // Sets the PIP count and reloads the templates for it.
    void setValue(int value);
    bool isBrick() const { return isBrick_; }

    bool selected() const { return selected_; }
    void setSelected(bool v);
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool v);
    bool available() const { return available_; }
    void setAvailable(bool v);
    bool badTouchMarked() const { return badTouchMark_; }

    bool remove() const { return remove_; }
    void setRemove(bool v) { remove_ = v; }

    bool rotating() const { return rotating_; }
    // Enables rotation; it starts running with the next availability change.
    void setRotating(bool v);
    bool rotationRunning() const { return rotationRunning_; }

    bool animateAdd() const { return animateAdd_; }
    void setAnimateAdd(bool v) { animateAdd_ = v; }
    bool animating() const { return animating_; }
    void setAnimating(bool v);

    int tileBonus = 0;
    int comboBonus = 0;
    double touchRatio = 0.5;

    const std::vector<Template>& AdjTileConfigs() const { return *adjTileConfigs_; }
    void loadTileConfigs(int value);

    const std::optional<GameRect>& tilerect() const { return tilerect_; }
    void setTilerect(const GameRect& rect);
    const std::vector<engine::Point>& tilepoly() const { return tilepoly_; }

    LayerObject* layer() const { return layer_; }

    // The texture names the last redraw chose (for tests and tools).
    const std::string& faceTextureName() const { return faceName_; }
    const std::string& dotTextureName() const { return dotName_; }
    int visibleDotCount() const;
    const engine::Image& faceImage() const { return *face_; }
    const engine::Image& dotImage(int i) const { return *dots_[static_cast<size_t>(i)]; }

private:
    void setRotationRunning(bool v);
    void rotate();
    void cancelBadTouches();
    void layoutDots();

    std::optional<GridPoint> ord_;
    mutable std::optional<GridPoint> iso_;
    int value_ = 1;
    bool isBrick_ = false;
    bool selected_ = false;
    bool highlighted_ = false;
    bool available_ = false;
    bool badTouchMark_ = false;
    bool remove_ = false;
    bool rotating_ = false;
    bool rotationRunning_ = false;
    bool animateAdd_ = false;
    bool animating_ = false;
    // The shared table entry for the value; never copied.
    const std::vector<Template>* adjTileConfigs_;
    std::optional<GameRect> tilerect_;
    std::vector<engine::Point> tilepoly_;
    LayerObject* layer_ = nullptr;

    GameImage* face_ = nullptr;
    engine::Container* dotsBox_ = nullptr;
    std::array<GameImage*, 10> dots_{};
    std::string faceName_;
    std::string dotName_;

    engine::CallHandle rotationCall_;
    std::vector<engine::CallHandle> badTouchCalls_;
};

}  // namespace quiblo
