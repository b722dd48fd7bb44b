// The puzzle board: the stack of layers, the rules of play, scoring, drawing, collapse and add-tiles.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/FrameCallbackHandle.h"
#include "engine/core/Geometry.h"
#include "engine/display/Container.h"
#include "game/core/Callback.h"
#include "game/core/EventQueue.h"
#include "game/data/Level.h"
#include "game/objects/LayerObject.h"
#include "game/objects/TileObject.h"

namespace engine {
class TouchEvent;
}

namespace quiblo {

// What the board tells its owner; the names of setCallback in brackets.
enum class BoardEvent {
    Score,         // ["score"] a group cleared; its score (int, >= 1)
    LayerRemoved,  // ["layerremoved"] a clear emptied at least one layer
    GroupRemoved,  // ["groupremoved"] a clear emptied no layer
    LayerStuck,    // ["layerstuck"] no tile of the top layer can start a group: "addtiles" or "collapse"
    Touch,         // ["touch"] a touch on the board ended
    BadTouch,      // ["badtouch"] a tap tried to start a group with a tile that cannot
    Count
};

// The board is a display node (board -> tiles base -> bottom and top layer
// containers) and the referee of the puzzle. Its rules never read the clock
// or the system: taps arrive as touch phases or straight as tiles
// (addSelection), randomness comes from the services' random source.
//
// Everything it tells its owner is a BoardEvent, queued while the board
// changes and delivered in order once the public call or touch that caused
// it has finished its work, so a handler always sees a settled board and may
// do anything with it (replace the whole stack on "layerremoved", reset it on
// "score"). Tools and tests drive it without a window.
//
// Until init() every call that works on the stack, the containers or a
// selection does nothing; registering handlers and placing the board node
// (resetPosition) work at any time.
class Gameboard : public engine::Container {
public:
    using LayerStack = std::vector<std::unique_ptr<LayerObject>>;

    Gameboard();
    ~Gameboard() override;

    void init();
    bool initialised() const { return tilesBase_ != nullptr; }

    // One registration per event, typed by its argument.
    void onScore(std::function<void(int)> fn);
    void onLayerRemoved(std::function<void()> fn);
    void onGroupRemoved(std::function<void()> fn);
    void onLayerStuck(std::function<void(const std::string&)> fn);
    void onTouch(std::function<void()> fn);
    void onBadTouch(std::function<void()> fn);
    // By name ("score", "layerremoved", ...), the argument as a CallbackArg. An
    // unknown name is logged and registers nothing.
    void setCallback(const std::string& name, Callback fn);
    static std::optional<BoardEvent> eventNamed(const std::string& name);
    void enableTouch();
    void disableTouch();
    bool touchEnabled() const { return touchListener_.has_value(); }

    // Stacks the group's layers (all, or a window of 3 in restrained mode and
    // 10 in puzzle mode). Does not draw: the owner calls update(true).
    // Levels below `fromLevel` are left out (tools start a group part-way).
    void loadLevelGroup(int group, int fromLevel = 0);
    void addLayer(const Level& level);
    void update(bool forceRedraw = false);
    void reset();
    void clear();
    void resetPosition();
    void resetCurrentLayer();
    void collapse();
    void addMoreTiles();
    void clearTopTutorialLayer();

    TileObject* getTileAt(int ordX, int ordY, int depth = -1) const;
    LayerObject* getTopLayer() const;
    std::optional<engine::Rect> getTopLayersBounds() const;
    int topLayerIndex() const;

    // --- the rules (public so tools, solvers and tests can play without touches) ---
    void onTileTouch(engine::TouchEvent& event);
    // The three phases of one touch, positions in stage coordinates.
    void touchBegan(engine::Point stagePos);
    void touchMoved(engine::Point stagePos, int movingTouches = 1);
    void touchEnded(engine::Point stagePos);
    // What a tap at `p` (layer-container coordinates) does once it counts as a tap.
    void tapAt(engine::Point p);

    TileObject* findTileByBasePoint(engine::Point p) const;
    void addSelection(TileObject& t);
    void selectTile(TileObject& t, bool reset = false);
    void highlightTile(TileObject& t);
    void resetHighlight(TileObject* t = nullptr);
    void resetSelection();
    void updateLayerAvailable(bool wholeStack = false);
    bool highlightAvailTiles(TileObject& s);
    TileObject* getAdjTileRef(const TileObject& t, TileOffset offset, bool usableOnly = false) const;
    bool checkAvailMatch(const TileObject& t) const;
    void removeSelection();
    void removeTile(TileObject& t);
    bool checkForRefill(double rate, LayerObject& layer, int limit);
    bool checkLayerStuck(const LayerObject& layer) const;
    static bool checkLayerEmpty(const LayerObject& layer);

