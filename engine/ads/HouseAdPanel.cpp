// The house ad's "video": built once, then every element placed from the time played.
#include "engine/ads/HouseAdPanel.h"

#include "engine/anim/Transitions.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"
#include "engine/display/TiledImage.h"
#include "engine/input/TouchEvent.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Plays an animated promotion whose picture is worked out afresh from the seconds played. The
// constructor fits the timeline to the worlds on offer, builds the whole display tree once and
// lays out the first frame. After that advance moves the clock and calls update, which hides the
// phase elements and hands the time to the intro, worlds or outro step, each counting from its own
// start. Those steps set positions, alphas and scales on elements made in build, so build must run
// before update. Touches go through one listener on the panel, which calls the close listener once
// the ad is closable.
constexpr Color kBackdrop = Color::rgb(0x0e1119);
constexpr Color kWhite = Color::rgb(0xffffff);
constexpr Color kInk = Color::rgb(0x1a1d26);
constexpr float kBarHeight = 56;
constexpr float kProgressHeight = 8;
constexpr Color kGold = Color::rgb(0xf2c94c);
// Used both for the spacing of the tiles' home positions and for the scale of each tile's box; the
// two must agree or the diamonds overlap or drift apart.
constexpr float kTileScale = 0.9f;
// A 3 x 3 layer of tiles; the PIPs of each cell, back to front.
constexpr std::array<int, 9> kTilePips = {3, 1, 4, 1, 5, 2, 6, 2, 3};
// Cells whose face is the light tile rather than the world's colour.
constexpr std::array<bool, 9> kPlainCell = {false, true, false, false, true, false, true, false, false};

// Progress of a step that begins at `start` and lasts `length`, held within 0..1: ratio(0.75, 0.4,
// 0.4) is 0.875. A length of zero or less becomes a jump from 0 to 1 at `start`, which avoids
// dividing by zero.
double ratio(double t, double start, double length) {
    if (length <= 0) return t >= start ? 1.0 : 0.0;
    return std::clamp((t - start) / length, 0.0, 1.0);
}

float f(double v) { return static_cast<float>(v); }

// Gives null when there is no asset manager or the name is empty, so a promotion with gaps can
// still be built.
TextureRef textureOf(const AssetManager* assets, const std::string& name) {
    return assets && !name.empty() ? assets->getTexture(name) : nullptr;
}

// Dots as on a die, in the tile's two grid directions (-1..1 each).
std::vector<Point> dieDots(int pips) {
    // Counts of 1 to 5 have their own case; anything else gets the six-dot face, which kTilePips
    // reaches with its 6.
    switch (pips) {
        case 1: return {{0, 0}};
        case 2: return {{-1, -1}, {1, 1}};
        case 3: return {{-1, -1}, {0, 0}, {1, 1}};
        case 4: return {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        case 5: return {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}};
        default: return {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
    }
}

// The parent owns the field, so the reference lasts as long as the parent keeps it. Text is made
// untouchable so that it does not take touches from what lies beneath, such as the close control's
// quad.
TextField& addText(Container& parent, float w, float h, const std::string& text, const std::string& font,
                   float size, Color color) {
    auto& field = parent.addOwnedChild(std::make_unique<TextField>(w, h, text, font, size, color));
    field.setTouchable(false);
    return field;
}

}  // namespace

// The rewarded phases add up to 2 + 8 * 1.25 + 3 = 15 s and the others to 1 + 4 * 1 + 1 = 6 s.
// closableAfter must not exceed that sum: advance stops the clock there, so a later value would
// never be reached and the ad could not be closed.
HouseAdPanel::Timeline HouseAdPanel::timelineFor(bool rewarded) {
    if (rewarded) return {2.0, 8, 1.25, 3.0, 15.0};
    return {1.0, 4, 1.0, 1.0, 3.0};
}

