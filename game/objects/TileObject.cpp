// One tile of the puzzle: state setters, templates, face and dot drawing, hit diamond, rotation.
#include "game/objects/TileObject.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/services/Services.h"
#include "game/Assets.h"
#include "game/Common.h"
#include "game/Constants.h"
#include "game/core/GameImage.h"
#include "game/core/GameJuggler.h"
#include "game/objects/LayerObject.h"
#include "game/objects/TileTemplates.h"

namespace quiblo {

namespace {

// Holds one tile's state and shows it as a textured face, up to nine dots and a diamond for
// touches. Changes to availability, selection or highlighting start or stop the rotation timer
// where needed and then redraw; the face is picked by a fixed priority and the dots are laid out
// over it by value. Tiles are reused: one is initialized for a layer, later put back to a neutral
// state, and keeps its child images throughout. Timer callbacks hold a bare pointer to the tile,
// so they must be cancelled before it is pooled or destroyed.
constexpr double kRotationSeconds = 3.0;
constexpr double kBadTouchSeconds = 0.25;

// The textures of one level type's colour scheme.
struct Scheme {
    const char* dot;
    const char* dotActive;  // dots of selected and highlighted tiles
    const char* selected;
    const char* highlighted;
    // The last three are the faces of tiles that are not available, by layer depth: 0, 1, and 2 or
    // more.
    const char* top;
    const char* second;
    const char* deeper;
};

const Scheme& schemeFor(int levelType) {
    // From this row to red, a row's active dots take the colour of the row after it, and red
    // returns to gray. A level type without its own case, such as 0 or 8, uses this row.
    static const Scheme kDefault{"tile-dot-gray",   "tile-dot-blue", "tile-blue",         "tile-blue-dark",
                                 "tile-gray",       "tile-gray-dark", "tile-gray-darkdark"};
    static const Scheme kBlue{"tile-dot-blue", "tile-dot-orange", "tile-orange",       "tile-orange-dark",
                              "tile-blue",     "tile-blue-dark",  "tile-blue-darkdark"};
    static const Scheme kOrange{"tile-dot-orange", "tile-dot-algae",   "tile-algae",           "tile-algae-dark",
                                "tile-orange",     "tile-orange-dark", "tile-orange-darkdark"};
    // Algae's selection colours are one step darker than the pattern of the other rows.
    static const Scheme kAlgae{"tile-dot-algae", "tile-dot-pink",   "tile-pink-dark",       "tile-pink-darkdark",
                               "tile-algae",     "tile-algae-dark", "tile-algae-darkdark"};
    static const Scheme kPink{"tile-dot-pink", "tile-dot-purple", "tile-purple",       "tile-purple-dark",
                              "tile-pink",     "tile-pink-dark",  "tile-pink-darkdark"};
    static const Scheme kPurple{"tile-dot-purple", "tile-dot-green",   "tile-green",           "tile-green-dark",
                                "tile-purple",     "tile-purple-dark", "tile-purple-darkdark"};
    static const Scheme kGreen{"tile-dot-green", "tile-dot-red",    "tile-red",             "tile-red-dark",
                               "tile-green",     "tile-green-dark", "tile-green-darkdark"};
    static const Scheme kRed{"tile-dot-red", "tile-dot-gray", "tile-gray",         "tile-gray-dark",
                             "tile-red",     "tile-red-dark", "tile-red-darkdark"};
    static const Scheme kChristmas{"tile-dot-christmas", "tile-dot-green",      "tile-green",
                                   "tile-green-dark",    "tile-christmas",      "tile-christmas-dark",
                                   "tile-christmas-darkdark"};
    switch (levelType) {
        case 1: return kBlue;
        case 2: return kOrange;
        case 3: return kAlgae;
        case 4: return kPink;
        case 5: return kPurple;
        case 6: return kGreen;
        case 7: return kRed;
        case 100: return kChristmas;
        default: return kDefault;
    }
}

double tileScale() { return Constants::TILEBASESCALE * Assets::ASSETSCALEFACTOR; }

engine::Juggler& juggler() { return GameJuggler::get(); }

}  // namespace

TileObject::TileObject() : adjTileConfigs_(&TileTemplates::forValue(0)) {
    auto face = std::make_unique<GameImage>(Assets::getTexture("tile-white"));
    face_ = &addOwnedChild(std::move(face));
    // Matches the texture just given, so a first redraw that wants white needs no new lookup.
    faceName_ = "tile-white";
    dotsBox_ = &addOwnedChild(std::make_unique<engine::Container>());
    for (auto& dot : dots_) {
        dot = &dotsBox_->addOwnedChild(std::make_unique<GameImage>(nullptr));
        // Dots start without a texture; layoutDots supplies one when a dot is first shown.
        dot->setVisible(false);
    }
    setTouchable(false);
}

TileObject::~TileObject() {
    // Timers point at this tile; none may outlive it.
    rotationCall_.cancel();
    cancelBadTouches();
}

// Selection, availability and rotation flags are not touched here, so a reused tile must have gone
// through destroy first.
void TileObject::init(int x, int y, int value, LayerObject* layer, bool animate, bool brick) {
    setOrd({x, y});
    value_ = value;
    animateAdd_ = animate;
    loadTileConfigs(value);
    touchRatio = 0.5;
    isBrick_ = brick;
    layer_ = layer;
    // Comes last because the face depends on the brick flag and the layer, and the dots on the
    // value.
    redraw();
}

void TileObject::destroy() {
    juggler().removeTweens(*this);
    removeFromParent();
    ord_.reset();
    iso_.reset();
    value_ = 1;
    adjTileConfigs_ = &TileTemplates::forValue(0);
    layer_ = nullptr;
    tilerect_.reset();
    tilepoly_.clear();
    setHitPolygon({});
    selected_ = highlighted_ = available_ = badTouchMark_ = isBrick_ = remove_ = rotating_ = false;
    animateAdd_ = animating_ = false;
    tileBonus = comboBonus = 0;
    // Works although rotating_ is already cleared, since it looks only at rotationRunning_. A
    // timer left running would go on changing the value of a pooled tile.
    setRotationRunning(false);
    cancelBadTouches();
    setTouchable(false);
    setScale(1);
    setPosition(0, 0);
}

// Stops the timers but leaves rotating_ set, so a later change of availability or selection can
// start rotation again.
void TileObject::clear() {
    setRotationRunning(false);
    if (badTouchMark_ || !badTouchCalls_.empty()) {
        cancelBadTouches();
        // The cancelled calls were what would have ended the flash, so the mark has to be cleared
        // by hand.
        badTouchMark_ = false;
        redraw();
    }
}

void TileObject::setOrd(GridPoint ord) {
    ord_ = ord;
    // The cached iso position belongs to the old cell; iso() works it out again on the next
    // request.
    iso_.reset();
}

GridPoint TileObject::iso() const {
    if (!iso_) {
        const GridPoint o = ord();
        // Cell (2, 1) becomes (-1, 3).
        iso_ = GridPoint{o.y - o.x, o.y + o.x};
    }
    return *iso_;
}

// Does not redraw, so a caller changing a visible tile has to do that itself, as rotate does.
void TileObject::setValue(int value) {
    value_ = value;
    loadTileConfigs(value);
}

void TileObject::loadTileConfigs(int value) { adjTileConfigs_ = &TileTemplates::forValue(value); }

void TileObject::setAvailable(bool v) {
    // Done before the comparison, so asking for an available brick counts as no change and starts
    // neither touch nor rotation.
    if (isBrick_) v = false;
    if (available_ == v) return;
    available_ = v;
    // The timer follows availability, so a covered tile keeps its value until it is freed.
    if (rotating_ && rotationRunning_ != v) setRotationRunning(v);
    redraw();
    setTouchable(v);
}

void TileObject::setSelected(bool v) {
    if (selected_ == v) return;
    selected_ = v;
    // Selecting pauses rotation, deselecting restarts its 3-second count.
    if (rotating_ && available_ && rotationRunning_ == v) setRotationRunning(!v);
    redraw();
}

void TileObject::setHighlighted(bool v) {
    if (highlighted_ == v) return;
    highlighted_ = v;
    if (rotating_ && available_ && rotationRunning_ == v) setRotationRunning(!v);
    redraw();
}

// Sets the flag alone, without timer or redraw, so it belongs before the tile is made available.
void TileObject::setRotating(bool v) { rotating_ = v; }

void TileObject::setAnimating(bool v) {
    if (animating_ == v) return;
    // The end of an animation uses up the fly-in request, so an added tile flies in once.
    if (animating_ && !v) animateAdd_ = false;
    animating_ = v;
}

void TileObject::setRotationRunning(bool v) {
    // Without this check a second start would replace the handle of a timer still running, which
    // could then no longer be cancelled.
    if (rotationRunning_ == v) return;
    rotationRunning_ = v;
    if (v) {
        rotationCall_ = juggler().repeatCall(kRotationSeconds, [this] { rotate(); });
    } else {
        rotationCall_.cancel();
    }
}

// Without a layer both bounds stay 1 and so does the value. The layer's bounds are at least 1, so
// a rotating blank turns into a numbered tile on its first turn.
void TileObject::rotate() {
    int lo = 1;
    int hi = 1;
    if (layer_ != nullptr) {
        lo = layer_->minTile();
        hi = layer_->maxTile();
    }
    const double u = engine::services().random().next();
    // Bounds 2..5 with u = 0.9 give floor(3.6) + 2 = 5. The new value may equal the old one.
    setValue(static_cast<int>(std::floor(u * (hi - lo + 1))) + lo);
    redraw();
}

void TileObject::badTouch() {
    badTouchMark_ = true;
    redraw();
    // Each flash schedules its own end; the handle is kept so that pooling or
    // clearing the tile can cancel it.
    std::erase_if(badTouchCalls_, [](const engine::CallHandle& h) { return !h.isActive(); });
    // The earliest call ends the flash: after touches at 0 and 0.1 seconds the mark goes at 0.25,
    // and the call at 0.35 finds it cleared and returns.
    badTouchCalls_.push_back(juggler().delayCall(kBadTouchSeconds, [this] {
        if (!badTouchMark_) return;
        badTouchMark_ = false;
        redraw();
    }));
}

void TileObject::cancelBadTouches() {
    for (auto& call : badTouchCalls_) call.cancel();
    badTouchCalls_.clear();
}

bool TileObject::containsPoint(engine::Point p) const {
    // The point must be in the unscaled space of tilepoly_, not in the scaled one handed to the
    // display list.
    if (!tilepoly_.empty()) return engine::pointInPolygon(p, tilepoly_);
    if (!tilerect_) return false;
    const GameRect& f = *tilerect_;
    const double r = touchRatio;
    // The box is centred across but sits high: a 100 by 80 rectangle at (0, 0) with ratio 0.5
    // accepts x 25..75 and y 10..50.
    const double left = f.x + f.width * (1 - r) / 2;
    const double top = f.y + f.height * (1 - r) / 4;
    return p.x >= left && p.x <= left + f.width * r && p.y >= top && p.y <= top + f.height * r;
}

void TileObject::setTilerect(const GameRect& rect) {
    tilerect_ = rect;
    const double w = rect.width;
    const double h = rect.height;
    const double r = touchRatio;
    // Shifts the diamond's centre vertically; rect.x plays no part. For y = -40, width 100, height
    // 80 and ratio 0.5, oy is -10 and the corners are (0, -50), (50, -10), (0, 30) and (-50, -10).
    const double oy = rect.y / 2 * r;
    tilepoly_ = {{0.f, static_cast<float>(-h * r + oy)},
                 {static_cast<float>(w * r), static_cast<float>(oy)},
                 {0.f, static_cast<float>(h * r + oy)},
                 {static_cast<float>(-w * r), static_cast<float>(oy)}};
    // The display list tests touches in the tile's own (scaled) space.
    const float s = scaleX() != 0 ? scaleX() : 1.f;
    // At scale 0.5 a corner at 50 becomes 100 here, and a scale of 0 counts as 1 to avoid dividing
    // by zero. The scale is read only now, so changing it later calls for setting the rectangle
    // again.
    std::vector<engine::Point> local = tilepoly_;
    for (auto& pt : local) {
        pt.x /= s;
        pt.y /= s;
    }
    setHitPolygon(std::move(local));
}

int TileObject::visibleDotCount() const {
    int n = 0;
    for (const auto* dot : dots_) n += dot->visible() ? 1 : 0;
    return n;
}

void TileObject::redraw(bool drawDots) {
    const Scheme& scheme = schemeFor(Common::LevelType);
    const int depth = layer_ != nullptr ? layer_->depth() : -1;
    const char* face = "tile-white";  // names, not strings: no allocation per tile
    // The order of these tests is the priority: a brick on the top layer keeps its layer colour
    // even if selected, and selection wins over highlighting. A brick further down is never
    // available and normally ends at the depth colours.
    if (isBrick_ && depth == 0) {
        face = scheme.top;
    } else if (selected_) {
        face = scheme.selected;
    } else if (highlighted_) {
        face = scheme.highlighted;
    } else if (available_ && badTouchMark_) {
        face = scheme.top;  // the flash shows the layer colour for a moment
    } else if (available_) {
        face = "tile-white";
    } else if (layer_ != nullptr) {
        face = depth <= 0 ? scheme.top : depth == 1 ? scheme.second : scheme.deeper;
    }
    // The lookup is skipped while the name stays the same, but a face still without a texture
    // tries again on each redraw.
    if (face != faceName_ || face_->texture() == nullptr) {
        faceName_ = face;
        face_->setTexture(Assets::getTexture(face));
    }
    const double s = tileScale();
    face_->setScale(static_cast<float>(s));
    const double w = face_->texture() ? face_->texture()->width() * s : 0;
    const double h = face_->texture() ? face_->texture()->height() * s : 0;
    // Centres the face on the tile's origin: a scaled size of 100 by 80 puts it at (-50, -40).
    face_->setPosition(static_cast<float>(-w / 2), static_cast<float>(-h / 2));
    // With drawDots false the dots keep their earlier layout, so a change of value or selection
    // would not show on them.
    if (drawDots) layoutDots();
}

void TileObject::layoutDots() {
    const int v = value_;
    // Blanks and bricks have value 0 and show no dots.
    if (v < 1 || v > 9) {
        for (auto* dot : dots_) dot->setVisible(false);
        return;
    }
    const Scheme& scheme = schemeFor(Common::LevelType);
    const char* dotName = (selected_ || highlighted_) ? scheme.dotActive : scheme.dot;
    // The first dot is shown for every value from 1 to 9, so it holds the texture used last and
    // can stand in for a new lookup.
    engine::TextureRef tex = dotName_ == dotName && dots_[0]->texture() ? dots_[0]->texture()
                                                                         : Assets::getTexture(dotName);
    dotName_ = dotName;

    const double base = tileScale();
    // The more dots, the smaller they are drawn: full size for one, 0.9 for two, 0.8 from three
    // up.
    const double scale = base * (v == 1 ? 1.0 : v == 2 ? 0.9 : 0.8);
    const double w = face_->texture() ? face_->texture()->width() * base : 0;
    const double h = face_->texture() ? face_->texture()->height() * base : 0;
    const double x0 = -w / 2;
    const double y0 = -h / 2;
    const double dw = tex ? tex->width() * scale : 0;
    const double dh = tex ? tex->height() * scale : 0;

    struct P {
        double x, y;
    };
    // Positions are where a dot's image starts, hence the half-size offsets. With a face 100 high
    // and dots 10 high, the middle row starts at -50 + 45 - 5 = -10, T at -35 and B at 10.
    const double midY = y0 + 0.45 * h - dh / 2;
    const P M{-dw / 2, midY};
    const P T{-dw / 2, std::floor(y0 + 0.2 * h - dh / 2)};
    const P B{-dw / 2, std::ceil(y0 + 0.55 * h + dh / 2)};
    const P T2{-dw / 2, std::floor(y0 + 0.25 * h - dh / 2)};
    const P B2{-dw / 2, std::ceil(y0 + 0.5 * h + dh / 2)};
    const P L4{std::floor(x0 + 0.25 * w - dw / 2), midY};
    const P R4{std::ceil(x0 + 0.65 * w + dh / 2), midY};  // half the dot's height, as designed
    // Used from six dots up, where the left dot sits slightly further out than in the four-dot
    // layout to make room for the inner ones.
    const P L{std::floor(x0 + 0.225 * w - dw / 2), midY};
    const P R{std::ceil(x0 + 0.65 * w + dw / 2), midY};
    const P UL{std::ceil(x0 + 0.21 * w + dw / 2), std::floor(y0 + 0.325 * h - dh / 2)};
    const P UR{std::ceil(x0 + 0.495 * w + dw / 2), std::floor(y0 + 0.325 * h - dh / 2)};
    const P LL{std::ceil(x0 + 0.21 * w + dw / 2), std::floor(y0 + 0.58 * h - dh / 2)};
    const P LR{std::ceil(x0 + 0.495 * w + dw / 2), std::floor(y0 + 0.58 * h - dh / 2)};

    // Every tile of the board is laid out on a full redraw: no allocation here.
    std::array<P, 9> at{};
    // The odd layouts from 5 up are the even one before plus the middle dot. Six adds one diagonal
    // pair, UL and LR, and eight adds the other. The default case can only be 9, as other values
    // returned above.
    switch (v) {
        case 1: at = {M}; break;
        case 2: at = {T2, B2}; break;
        case 3: at = {T, M, B}; break;
        case 4: at = {T, B, L4, R4}; break;
        case 5: at = {T, B, L4, R4, M}; break;
        case 6: at = {T, B, L, R, UL, LR}; break;
        case 7: at = {T, B, L, R, UL, LR, M}; break;
        case 8: at = {T, B, L, R, UL, LR, LL, UR}; break;
        default: at = {T, B, L, R, UL, LR, LL, UR, M}; break;
    }
    const auto shown = static_cast<std::size_t>(v);
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        GameImage* dot = dots_[i];
        // A hidden dot keeps its old texture; the comparison below replaces it when the dot is
        // next shown.
        if (i >= shown) {
            dot->setVisible(false);
            continue;
        }
        if (dot->texture() != tex) dot->setTexture(tex);
        dot->setScale(static_cast<float>(scale));
        dot->setPosition(static_cast<float>(at[i].x), static_cast<float>(at[i].y));
        dot->setVisible(true);
    }
}

}  // namespace quiblo
