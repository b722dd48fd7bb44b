// The puzzle board: the stack of layers, the rules of play, scoring, drawing, collapse and add-tiles.
#include "game/Gameboard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/input/TouchEvent.h"
#include "engine/services/Services.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/core/GameJuggler.h"
#include "game/data/GameData.h"
#include "game/objects/LayerCells.h"
#include "game/objects/TilePool.h"

namespace quiblo {

namespace {

// Scale of the top layer's tiles relative to TILERECT; the lower layers derive theirs from it in
// placeLayers().
constexpr double kTopScale = 0.9;
// Applied once each time a layer's size differs from that of the layer above: 0.9, then 0.81, then
// 0.729.
constexpr double kShrink = 0.9;
// Fraction of a scaled tile height by which a layer of the same size sits below the one above it.
constexpr double kStep = 0.4;
constexpr double kFlyInSeconds = 0.5;
// Upper bound on the loop in removeSelection() that looks for emptied layers.
constexpr int kMaxLayersExamined = 100;
// Stage points of tile faces drawn into layer pictures per frame, beyond the
// first picture: about 20 ms of SDL's software renderer at 1280 x 720.
constexpr double kPictureBudget = 1.5e6;

int sign(int v) { return (v > 0) - (v < 0); }

// Draw order within a layer: rows further down the screen last.
int sortKey(const TileObject& t) {
    // The row decides first and the column breaks ties, which holds while columns in neighbouring
    // rows differ by less than 100: (9, 1) gives 109 and sorts before (3, 2) with 203.
    const GridPoint iso = t.iso();
    return iso.y * 100 + iso.x;
}

}  // namespace

Gameboard::Gameboard() = default;

Gameboard::~Gameboard() {
    events_.discard();
    // The frame callback captures this, so it must be cancelled before the board goes.
    stopDrawingLater();
    // Layers return their tiles to the pool; the containers only point at them.
    selected_ = nullptr;
    // selected_, highlighted_ and index_ hold raw tile pointers, so they are emptied before the
    // layers that own the tiles.
    highlighted_.clear();
    index_.clear();
    layers_.clear();
}

void Gameboard::init() {
    // A second call is a no-op; a rebuild goes through reset(), which takes the old containers
    // down first.
    if (initialised()) return;
    index_.clear();
    highlighted_.clear();
    selected_ = nullptr;
    layers_.clear();
    placement_.clear();
    auto base = std::make_unique<engine::Container>();
    tilesBase_ = base.get();
    // bottom_ is added before top_, so the top layer's tiles draw over the pictures of the lower
    // layers.
    bottom_ = &tilesBase_->addOwnedChild(std::make_unique<engine::Container>());
    top_ = &tilesBase_->addOwnedChild(std::make_unique<engine::Container>());
    addOwnedChild(std::move(base));
    // Any listener handle held here belongs to an earlier base; enableTouch() would return early
    // if it were still set.
    touchListener_.reset();
    enableTouch();
}

std::optional<BoardEvent> Gameboard::eventNamed(const std::string& name) {
    static const std::pair<const char*, BoardEvent> kNames[] = {
        {"score", BoardEvent::Score},           {"layerremoved", BoardEvent::LayerRemoved},
        {"groupremoved", BoardEvent::GroupRemoved}, {"layerstuck", BoardEvent::LayerStuck},
        {"touch", BoardEvent::Touch},           {"badtouch", BoardEvent::BadTouch},
    };
    // The match is exact and case-sensitive: "score" finds Score, while "Score" finds nothing.
    for (const auto& [n, e] : kNames) {
        if (name == n) return e;
    }
    return std::nullopt;
}

void Gameboard::setCallback(const std::string& name, Callback fn) {
    const std::optional<BoardEvent> e = eventNamed(name);
    if (!e) {
        // A misspelt name would otherwise never be called, silently.
        engine::log("Gameboard: no callback named \"" + name + "\"");
        return;
    }
    events_.setHandler(*e, std::move(fn));
}

namespace {

Callback noArgument(std::function<void()> fn) {
    // An empty function must stay an empty handler. Wrapped in the lambda it would look callable
    // and throw when the event came.
    if (!fn) return nullptr;
    return [fn = std::move(fn)](const CallbackArg&) { fn(); };
}

}  // namespace

void Gameboard::onScore(std::function<void(int)> fn) {
    // Passing an empty function removes the handler instead of installing a wrapper around
    // nothing.
    if (!fn) return events_.setHandler(BoardEvent::Score, nullptr);
    events_.setHandler(BoardEvent::Score, [fn = std::move(fn)](const CallbackArg& a) {
        // get_if gives null when the argument holds another type, and the handler then receives 0.
        const int* v = std::get_if<int>(&a);
        fn(v != nullptr ? *v : 0);
    });
}

void Gameboard::onLayerStuck(std::function<void(const std::string&)> fn) {
    if (!fn) return events_.setHandler(BoardEvent::LayerStuck, nullptr);
    events_.setHandler(BoardEvent::LayerStuck, [fn = std::move(fn)](const CallbackArg& a) {
        const std::string* v = std::get_if<std::string>(&a);
        fn(v != nullptr ? *v : std::string());
    });
}

void Gameboard::onLayerRemoved(std::function<void()> fn) { events_.setHandler(BoardEvent::LayerRemoved, noArgument(std::move(fn))); }
void Gameboard::onGroupRemoved(std::function<void()> fn) { events_.setHandler(BoardEvent::GroupRemoved, noArgument(std::move(fn))); }
void Gameboard::onTouch(std::function<void()> fn) { events_.setHandler(BoardEvent::Touch, noArgument(std::move(fn))); }
void Gameboard::onBadTouch(std::function<void()> fn) { events_.setHandler(BoardEvent::BadTouch, noArgument(std::move(fn))); }

void Gameboard::enableTouch() {
    // Calling this twice keeps one listener; a second would handle each touch twice.
    if (touchListener_ || tilesBase_ == nullptr) return;
    touchListener_ = tilesBase_->addTouchListener([this](engine::TouchEvent& e) { onTileTouch(e); });
}

void Gameboard::disableTouch() {
    if (!touchListener_) return;
    // The listener is registered on tilesBase_, so it must be removed while that container still
    // exists.
    if (tilesBase_ != nullptr) tilesBase_->removeTouchListener(*touchListener_);
    touchListener_.reset();
}

bool Gameboard::puzzleMode() const { return Common::Data != nullptr && Common::Data->isPuzzleMode(); }

// ---------------------------------------------------------------------------
// The stack

void Gameboard::loadLevelGroup(int group, int fromLevel) {
    if (!initialised()) return;
    // A restart from the game-over menu does not reset the board: no selection
    // of the old stack may survive into the new one.
    resetSelection();
    index_.clear();
    // Each view holds a pointer to its layer, so the views go before layers_ is cleared.
    forgetViews();
    layers_.clear();
    groupQueue_.clear();
    if (Common::Data != nullptr) {
        for (const Level* level : Common::Data->getTimedGroup(group)) {
            // Levels before fromLevel are left out, so a group can be resumed part way.
            if (level->GroupLevelIndex >= fromLevel) groupQueue_.push_back(level);
        }
    }
    // The limits below decide how many levels become layers now; the rest wait in groupQueue_
    // until removeSelection() drops a layer. In puzzle mode 14 levels give 10 layers and leave 4
    // queued. With neither limit the whole queue is used.
    std::size_t n = groupQueue_.size();
    if (Constants::SHOWLIMITEDGROUPS) {
        n = std::min<std::size_t>(n, 3);
    } else if (puzzleMode()) {
        n = std::min<std::size_t>(n, 10);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The queue's first level becomes layers_[0], the top of the stack, and later ones go
        // beneath it.
        addLayer(*groupQueue_.front());
        groupQueue_.pop_front();
    }
}

void Gameboard::addLayer(const Level& level) {
    if (!initialised()) return;
    layerCounter_ += 1;
    static const LevelRecord kEmpty{};
    // Appended at the back, so the new layer is the deepest. It is neither placed nor drawn until
    // the next update(). A level without LevelData is built from the empty record.
    layers_.push_back(std::make_unique<LayerObject>(level.LevelData ? *level.LevelData : kEmpty, layerCounter_));
}

LayerObject* Gameboard::getTopLayer() const { return layers_.empty() ? nullptr : layers_.front().get(); }

int Gameboard::topLayerIndex() const { return layers_.empty() ? -1 : layers_.front()->depth(); }

TileObject* Gameboard::getTileAt(int ordX, int ordY, int depth) const {
    if (depth == -1) depth = layerCounter_;
    // Coordinates that do not fit the key would wrap round to another cell, so they are answered
    // with nullptr first.
    if (!indexable(ordX, ordY, depth)) return nullptr;
    auto it = index_.find(key(ordX, ordY, depth));
    return it == index_.end() ? nullptr : it->second;
}

std::optional<engine::Rect> Gameboard::getTopLayersBounds() const {
    if (top_ == nullptr) return std::nullopt;
    // The bounds are expressed in the board's own coordinates, so the board's position and scale
    // are not included.
    return top_->getBounds(this);
}

void Gameboard::resetPosition() {
    const auto c = Constants::GAMEAREA.center();
    setPosition(static_cast<float>(c.x), static_cast<float>(c.y));
}

void Gameboard::reset() {
    if (!initialised()) return;
    // The order of teardown matters: the selection is released while its tiles exist, the listener
    // is taken off before its container goes, and the views are dropped before the layers they
    // point at.
    resetSelection();
    disableTouch();
    forgetViews();
    index_.clear();
    layers_.clear();
    if (tilesBase_ != nullptr) removeChild(*tilesBase_);
    // bottom_ and top_ are children of the base just removed, so all three pointers are cleared
    // together.
    tilesBase_ = bottom_ = top_ = nullptr;
    // addLayer() increments first, so the next layer gets number 0.
    layerCounter_ = -1;
    groupQueue_.clear();
    // Builds new containers and a new touch listener in place of those dropped above; the stack
    // stays empty until levels are loaded.
    init();
    update();
}

void Gameboard::clear() {
    // Clears the tiles one by one, lower layers included; the layers, the index and the selection
    // stay in place.
    for (const auto& layer : layers_) {
        for (const auto& tile : layer->tiles()) tile->clear();
    }
}

void Gameboard::resetCurrentLayer() {
    if (!initialised()) return;
    resetSelection();
    LayerObject* layer = getTopLayer();
    if (layer == nullptr) return;
    // Tiles leave the index and the container while they are still alive; disposeTiles() must come
    // after, or index_ would keep pointers to tiles the layer has given up.
    for (const auto& tile : layer->tiles()) removeTile(*tile);
    layer->disposeTiles();
    // Nothing is drawn or indexed here, so the caller has to follow with update() before the layer
    // can be played.
    layer->resetTiles();
}

void Gameboard::addMoreTiles() {
    if (!initialised()) return;
    // The selection goes first because its highlights and the narrowed availability were worked
    // out for the old set of tiles.
    resetSelection();
    if (LayerObject* layer = getTopLayer()) layer->addMoreTiles();
    update();
}

void Gameboard::clearTopTutorialLayer() {
    // Only the front layer is considered; a tutorial layer deeper in the stack is left alone.
    if (!initialised() || layers_.empty() || !layers_.front()->isTutorial()) return;
    resetSelection();
    dropLayer(0);
    update(true);
}

void Gameboard::dropLayer(std::size_t index) {
    LayerObject& layer = *layers_[index];
    for (const auto& tile : layer.tiles()) {
        // The keys use the layer's own depth and not its place in layers_. After one drop the two
        // differ until placeLayers() renumbers the stack, so several layers can be dropped in a
        // row.
        if (!indexable(tile->ord().x, tile->ord().y, layer.depth())) continue;
        auto it = index_.find(key(tile->ord().x, tile->ord().y, layer.depth()));
        // The entry is erased only when it still names this tile, since another tile may have been
        // indexed at the same cell.
        if (it != index_.end() && it->second == tile.get()) index_.erase(it);
    }
    // The view is found by the layer's address, so it has to go before the layer is erased.
    forgetView(layer);
    layers_.erase(layers_.begin() + static_cast<std::ptrdiff_t>(index));
}

// ---------------------------------------------------------------------------
// Drawing

bool Gameboard::indexable(int x, int y, int depth) {
    // The three parts of a key have 16 bits each, and this check must pass before key() is called.
    // Negative coordinates are allowed, negative depths are not.
    auto fits = [](int v) { return v >= INT16_MIN && v <= INT16_MAX; };
    return fits(x) && fits(y) && depth >= 0 && depth <= INT16_MAX;
}

// Packs x into bits 32 to 47, y into 16 to 31 and depth into 0 to 15. The cast to uint16_t comes
// first so that a negative value does not fill the higher bits: (1, -1, 2) gives 0x1FFFF0002.
uint64_t Gameboard::key(int x, int y, int depth) {
    return (static_cast<uint64_t>(static_cast<uint16_t>(x)) << 32) |
           (static_cast<uint64_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint64_t>(static_cast<uint16_t>(depth));
}

void Gameboard::update(bool forceRedraw) {
    if (!initialised()) return;
    // Drawing comes first because it renumbers the layers and rebuilds the index; availability is
    // then set through the whole stack, since any layer may have changed place.
    drawLayers(forceRedraw);
    updateLayerAvailable(true);
}

void Gameboard::placeLayers() {
    const double tileH = Constants::TILERECT.height;
    placement_.assign(layers_.size(), Placement{});
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // Depth becomes the position in the stack. Index keys contain it, so entries made before
        // this are stale; drawLayers() clears index_ just before and fills it again.
        layers_[i]->setDepth(static_cast<int>(i));
        Placement& p = placement_[i];
        double step = 0;
        // Each layer builds on the one above. With a tile height of 100 the top has scale 0.9 and
        // offset 0. A second layer of the same size keeps 0.9 and moves down 100 * 0.9 * 0.4 = 36.
        // A third of another size gets scale 0.81 and step 0.4 * 0.19 = 0.076, so its offset is 36
        // + 6.156 = 42.156.
        if (i == 0) {
            p.scale = kTopScale;
        } else if (layers_[i]->size() == layers_[i - 1]->size()) {
            p.scale = placement_[i - 1].scale;
            step = kStep;
        } else {
            p.scale = placement_[i - 1].scale * kShrink;
            step = kStep * (1 - p.scale);
        }
        p.offsetY = (i == 0 ? 0 : placement_[i - 1].offsetY) + tileH * p.scale * step;
        p.offsetX = 0;
    }
}

std::vector<uint64_t> Gameboard::layerFingerprint(std::size_t n) const {
    // Doubles are compared by their bit patterns, so any change in a value, however small, means a
    // new picture.
    auto bits = [](double d) {
        uint64_t u = 0;
        static_assert(sizeof u == sizeof d);
        std::memcpy(&u, &d, sizeof u);
        return u;
    };
    const LayerObject& layer = *layers_[n];
    std::vector<uint64_t> f;
    // Eight leading entries: the level type, the capped depth, five doubles and the tile count.
    // Then three follow for each tile.
    f.reserve(8 + 3 * layer.tiles().size());
    // A tile's face comes from the level type and its depth (the second layer
    // has its own face, every deeper one the same); its place from the tile
    // rectangle and the layer's scale. The layer's offset only moves the picture.
    f.push_back(static_cast<uint64_t>(static_cast<int64_t>(Common::LevelType)));
    // A layer moving from depth 5 to 4 keeps the value 2 here, while one moving from 2 to 1
    // changes it and is drawn again.
    f.push_back(std::min<uint64_t>(n, 2));
    const GameRect tileRect = Constants::TILERECT;
    for (double d : {tileRect.x, tileRect.y, tileRect.width, tileRect.height, placement_[n].scale}) {
        f.push_back(bits(d));
    }
    f.push_back(static_cast<uint64_t>(layer.tileCount()));
    for (const auto& tile : layer.tiles()) {
        const GridPoint o = tile->ord();
        f.push_back(reinterpret_cast<uintptr_t>(tile.get()));
        // Both halves go through uint32_t, so a negative y does not spill into the bits that hold
        // x.
        f.push_back((static_cast<uint64_t>(static_cast<uint32_t>(o.x)) << 32) | static_cast<uint32_t>(o.y));
        // The lowest bit is the brick flag: value 3 gives 6 for a plain tile and 7 for a brick.
        f.push_back((static_cast<uint64_t>(static_cast<uint32_t>(tile->value())) << 1) | (tile->isBrick() ? 1 : 0));
    }
    return f;
}

void Gameboard::drawLayers(bool forceRedraw) {
    index_.clear();
    placeLayers();
    // Testing before decrementing visits every index down to 0 without wrapping the unsigned
    // counter, and an empty stack runs no step.
    for (std::size_t n = layers_.size(); n-- > 0;) {
        auto& tiles = layers_[n]->tiles();
        // Sorts the layer's own list. Children are added in this order, which sets what covers
        // what, and the fingerprint also follows it, so sorting has to come before both.
        std::stable_sort(tiles.begin(), tiles.end(),
                         [](const auto& a, const auto& b) { return sortKey(*a) < sortKey(*b); });
    }
    top_->removeChildren();

    // The tiles below the top layer never change during play, and drawing them
    // into cached pictures is the most expensive thing the board does without
    // a GPU (over 100 ms for a heavy stack in one go). Each lower layer keeps
    // its own picture, made again only when what it shows changed; a dropped
    // layer above it just moves it up.
    std::vector<LayerView> views;
    views.reserve(layers_.size());
    for (std::size_t n = 1; n < layers_.size(); ++n) {
        LayerObject& layer = *layers_[n];
        // Views are matched by layer address and not by index, so a picture follows its layer when
        // the stack moves up.
        auto old = std::find_if(views_.begin(), views_.end(), [&](const LayerView& v) { return v.layer == &layer; });
        LayerView v;
        if (old != views_.end()) {
            // The old entry is emptied after the move; the loop below removes the views still left
            // in views_ and skips the null ones.
            v = std::move(*old);
            *old = LayerView{};
        } else {
            v.layer = &layer;
            v.view = &bottom_->addOwnedChild(std::make_unique<engine::Container>());
        }
        const Placement& p = placement_[n];
        v.view->setPosition(static_cast<float>(p.offsetX), static_cast<float>(p.offsetY));
        std::vector<uint64_t> fingerprint = layerFingerprint(n);
        // A tile that left the view (pooled from outside the board) also means a new picture.
        if (fingerprint == v.drawn && v.view->numChildren() == layer.tileCount()) {
            // The picture can stay, but index_ was cleared and the depth may have changed, so the
            // tiles are indexed again.
            for (const auto& tile : layer.tiles()) indexTile(*tile, static_cast<int>(n));
        } else {
            v.view->unflatten();
            v.view->removeChildren();
            // Zero offsets, because the view itself carries the layer's offset; adding it to the
            // tiles as well would count it twice.
            const Placement local{p.scale, 0, 0};
            for (const auto& tile : layer.tiles()) drawTile(*tile, local, static_cast<int>(n), forceRedraw, *v.view);
            v.drawn = std::move(fingerprint);
            // Only marks the picture as due; drawWaitingViews() makes it, perhaps in a later
            // frame.
            v.waiting = true;
        }
        views.push_back(std::move(v));
    }
    // The views of layers that left the bottom (the new top layer's) go.
    for (const LayerView& v : views_) {
        if (v.view != nullptr) bottom_->removeChild(*v.view);
    }
    views_ = std::move(views);
    // Deepest layer first, so deeper tiles sit behind shallower ones.
    for (std::size_t i = 0; i < views_.size(); ++i) bottom_->setChildIndex(*views_[views_.size() - 1 - i].view, static_cast<int>(i));

    // Within a layer, tiles further down the screen cover those behind them.
    if (!layers_.empty()) {
        // The top layer's tiles are added one by one and not flattened, since they fly in, get
        // highlighted and are removed singly.
        for (const auto& tile : layers_.front()->tiles()) drawTile(*tile, placement_[0], 0, forceRedraw, *top_);
    }

    // Makes the first pictures at once; whatever exceeds the budget is left to the frame callback
    // below.
    drawWaitingViews(kPictureBudget);
    // drawLater_ is tested so that repeated redraws share one callback. The callback cancels
    // itself once no view waits.
    if (waitingLayers() > 0 && !drawLater_) {
        drawLater_ = GameJuggler::get().addFrameCallback([this](double) {
            drawWaitingViews(kPictureBudget);
            if (waitingLayers() == 0) stopDrawingLater();
        });
    }
}

double Gameboard::pictureCost(const LayerView& v) const {
    // Stage points of tile faces to fill: what a software renderer pays for.
    const engine::Matrix m = bottom_->getTransformationMatrix(nullptr);
    // The matrix determinant is the factor by which areas grow on the stage: a uniform scale of 2
    // gives 4.
    const double stageScale2 = std::abs(static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c);
    // Tiles of a layer share one scale, so the first child stands for them all; an empty view
    // falls back to 1.
    const double scale = v.view->numChildren() > 0 ? v.view->getChildAt(0)->scaleX() : 1;
    const double face = Constants::TILERECT.width * scale * Constants::TILERECT.height * scale;
    // With faces of 60 x 80, tile scale 0.9 and stage scale 1, 50 tiles cost 50 * 54 * 72 =
    // 194400. Seven such pictures, 1360800, fit in one frame's budget; an eighth would exceed it.
    return static_cast<double>(v.layer->tileCount()) * face * stageScale2;
}

void Gameboard::drawWaitingViews(double budget) {
    double spent = 0;
    bool stop = false;
    for (LayerView& v : views_) {
        if (!v.waiting) continue;
        const double cost = pictureCost(v);
        // Always one picture per call; the rest in order, shallowest first, while
        // the frame's budget lasts; the others stay hidden until their turn.
        if (stop || (spent > 0 && spent + cost > budget)) {
            // Once one picture is put off, all waiting ones after it are too, so a cheap deep
            // layer does not appear before a costlier one above it.
            stop = true;
            // Hidden rather than left unflattened, which would draw its tiles one at a time.
            v.view->setVisible(false);
            continue;
        }
        spent += cost;
        // Flattened before it is shown, so the view appears with its picture ready.
        v.view->flatten();
        v.view->setVisible(true);
        v.waiting = false;
        ++bottomRedraws_;
    }
}

int Gameboard::waitingLayers() const {
    return static_cast<int>(std::count_if(views_.begin(), views_.end(), [](const LayerView& v) { return v.waiting; }));
}

void Gameboard::finishDrawing() {
    // An infinite budget is not exceeded by any cost, so every waiting picture is made in this one
    // call, and the frame callback has nothing left to do.
    drawWaitingViews(std::numeric_limits<double>::infinity());
    stopDrawingLater();
}

void Gameboard::stopDrawingLater() { drawLater_.cancel(); }

void Gameboard::redrawLayerPictures() {
    // Finishing first makes the waiting views visible and clears their flags; the loop then makes
    // every picture again, whether or not its fingerprint changed.
    finishDrawing();
    for (LayerView& v : views_) {
        v.view->flatten();
        ++bottomRedraws_;
    }
}

int Gameboard::lowerLayerTiles() const {
    // Starts at 1 because layer 0 is the top one.
    int n = 0;
    for (std::size_t i = 1; i < layers_.size(); ++i) n += layers_[i]->tileCount();
    return n;
}

engine::Container* Gameboard::layerView(std::size_t n) const {
    // views_ begins with layer 1, so layer n is at n - 1. The top layer has no view, and a number
    // past the end also gives nullptr.
    if (n == 0 || n > views_.size()) return nullptr;
    return views_[n - 1].view;
}

void Gameboard::forgetView(const LayerObject& layer) {
    auto it = std::find_if(views_.begin(), views_.end(), [&](const LayerView& v) { return v.layer == &layer; });
    // Normal for the top layer, whose tiles are drawn straight into top_.
    if (it == views_.end()) return;
    if (bottom_ != nullptr && it->view != nullptr) bottom_->removeChild(*it->view);
    views_.erase(it);
}

void Gameboard::forgetViews() {
    if (bottom_ != nullptr) {
        for (const LayerView& v : views_) {
            if (v.view != nullptr) bottom_->removeChild(*v.view);
        }
    }
    views_.clear();
    // With no views left the pending frame callback would have nothing to draw.
    stopDrawingLater();
}

void Gameboard::indexTile(TileObject& tile, int depth) {
    // A second tile indexed at the same cell replaces the first, which is why the erasing code
    // compares pointers.
    if (indexable(tile.ord().x, tile.ord().y, depth)) index_[key(tile.ord().x, tile.ord().y, depth)] = &tile;
}

void Gameboard::drawTile(TileObject& tile, const Placement& placement, int depth, bool forceRedraw,
                         engine::Container& into) {
    const double scale = placement.scale;
    const double fw = Constants::TILERECT.width * scale;
    const double fh = Constants::TILERECT.height * scale;
    tile.setScale(static_cast<float>(scale));
    const GridPoint iso = tile.iso();
    // One iso step is half a scaled face plus a share of TILERECT's x or y. With width 60,
    // TILERECT.x 10 and scale 0.9, iso.x 2 lands at 2 * (27 + 4.5) = 63, before the layer's
    // offset.
    const double x = iso.x * (fw / 2 + Constants::TILERECT.x / 2 * scale) + placement.offsetX;
    const double y = iso.y * (fh / 2 + Constants::TILERECT.y / 4 * scale) + placement.offsetY;
    if (forceRedraw) tile.redraw();
    // The rectangle is centred on the tile's origin, so the position set below is the middle of
    // the face.
    tile.setTilerect(GameRect(-fw / 2, -fh / 2, fw, fh));
    indexTile(tile, depth);

    // Lower tiles go straight to their places: they are baked into a picture, where a flight could
    // not show.
    if (depth != 0) {
        tile.setPosition(static_cast<float>(x), static_cast<float>(y));
        into.addChild(tile);
        return;
    }
    into.addChild(tile);
    if (!tile.animateAdd()) {
        tile.setPosition(static_cast<float>(x), static_cast<float>(y));
        return;
    }
    engine::Juggler& juggler = GameJuggler::get();
    // The old tween has to go, or two would pull the tile to different spots. The animating flag
    // stays set until the new flight completes.
    if (tile.animating()) {
        // Already on its way (a redraw during the flight): head for the new spot.
        juggler.removeTweens(tile);
    } else {
        const double w = Constants::PLAYERWIDTH;
        const double h = Constants::PLAYERHEIGHT;
        tile.setAnimating(true);
        // Starts a full player width and height outward, on the side where the tile belongs: iso
        // (-1, 3) comes in from the left and below.
        tile.setPosition(static_cast<float>(iso.x <= 0 ? x - w : x + w), static_cast<float>(iso.y <= 0 ? y - h : y + h));
    }
    // The completion handler keeps a raw pointer, so the tween must be removed before the tile
    // goes away.
    TileObject* t = &tile;
    juggler
        .tween(tile, kFlyInSeconds, {.transition = "linear", .onComplete = [t] { t->setAnimating(false); }})
        .moveTo(static_cast<float>(x), static_cast<float>(y))
        .release();  // the tile's own flight; removeTweens(tile) stops it
}

// ---------------------------------------------------------------------------
// Collapse

void Gameboard::collapse() {
    if (!initialised()) return;
    LayerObject* layer = getTopLayer();
    if (layer != nullptr && layer->tileCount() > 0) {
        // A working map of the occupied cells. index_ is not used for this and stays out of date
        // until drawLayers() below.
        std::map<std::pair<int, int>, TileObject*> cells;
        int r = 0;
        for (const auto& tile : layer->tiles()) {
            const GridPoint o = tile->ord();
            cells[{o.x, o.y}] = tile.get();
            // The largest distance from the centre on either axis, so the square from -r to r
            // holds every tile.
            r = std::max({r, std::abs(o.x), std::abs(o.y)});
        }
        const int rings = r + 1;
        // The number of cells in a square one ring wider than the tiles: r = 2 gives 3 rings and 7
        // * 7 = 49.
        const int steps = (2 * rings + 1) * (2 * rings + 1);

        auto tryMove = [&cells](TileObject& t, int tx, int ty) {
            const GridPoint c = t.ord();
            // Bricks stay put, and a move to the tile's own cell counts as no move. The latter
            // happens when the other axis is already 0 and its sign is 0.
            if (t.isBrick() || (tx == c.x && ty == c.y)) return false;
            auto target = cells.find({tx, ty});
            if (target != cells.end() && target->second != nullptr) return false;
            // The map and the tile's ord change together, so the next test sees the cell left
            // behind as free.
            cells.erase({c.x, c.y});
            cells[{tx, ty}] = &t;
            t.setOrd({tx, ty});
            return true;
        };

        auto pass = [&]() {
            bool moved = false;
            for (int s = 1; s < steps; ++s) {
                const LevelCell cell = LayerCells::spiralCell(s);
                auto it = cells.find({cell.x, cell.y});
                if (it == cells.end() || it->second == nullptr) continue;
                TileObject& t = *it->second;
                // One attempt for each single step to the centre, which bounds the loop even when
                // the tile is blocked.
                const int attempts = std::abs(cell.x) + std::abs(cell.y);
                bool movedY = false;
                bool movedX = false;
                for (int a = 0; a < attempts; ++a) {
                    const GridPoint c = t.ord();
                    // The longer axis shrinks first, and a tie goes to y. A tile at (1, 3) with a
                    // free path takes (1, 2), (1, 1), (1, 0) and (0, 0). When its way is blocked
                    // it tries a step on the other axis, unless it has already moved along the
                    // first one in this pass.
                    if (c.y != 0 && std::abs(c.y) >= std::abs(c.x)) {
                        if (tryMove(t, c.x, c.y - sign(c.y))) {
                            movedY = moved = true;
                        } else if (!movedY && tryMove(t, c.x - sign(c.x), c.y)) {
                            movedX = moved = true;
                        }
                    } else if (c.x != 0) {
                        if (tryMove(t, c.x - sign(c.x), c.y)) {
                            movedX = moved = true;
                        } else if (!movedX && tryMove(t, c.x, c.y - sign(c.y))) {
                            movedY = moved = true;
                        }
                    } else {
                        break;
                    }
                }
            }
            return moved;
        };
        // Tiles that move late in a pass free cells for tiles visited earlier, so a pass that
        // moved something is followed by one more, and no further.
        if (pass()) pass();
    }
    // The highlights were chosen from the old neighbours, so the selection is dropped before the
    // board is redrawn.
    resetSelection();
    updateLayerAvailable();
    // Indexes the tiles at their new cells; until this runs, neighbour lookups would use the old
    // ones.
    drawLayers(true);
    resetPosition();
}

// ---------------------------------------------------------------------------
// Taps

void Gameboard::onTileTouch(engine::TouchEvent& event) {
    if (!initialised()) return;
    auto events = delivery();
    if (const engine::Touch* began = event.getTouch(*tilesBase_, engine::TouchPhase::Began)) {
        touchBegan(began->global);
    }
    const auto moving = event.getTouches(*tilesBase_, engine::TouchPhase::Moved);
    // The first moving touch gives the position; the number of them tells a single drag from a
    // gesture with several fingers.
    if (!moving.empty()) touchMoved(moving.front().global, static_cast<int>(moving.size()));
    if (const engine::Touch* ended = event.getTouch(*tilesBase_, engine::TouchPhase::Ended)) {
        touchEnded(ended->global);
    }
    // Taken away by the app (focus lost, background): no tap, and no "touch".
    if (event.getTouch(*tilesBase_, engine::TouchPhase::Cancelled)) possibleTap_ = false;
}

void Gameboard::touchBegan(engine::Point stagePos) {
    if (!initialised()) return;
    touchStart_ = stagePos;
    // Start point, greatest distance and tap flag are reset together; values left from the last
    // touch would spoil the tap test in touchEnded().
    touchMaxDist_ = {0, 0};
    possibleTap_ = true;
}

void Gameboard::touchMoved(engine::Point stagePos, int movingTouches) {
    if (!initialised()) return;
    if (movingTouches > 1) {
        // Stays off until the next touchBegan(), so lifting one of two fingers does not turn the
        // gesture back into a tap.
        possibleTap_ = false;
        return;
    }
    // Keeps the greatest distance reached, not the current one, so a drag that returns to its
    // start is still a drag.
    touchMaxDist_.x = std::max(touchMaxDist_.x, std::abs(stagePos.x - touchStart_.x));
    touchMaxDist_.y = std::max(touchMaxDist_.y, std::abs(stagePos.y - touchStart_.y));
}

void Gameboard::touchEnded(engine::Point stagePos) {
    if (!initialised()) return;
    auto events = delivery();
    // Posted before the tap test, so the end of a drag reports a touch as well.
    post(BoardEvent::Touch);
    // A quarter of a tile, multiplied by the board's scale because the distances are in stage
    // points: width 60 at scale 1.5 allows 22.5.
    const double limitX = Constants::TILERECT.width / 4 * scaleX();
    const double limitY = Constants::TILERECT.height / 4 * scaleY();
    // A drag pans the board (the owner's business) and is no tap.
    if (touchMaxDist_.x > limitX || touchMaxDist_.y > limitY) possibleTap_ = false;
    if (!possibleTap_) return;
    // Cleared before the tap is handled, so one touchBegan() leads to at most one tap.
    possibleTap_ = false;
    // The top layer's tiles have their positions in top_'s coordinates, so the stage point is
    // converted to that space.
    tapAt(top_->globalToLocal(stagePos));
}

void Gameboard::tapAt(engine::Point p) {
    if (!initialised()) return;
    auto events = delivery();
    TileObject* tile = findTileByBasePoint(p);
    // A tile still flying in is ignored, because it is not yet at the place it will be played
    // from.
    if (tile == nullptr || !tile->available() || tile->animating()) return;
    addSelection(*tile);
}

TileObject* Gameboard::findTileByBasePoint(engine::Point p) const {
    for (const auto& layer : layers_) {
        for (const auto& tile : layer->tiles()) {
            if (!tile->available()) continue;
            // The tile's position is subtracted because the test takes a point relative to the
            // tile itself.
            if (tile->containsPoint({p.x - tile->x(), p.y - tile->y()})) return tile.get();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Selection

void Gameboard::addSelection(TileObject& t) {
    if (!initialised()) return;
    auto events = delivery();
    // The second tap on the selected tile cancels the whole selection: the highlights go, the top
    // layer becomes available again and the tile is deselected.
    if (&t == selected_) {
        resetHighlight();
        updateLayerAvailable();
        selectTile(t, true);
    } else if (t.highlighted()) {
        // A tap on a highlighted tile takes just that one out of the group; the selected tile
        // stays.
        resetHighlight(&t);
    } else if (selected_ != nullptr) {
        highlightTile(t);
        // While the group still lacks tiles, the choice is narrowed to those that can complete it.
        // With value 4 this runs after the first and second highlights, but not after the third.
        if (static_cast<int>(highlighted_.size()) < selected_->value() - 1) highlightAvailTiles(*selected_);
    } else if (highlightAvailTiles(t)) {
        // The first tap selects a tile only when at least one complete group is possible around
        // it.
        selectTile(t);
    } else {
        // The failed search has already switched off the other tiles of the layer, so availability
        // is restored before the bad touch is reported.
        updateLayerAvailable();
        t.badTouch();
        post(BoardEvent::BadTouch);
    }
    // A group is complete when its tile count, the selected tile included, equals the selected
    // tile's value: value 4 needs 3 highlights. Value 1 needs none, so its first tap clears it.
    if (selected_ != nullptr && static_cast<int>(highlighted_.size()) + 1 == selected_->value()) removeSelection();
}

void Gameboard::selectTile(TileObject& t, bool reset) {
    t.setSelected(!reset);
    // With reset true the method deselects, and selected_ becomes null whichever tile was passed.
    selected_ = reset ? nullptr : &t;
    t.redraw();
}

void Gameboard::highlightTile(TileObject& t) {
    t.setHighlighted(true);
    highlighted_.push_back(&t);
    t.redraw();
}

void Gameboard::resetHighlight(TileObject* t) {
    if (t != nullptr) {
        // With an argument only that tile leaves the group; without one the whole group is
        // emptied.
        std::erase(highlighted_, t);
        t->setHighlighted(false);
        return;
    }
    while (!highlighted_.empty()) {
        TileObject* h = highlighted_.back();
        highlighted_.pop_back();
        h->setHighlighted(false);
    }
}

void Gameboard::resetSelection() {
    resetHighlight();
    if (selected_ != nullptr) selectTile(*selected_, true);
    selected_ = nullptr;
}

void Gameboard::updateLayerAvailable(bool wholeStack) {
    // Only the top layer may be available. While the stack keeps its order the first two layers
    // are enough, as the deeper ones were switched off by an earlier whole pass.
    const std::size_t n = wholeStack ? layers_.size() : std::min<std::size_t>(2, layers_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool top = i == 0;
        for (const auto& tile : layers_[i]->tiles()) tile->setAvailable(top);
    }
}

TileObject* Gameboard::getAdjTileRef(const TileObject& t, TileOffset offset, bool usableOnly) const {
    if (t.layer() == nullptr) return nullptr;
    const GridPoint o = t.ord();
    // The sums may leave the 16-bit range even when the tile itself is inside it, so the
    // neighbour's cell is checked.
    if (!indexable(o.x + offset.dx, o.y + offset.dy, t.layer()->depth())) return nullptr;
    auto it = index_.find(key(o.x + offset.dx, o.y + offset.dy, t.layer()->depth()));
    if (it == index_.end()) return nullptr;
    TileObject* found = it->second;
    // A brick counts as an empty cell, so no group can include one.
    if (found->isBrick()) return nullptr;
    if (usableOnly && (!found->available() || found->animating())) return nullptr;
    return found;
}

bool Gameboard::highlightAvailTiles(TileObject& s) {
    // Such a tile clears alone; availability is left untouched.
    if (s.value() == 1) return true;
    if (s.layer() != nullptr) {
        for (const auto& tile : s.layer()->tiles()) {
            // Everything is switched off except the group so far and s itself; the templates below
            // switch tiles back on.
            tile->setAvailable(tile->highlighted() || tile->selected() || tile.get() == &s);
        }
    }
    bool any = false;
    std::vector<TileObject*> found;
    for (const auto& tmpl : s.AdjTileConfigs()) {
        found.clear();
        bool complete = true;
        // A template needs all its cells filled with usable tiles; one missing neighbour rules it
        // out.
        for (const TileOffset& off : tmpl) {
            TileObject* adj = getAdjTileRef(s, off);
            if (adj == nullptr) {
                complete = false;
                break;
            }
            found.push_back(adj);
        }
        if (!complete) continue;
        // The template must contain every tile already highlighted. With B highlighted, {B, C}
        // passes and makes C available, while {D, E} is skipped. With nothing highlighted every
        // complete template passes.
        const bool holdsGroup = std::all_of(highlighted_.begin(), highlighted_.end(), [&](TileObject* h) {
            return std::find(found.begin(), found.end(), h) != found.end();
        });
        if (!holdsGroup) continue;
        any = true;
        for (TileObject* f : found) f->setAvailable(true);
    }
    return any;
}

// ---------------------------------------------------------------------------
// Clearing

void Gameboard::removeTile(TileObject& t) {
    // selectTile() redraws the tile and clears selected_; the line after covers a tile that is
    // selected_ without carrying the flag.
    if (t.selected()) selectTile(t, true);
    if (&t == selected_) selected_ = nullptr;
    if (t.layer() != nullptr && indexable(t.ord().x, t.ord().y, t.layer()->depth())) {
        auto it = index_.find(key(t.ord().x, t.ord().y, t.layer()->depth()));
        if (it != index_.end() && it->second == &t) index_.erase(it);
    }
    // Only detaches the tile from the board; the layer still owns it until one of its dispose
    // calls.
    if (top_ != nullptr && t.parent() == top_) top_->removeChild(t);
}

bool Gameboard::checkForRefill(double rate, LayerObject& layer, int limit) {
    // A layer holding no more than limit tiles gets no refill, whatever its rate.
    if (layer.tileCount() <= limit) return false;
    // With rate 0.25 a draw below 0.25 adds a tile. A rate of 0 takes no random number at all, so
    // such layers do not advance the sequence.
    if (rate > 0 && engine::services().random().next() < rate) {
        layer.refillTiles(1);
        return true;
    }
    return false;
}

void Gameboard::removeSelection() {
    if (!initialised() || selected_ == nullptr) return;
    auto events = delivery();
    // The reference stays usable through the scoring because the tile is only marked for removal
    // until disposeRemoved() runs.
    TileObject& s = *selected_;
    int same = 0;
    int comboMax = 0;
    std::vector<int> scores;
    std::vector<LayerObject*> noted;
    bool refilled = false;
    auto note = [&noted](LayerObject* layer) {
        if (layer == nullptr) return;
        layer->clearNeeded = true;
        // Each layer is noted once, however many of its tiles were in the group.
        if (std::find(noted.begin(), noted.end(), layer) == noted.end()) noted.push_back(layer);
    };

    while (!highlighted_.empty()) {
        TileObject& h = *highlighted_.back();
        highlighted_.pop_back();
        // Marking and disposing are separate steps, so that scores, layers and refills can still
        // be read from the tile here.
        h.setRemove(true);
        note(h.layer());
        // Counts the highlighted tiles with the selected tile's value; the selected one itself is
        // not included.
        if (h.value() == s.value()) same += 1;
        comboMax = std::max(comboMax, h.comboBonus);
        scores.push_back(scoreTile(h, false));
        if (h.layer() != nullptr &&
            checkForRefill(h.layer()->refillRate(), *h.layer(), static_cast<int>(highlighted_.size()))) {
            refilled = true;
        }
        removeTile(h);
    }
    // The selected tile's score joins the list before scoreCombos() turns the group into one
    // total.
    scores.push_back(scoreTile(s, false));
    scoreCombos(s, scores, same, comboMax);

    s.setRemove(true);
    note(s.layer());
    if (s.layer() != nullptr && checkForRefill(s.layer()->refillRate(), *s.layer(), 1)) refilled = true;
    removeTile(s);

    for (LayerObject* layer : noted) {
        if (!layer->clearNeeded) continue;
        // No tile of the group may be touched after this; s and the popped pointers are finished
        // with.
        layer->disposeRemoved();
        layer->clearNeeded = false;
    }

    LayerObject* top = getTopLayer();
    // Only the first group's opening levels point the player at a boost.
    if (Common::Data != nullptr && Common::Data->CurrentGroupIndex == 1 && Common::Data->CurrentGroupLevelIndex < 8 &&
        top != nullptr && top->tileCount() > 0 && checkLayerStuck(*top)) {
        // A single tile left cannot be helped by moving, so more tiles are suggested; otherwise a
        // collapse may bring tiles together.
        post(BoardEvent::LayerStuck, std::string(top->tileCount() == 1 ? "addtiles" : "collapse"));
    }

    bool dropped = false;
    std::size_t i = 0;
    for (int examined = 0; examined < kMaxLayersExamined && i < layers_.size(); ++examined) {
        if (checkLayerEmpty(*layers_[i])) {
            // The next layer slides into position i, so i advances only when a layer is kept.
            dropLayer(i);
            dropped = true;
            // A drop needs the same full redraw as a refill, so it goes through the same branch.
            refilled = true;
        } else {
            ++i;
        }
    }

    if (refilled) {
        // In the limited modes a queued level takes a place at the bottom of the stack. It must be
        // added before update(), which places and draws it.
        if (dropped && (puzzleMode() || Constants::SHOWLIMITEDGROUPS) && !groupQueue_.empty()) {
            addLayer(*groupQueue_.front());
            groupQueue_.pop_front();
        }
        // After a drop every tile drawn is forced to redraw, because layers have moved up; a plain
        // refill needs no such force.
        update(dropped);
        post(dropped ? BoardEvent::LayerRemoved : BoardEvent::GroupRemoved);
    } else {
        // Removed tiles are already off the board, so no redraw is needed; this only undoes the
        // narrowing made while the group was chosen.
        updateLayerAvailable();
        post(BoardEvent::GroupRemoved);
    }
}

bool Gameboard::checkAvailMatch(const TileObject& t) const {
    // Such a tile can be cleared alone, so a layer containing one indexed on the board is not
    // stuck.
    if (t.value() == 1) return true;
    for (const auto& tmpl : t.AdjTileConfigs()) {
        bool complete = true;
        for (const TileOffset& off : tmpl) {
            const TileObject* adj = getAdjTileRef(t, off);
            // Uses the same templates as highlightAvailTiles(), but changes no tile and stops at
            // the first complete one.
            if (adj == nullptr || adj->animating()) {
                complete = false;
                break;
            }
        }
        if (complete) return true;
    }
    return false;
}

bool Gameboard::checkLayerStuck(const LayerObject& layer) const {
    // An empty layer is finished, not stuck.
    if (layer.tileCount() == 0) return false;
    for (const auto& tile : layer.tiles()) {
        // A tile a refill just added is not on the board yet: it counts as absent.
        if (getTileAt(tile->ord().x, tile->ord().y, layer.depth()) != tile.get()) continue;
        if (checkAvailMatch(*tile)) return false;
    }
    return true;
}

// Bricks cannot be part of a group, so a layer with nothing else left counts as empty and is
// dropped.
bool Gameboard::checkLayerEmpty(const LayerObject& layer) { return layer.tileCount() == 0 || layer.onlyBricks(); }

// ---------------------------------------------------------------------------
// Scoring

int Gameboard::scoreTile(const TileObject& tile, bool record) {
    auto events = delivery();
    // A bonus multiplies the value: value 3 with bonus 2 scores 3 * 3 = 9, without a bonus 3.
    const int score = tile.tileBonus > 0 ? tile.value() * (tile.tileBonus + 1) : tile.value();
    // removeSelection() passes false, so the group is reported once, as a total, and not tile by
    // tile.
    if (record) recordScore(score);
    return score;
}

int32_t Gameboard::groupScore(int selectedValue, const std::vector<int>& tileScores, int same, int comboMax) {
    int32_t sum = 0;
    for (int s : tileScores) sum += s;
    // Matching tiles add a growing bonus. Selected value 3 with tile scores 3, 3, 3, same 2 and
    // comboMax 1 gives a sum of 9, a bonus of 3 * 2 * 3 = 18 and a total of (9 + 18) * 2 = 54.
    const int32_t bonus = selectedValue * same * (same + 1);
    return (sum + bonus) * (comboMax + 1);
}

void Gameboard::scoreCombos(const TileObject& selected, const std::vector<int>& tileScores, int same, int comboMax) {
    auto events = delivery();
    recordScore(groupScore(selected.value(), tileScores, same, comboMax));
}

void Gameboard::recordScore(int score) {
    if (!initialised()) return;
    // The board keeps no running score; the amount goes out with the event, and the handler set by
    // onScore() receives it.
    post(BoardEvent::Score, score);
}

}  // namespace quiblo