HouseAdPanel::HouseAdPanel(bool rewarded, const HousePromotion& promotion, const AssetManager* assets, float width,
                           float height, int firstWorld)
    : rewarded_(rewarded),
      promotion_(promotion),
      timeline_(timelineFor(rewarded)),
      width_(width),
      height_(height),
      firstWorld_(firstWorld),
      assets_(assets) {
    name = "house-ad";
    const int available = static_cast<int>(promotion_.worlds.size());
    // With 5 worlds a rewarded intro grows by 3 * 1.25 to 5.75 s, and 5.75 + 6.25 + 3 is still 15.
    // Lowering worldCount also guarantees that each scene has a world of its own.
    if (available < timeline_.worldCount) {
        // Fewer worlds: the logo stays up longer; the length of the ad does not change.
        timeline_.intro += (timeline_.worldCount - available) * timeline_.perWorld;
        timeline_.worldCount = available;
    }
    // Brings any start, negative or too large, into 0..available-1: with 8 worlds, -1 becomes 7
    // and 10 becomes 2. The test avoids a modulo by zero.
    if (available > 0) firstWorld_ = ((firstWorld % available) + available) % available;
    build(assets);
    // The panel takes every touch, so nothing under the ad hears of it; the
    // close control answers a touch that began and ended on it.
    addTouchListener([this](TouchEvent& event) {
        event.stopPropagation();
        const Touch* ended = event.getTouch(*this, TouchPhase::Ended);
        if (!ended || !close_ || !close_->visible() || !isClosable()) return;
        if (!TouchEvent::isInside(ended->target, *close_)) return;
        if (!closeControlBounds().contains(ended->getLocation(*this))) return;
        // Calls a copy, so the listener may replace or clear onClose_ while it is running.
        if (auto listener = onClose_) listener();
    });
    // Lays out time 0 now, so the panel is right even if it is drawn before the first advance.
    update();
}

HouseAdPanel::~HouseAdPanel() = default;

void HouseAdPanel::build(const AssetManager* assets) {
    // Children are added back to front, so the order of the blocks below is the drawing order. The
    // backdrop is not made untouchable like the pictures above it, which leaves a touch anywhere
    // on the panel something to land on.
    backdrop_ = &addOwnedChild(std::make_unique<Quad>(width_, height_, kBackdrop));
    for (int i = 0; i < timeline_.worldCount; ++i) {
        // Not null here: worldCount is at most the number of worlds, so with no worlds the loop
        // does not run.
        const HousePromotion::World* world = worldAt(i);
        auto& bg = addOwnedChild(std::make_unique<TiledImage>(textureOf(assets, world->backgroundTexture), width_, height_));
        bg.setTouchable(false);
        backgrounds_.push_back(&bg);
    }
    shade_ = &addOwnedChild(std::make_unique<Quad>(width_, height_, Color{0, 0, 0, 255}));
    shade_->setTouchable(false);

    board_ = &addOwnedChild(std::make_unique<Container>());
    board_->setTouchable(false);
    buildTiles(assets);

    worldName_ = &addText(*this, width_, 72, "", promotion_.headlineFont, 48, kWhite);

    logo_ = &addOwnedChild(std::make_unique<Image>(textureOf(assets, promotion_.logoTexture)));
    logo_->setTouchable(false);
    // A centred pivot makes the logo grow about its middle and lets the phases place it by its
    // centre.
    logo_->setPivot(logo_->width() / 2, logo_->height() / 2);
    tagline_ = &addText(*this, width_ - 80, 48, promotion_.tagline, promotion_.labelFont, 28, kWhite);
    closing_ = &addText(*this, width_ - 80, 56, promotion_.closingLine, promotion_.headlineFont, 36, kWhite);
    reward_ = &addText(*this, width_ - 80, 40, promotion_.rewardLine, promotion_.labelFont, 28,
                       Color::rgb(0x7be07b));

    // The end card's row: one small tile of every world.
    strip_ = &addOwnedChild(std::make_unique<Container>());
    strip_->setTouchable(false);
    // Goes through the promotion's whole list rather than the scenes, so an interstitial with four
    // scenes still ends on a row of all the worlds.
    for (const auto& world : promotion_.worlds) {
        auto& tile = strip_->addOwnedChild(std::make_unique<Image>(textureOf(assets, world.tileTexture)));
        tile.setPivot(tile.width() / 2, tile.height() / 2);
        tile.setScale(0.4f);
        stripTiles_.push_back(&tile);
    }

    topBar_ = &addOwnedChild(std::make_unique<Quad>(width_, kBarHeight, Color{0, 0, 0, 140}));
    topBar_->setTouchable(false);
    adBadge_ = &addOwnedChild(std::make_unique<Quad>(52, 28, kGold));
    adBadge_->setPosition(16, (kBarHeight - 28) / 2);
    adBadge_->setTouchable(false);
    adLabel_ = &addText(*this, 52, 28, "AD", promotion_.labelFont, 24, kInk);
    adLabel_->setPosition(16, (kBarHeight - 28) / 2);

    countdownPill_ = &addOwnedChild(std::make_unique<Quad>(220, 36, Color{255, 255, 255, 40}));
    // Right-aligned with a 16 margin and centred in the bar: (56 - 36) / 2 puts it 10 down. The
    // close control keeps the same right margin because it takes the pill's place.
    countdownPill_->setPosition(width_ - 16 - 220, (kBarHeight - 36) / 2);
    countdownPill_->setTouchable(false);
    countdown_ = &addText(*this, 220, 36, "", promotion_.labelFont, 24, kWhite);
    countdown_->setPosition(width_ - 16 - 220, (kBarHeight - 36) / 2);

    close_ = &addOwnedChild(std::make_unique<Container>());
    close_->name = "house-ad-close";
    close_->addOwnedChild(std::make_unique<Quad>(150, 40, kWhite));
    addText(*close_, 150, 40, "CLOSE  X", promotion_.labelFont, 24, kInk);
    close_->setPosition(width_ - 16 - 150, (kBarHeight - 40) / 2);

    progressBack_ = &addOwnedChild(std::make_unique<Quad>(width_, kProgressHeight, Color{255, 255, 255, 40}));
    progressBack_->setPosition(0, height_ - kProgressHeight);
    progressBack_->setTouchable(false);
    // The width of 1 is a placeholder; update stretches the bar from the time played.
    progress_ = &addOwnedChild(std::make_unique<Quad>(1, kProgressHeight, kGold));
    progress_->setPosition(0, height_ - kProgressHeight);
    progress_->setTouchable(false);
}