    // --- scoring ---
    int scoreTile(const TileObject& tile, bool record = true);
    void scoreCombos(const TileObject& selected, const std::vector<int>& tileScores, int same, int comboMax);
    void recordScore(int score);
    // The group score from its parts; pure.
    static int32_t groupScore(int selectedValue, const std::vector<int>& tileScores, int same, int comboMax);

    // --- read access ---
    const LayerStack& layers() const { return layers_; }
    int layerCounter() const { return layerCounter_; }
    std::size_t queuedLevels() const { return groupQueue_.size(); }
    TileObject* selectedTile() const { return selected_; }
    const std::vector<TileObject*>& highlightedTiles() const { return highlighted_; }
    engine::Container* tilesBase() const { return tilesBase_; }
    engine::Container* bottomContainer() const { return bottom_; }
    engine::Container* topContainer() const { return top_; }
    // Layer scale and vertical offset of stack index i as the last draw placed them.
    double layerScale(std::size_t i) const { return i < placement_.size() ? placement_[i].scale : 0; }
    double layerOffsetY(std::size_t i) const { return i < placement_.size() ? placement_[i].offsetY : 0; }
    std::size_t positionIndexSize() const { return index_.size(); }
    // How many pictures of layers below the top were made (one is made only
    // when what that layer shows changes).
    int bottomRedraws() const { return bottomRedraws_; }
    // The cached view of stack index n >= 1, or nullptr.
    engine::Container* layerView(std::size_t n) const;
    // Layers waiting for their picture (a change too large for one frame is
    // drawn over the next frames, shallowest layer first, the rest hidden).
    int waitingLayers() const;
    // Draws every waiting layer now (a screenshot, a tool's single frame).
    void finishDrawing();
    // Every lower layer's picture made afresh by the next frame, all at once
    // (benchmarks of the worst frame).
    void redrawLayerPictures();
    // The tiles of the layers below the top, the ones the pictures show.
    int lowerLayerTiles() const;
private:
    struct Placement {
        double scale = 0.9;
        double offsetX = 0;
        double offsetY = 0;
    };
    using Events = EventQueue<BoardEvent, static_cast<std::size_t>(BoardEvent::Count)>;

    // The index packs x, y and depth into 16 bits each; cells beyond are never indexed.
    static bool indexable(int x, int y, int depth);
    static uint64_t key(int x, int y, int depth);
    void drawLayers(bool forceRedraw);
    void placeLayers();
    // One layer below the top, drawn once into a cached picture: a container of
    // its tiles at the layer's scale, moved to the layer's offset. A dropped
    // layer above it only moves the picture, unless the layer's scale or face
    // changes too.
    struct LayerView {
        const LayerObject* layer = nullptr;
        engine::Container* view = nullptr;  // owned by the bottom container
        std::vector<uint64_t> drawn;        // what its picture shows
        bool waiting = false;               // hidden until its turn to be drawn
    };
    // What layer n's picture shows, as plain numbers: equal fingerprints draw the same picture.
    std::vector<uint64_t> layerFingerprint(std::size_t n) const;
    void drawTile(TileObject& tile, const Placement& placement, int depth, bool forceRedraw,
                  engine::Container& into);
    // The pictures of the shallowest waiting views, as many as one frame's budget allows.
    void drawWaitingViews(double budget);
    double pictureCost(const LayerView& v) const;
    void forgetView(const LayerObject& layer);
    void forgetViews();
    void stopDrawingLater();
    void indexTile(TileObject& tile, int depth);
    void dropLayer(std::size_t index);
    void post(BoardEvent e, CallbackArg arg = std::monostate{}) { events_.post(e, std::move(arg)); }
    Events::Delivery delivery() { return Events::Delivery(events_); }
    bool puzzleMode() const;

    Events events_;
    std::vector<LayerView> views_;  // stack order: views_[0] shows stack index 1
    engine::FrameCallbackHandle drawLater_;  // draws waiting views, one frame's worth at a time
    int bottomRedraws_ = 0;
    LayerStack layers_;
    int layerCounter_ = -1;
    std::deque<const Level*> groupQueue_;
    std::unordered_map<uint64_t, TileObject*> index_;
    std::vector<Placement> placement_;

    TileObject* selected_ = nullptr;
    std::vector<TileObject*> highlighted_;

    engine::Container* tilesBase_ = nullptr;
    engine::Container* bottom_ = nullptr;
    engine::Container* top_ = nullptr;
    std::optional<int> touchListener_;

    // Tap tracking of the current touch.
    engine::Point touchStart_;
    engine::Point touchMaxDist_;
    bool possibleTap_ = false;
};

}  // namespace quiblo