void HouseAdPanel::buildTiles(const AssetManager* assets) {
    // Measured from the light tile (every face has the same size); a missing
    // texture falls back to the art's own 192 x 96.
    TextureRef plain = textureOf(assets, promotion_.plainTileTexture);
    float tw = 192, th = 96;
    if (plain) {
        // A throwaway image, made just to read the texture's size.
        Image probe(plain);
        tw = probe.width();
        th = probe.height();
    }
    for (int cell = 0; cell < 9; ++cell) {
        // Back to front: row + column grows towards the viewer.
        const int i = cell / 3 - 1, j = cell % 3 - 1;
        TileSprite sprite;
        sprite.box = &board_->addOwnedChild(std::make_unique<Container>());
        sprite.face = &sprite.box->addOwnedChild(std::make_unique<Image>(nullptr));
        // Dots are children of the tile's box, so they fall, fade and shrink with it. Their
        // textures come later, from showWorldOnTiles.
        for (const Point& d : dieDots(kTilePips[static_cast<std::size_t>(cell)])) {
            auto& dot = sprite.box->addOwnedChild(std::make_unique<Image>(nullptr));
            // Along the two edges of the diamond, about the middle of the face
            // (a little above the texture's middle: its lower edge is the tile's side).
            dot.setPosition((d.x - d.y) * tw * 0.115f, (d.x + d.y) * th * 0.115f - th * 0.04f);
            sprite.dots.push_back(&dot);
        }
        // Turns the grid into a diamond. With a 192 x 96 tile one step is 86.4 across and 43.2
        // down, so cell 2 (i = -1, j = 1) lands at 172.8, 0 and cell 8 at 0, 86.4.
        sprite.homeX = (j - i) * tw * kTileScale / 2;
        sprite.homeY = (j + i) * th * kTileScale / 2;
        tiles_.push_back(sprite);
    }
    // Sorting by height on screen makes nearer tiles cover farther ones once the child indices
    // follow. From here on an index into tiles_ is this back-to-front rank, and updateWorlds uses
    // it to stagger the drop.
    std::sort(tiles_.begin(), tiles_.end(), [](const TileSprite& a, const TileSprite& b) { return a.homeY < b.homeY; });
    for (std::size_t k = 0; k < tiles_.size(); ++k) board_->setChildIndex(*tiles_[k].box, static_cast<int>(k));
}

// Maps a scene number to a world, wrapping past the end of the list: with 8 worlds and a start of
// 6, scenes 0 to 3 show worlds 6, 7, 0 and 1. Null for a negative scene or an empty promotion.
const HousePromotion::World* HouseAdPanel::worldAt(int scene) const {
    if (promotion_.worlds.empty() || scene < 0) return nullptr;
    const auto n = promotion_.worlds.size();
    return &promotion_.worlds[(static_cast<std::size_t>(firstWorld_) + static_cast<std::size_t>(scene)) % n];
}

void HouseAdPanel::showWorldOnTiles(int scene) {
    // Called on each update of the worlds phase; this test limits the texture and text changes to
    // the first frame of a scene.
    if (scene == tilesWorld_) return;
    tilesWorld_ = scene;
    const HousePromotion::World* world = worldAt(scene);
    if (!world) return;
    TextureRef colour = textureOf(assets_, world->tileTexture);
    TextureRef plain = textureOf(assets_, promotion_.plainTileTexture);
    TextureRef dot = textureOf(assets_, world->dotTexture);
    for (std::size_t k = 0; k < tiles_.size(); ++k) {
        TileSprite& s = tiles_[k];
        // Without a light tile texture its cells take the world's colour instead.
        s.face->setTexture(kPlainCell[k] && plain ? plain : colour);
        // The images were built without a texture, so their pivots can be centred only once one is
        // set.
        s.face->setPivot(s.face->width() / 2, s.face->height() / 2);
        for (Image* d : s.dots) {
            d->setTexture(dot);
            d->setPivot(d->width() / 2, d->height() / 2);
        }
    }
    worldName_->setText(world->name);
    worldName_->setColor(kWhite);
}

// Returns a scene number for worldAt, not an index into the promotion's list. In a rewarded video
// at 4.6 s, (4.6 - 2) / 1.25 = 2.08 gives scene 2; at 12 s the quotient is 8, past the last scene,
// so -1. The negative test comes first because the cast would round -0.5 to scene 0.
int HouseAdPanel::currentWorld() const {
    const double t = elapsed_ - timeline_.intro;
    if (t < 0 || timeline_.worldCount == 0) return -1;
    const int scene = static_cast<int>(t / timeline_.perWorld);
    return scene < timeline_.worldCount ? scene : -1;
}

void HouseAdPanel::advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    // Stopping exactly at the duration makes hasEnded true and holds the end card until the panel
    // is closed.
    elapsed_ = std::min(elapsed_ + seconds, timeline_.duration());
    update();
}

std::string HouseAdPanel::countdownText() const {
    if (isClosable()) return "";
    // Rounds up, so 1.8 s left reads 2. The tiny subtraction keeps summed frame times from showing
    // a second too many when 3.0000000001 is left, and the floor of 1 keeps 0 from appearing
    // before the ad is closable.
    const int left = static_cast<int>(std::ceil(timeline_.closableAfter - elapsed_ - 1e-9));
    return (rewarded_ ? "REWARD IN " : "SKIP IN ") + std::to_string(std::max(left, 1));
}

Rect HouseAdPanel::closeControlBounds() const { return close_->getBounds(this); }

bool HouseAdPanel::closeControlVisible() const { return close_->visible(); }

void HouseAdPanel::update() {
    // The phases meet without gaps: each starts at the exact time the one before it ends, and a
    // phase of no length, as with no worlds, is passed over.
    const double t = elapsed_;
    const double worldsEnd = timeline_.intro + timeline_.worldCount * timeline_.perWorld;

    // Nothing shows by default; each phase turns on what it needs.
    for (auto* bg : backgrounds_) bg->setVisible(false);
    shade_->setVisible(false);
    board_->setVisible(false);
    worldName_->setVisible(false);
    logo_->setVisible(false);
    tagline_->setVisible(false);
    closing_->setVisible(false);
    reward_->setVisible(false);
    strip_->setVisible(false);

    if (t < timeline_.intro) updateIntro(t);
    else if (t < worldsEnd) updateWorlds(t - timeline_.intro);
    else updateOutro(t - worldsEnd);

    const std::string text = countdownText();
    countdown_->setText(text);
    countdown_->setVisible(!text.empty());
    countdownPill_->setVisible(!text.empty());
    // An empty countdown means closable, so the pill and the close control swap in the same frame
    // and are never shown together.
    close_->setVisible(text.empty());
    close_->setTouchable(text.empty());

    // At least 1 wide, so the bar has a size at time 0. On a 960 wide panel, 6 s of 15 gives 384.
    progress_->setSize(std::max(1.0f, f(width_ * t / timeline_.duration())), kProgressHeight);
    // The bar wears the colour of the world on screen, gold around them.
    const HousePromotion::World* world = currentWorld() >= 0 ? worldAt(currentWorld()) : nullptr;
    progress_->setColor(world ? world->accent : kGold);
}

void HouseAdPanel::updateIntro(double t) {
    const float cx = width_ / 2, cy = height_ / 2;
    if (!backgrounds_.empty()) {
        backgrounds_[0]->setVisible(true);
        // Stops at 0.35, the alpha from which the first scene carries on, so the background does
        // not jump between the phases.
        backgrounds_[0]->setAlpha(f(0.35 * ratio(t, 0, 0.5)));
    }
    // The logo springs in, the tagline follows, and both leave just before the first world.
    const double leave = ratio(t, timeline_.intro - 0.3, 0.3);
    logo_->setVisible(true);
    logo_->setPosition(cx, cy - 40);
    logo_->setScale(f(0.6 + 0.4 * Transitions::easeOutBack(f(ratio(t, 0, 0.6)))));
    logo_->setAlpha(f(ratio(t, 0, 0.3) * (1 - leave)));
    tagline_->setVisible(true);
    tagline_->setPosition(cx - tagline_->width() / 2, cy + 50);
    // Fade-in and fade-out are multiplied because they can overlap: in a 1 s intro, at 0.75 s, the
    // tagline is 0.875 in and a sixth gone, so about 0.73.
    tagline_->setAlpha(f(ratio(t, 0.4, 0.4) * (1 - leave)));
}

void HouseAdPanel::updateWorlds(double t) {
    const float cx = width_ / 2, cy = height_ / 2;
    // Capped because the division could round up to worldCount just before the phase ends, which
    // would index past the last background.
    const int scene = std::min(static_cast<int>(t / timeline_.perWorld), timeline_.worldCount - 1);
    const double s = t - scene * timeline_.perWorld;  // time into this world's scene
    const double length = timeline_.perWorld;

    // The new world's background fades in over the last one.
    if (scene > 0) {
        // Kept fully opaque beneath, otherwise the backdrop would show through while the new
        // background fades in.
        backgrounds_[static_cast<std::size_t>(scene - 1)]->setVisible(true);
        backgrounds_[static_cast<std::size_t>(scene - 1)]->setAlpha(1);
    }
    TiledImage* bg = backgrounds_[static_cast<std::size_t>(scene)];
    bg->setVisible(true);
    bg->setAlpha(f(scene == 0 ? 0.35 + 0.65 * ratio(s, 0, 0.3) : ratio(s, 0, 0.3)));

    showWorldOnTiles(scene);
    board_->setVisible(true);
    board_->setPosition(cx, cy + 40);
    // Tiles drop in one after another, then clear together at the end of the scene.
    for (std::size_t k = 0; k < tiles_.size(); ++k) {
        TileSprite& sprite = tiles_[k];
        // Each tile starts 0.04 s after the one before, so the ninth falls from 0.32 s to 0.62 s
        // into the scene.
        const double in = ratio(s, 0.04 * static_cast<double>(k), 0.3);
        // In a 1.25 s scene the first tile shrinks from 1.03 to 1.15 s and the ninth from 1.11 to
        // 1.23 s. All are gone before the next scene changes their textures.
        const double out = ratio(s, length - 0.22 + 0.01 * static_cast<double>(k), 0.12);
        // Starts 260 above its home and eases down to it; the tripled alpha below makes the tile
        // opaque after a third of the fall.
        sprite.box->setPosition(sprite.homeX, f(sprite.homeY - 260 * (1 - Transitions::easeOut(f(in)))));
        sprite.box->setAlpha(f(std::min(1.0, in * 3)));
        sprite.box->setScale(f(kTileScale * (1 - Transitions::easeIn(f(out)))));
        sprite.box->setVisible(in > 0 && out < 1);
    }

    // The world's name slides in from the right and out to the left.
    const double nameIn = Transitions::easeOut(f(ratio(s, 0.05, 0.3)));
    const double nameOut = Transitions::easeIn(f(ratio(s, length - 0.2, 0.2)));
    worldName_->setVisible(true);
    // Moves from 120 to 0 and then on to -120; 0 is the resting place because the field is as wide
    // as the panel.
    worldName_->setPosition(f(120 * (1 - nameIn) - 120 * nameOut), kBarHeight + 16);
    worldName_->setAlpha(f(nameIn * (1 - nameOut)));

    // A small logo keeps the game's name in view.
    logo_->setVisible(true);
    logo_->setScale(0.35f);
    logo_->setAlpha(1);
    logo_->setPosition(16 + logo_->width() / 2, height_ - kProgressHeight - 14 - logo_->height() / 2);
}

void HouseAdPanel::updateOutro(double t) {
    const float cx = width_ / 2, cy = height_ / 2;
    if (!backgrounds_.empty()) {
        // The last scene's background carries straight on, so the end card opens without a cut and
        // then darkens under the shade.
        backgrounds_.back()->setVisible(true);
        backgrounds_.back()->setAlpha(1);
    }
    shade_->setVisible(true);
    shade_->setAlpha(f(0.6 * ratio(t, 0, 0.3)));

    logo_->setVisible(true);
    logo_->setPosition(cx, cy - 90);
    logo_->setScale(f(0.7 + 0.3 * Transitions::easeOutBack(f(ratio(t, 0, 0.5)))));
    logo_->setAlpha(f(ratio(t, 0, 0.25)));

    closing_->setVisible(true);
    closing_->setPosition(cx - closing_->width() / 2, cy + 5);
    closing_->setAlpha(f(ratio(t, 0.2, 0.4)));

    // One tile of every world, bouncing in along a row.
    strip_->setVisible(true);
    const float step = 84;
    // Centres the row: 8 tiles span 7 steps of 84, so the first stands 294 left of the middle and
    // the last 294 right of it.
    const float left = cx - step * static_cast<float>(stripTiles_.size() - 1) / 2;
    strip_->setPosition(0, 0);
    for (std::size_t k = 0; k < stripTiles_.size(); ++k) {
        // Tile 2, for example, drops from 0.42 s to 0.82 s into the end card and is opaque halfway
        // through.
        const double in = ratio(t, 0.3 + 0.06 * static_cast<double>(k), 0.4);
        stripTiles_[k]->setPosition(left + step * static_cast<float>(k),
                                    f(cy + 110 - 60 * (1 - Transitions::easeOutBounce(f(in)))));
        stripTiles_[k]->setAlpha(f(std::min(1.0, in * 2)));
    }

    // Waits for the very end of a rewarded video, the same moment its close control appears, so
    // the line is not shown before the reward is earned.
    if (rewarded_ && hasEnded()) {
        reward_->setVisible(true);
        reward_->setPosition(cx - reward_->width() / 2, cy + 160);
    }
}

}  // namespace engine
