// The house ad's full-screen "video": an animated promotion of the game's worlds with a countdown and a close control.
#pragma once

#include "engine/ads/HousePromotion.h"
#include "engine/display/Container.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class AssetManager;
class Image;
class Quad;
class TextField;
class TiledImage;

// Everything on it is a function of the time played (advance), so a frame of
// the video is the same whatever the frame rate that led to it. The panel
// covers the whole area it is given and swallows every touch; the close
// control only answers once the ad may be closed.
//
// A rewarded video plays for 15 s: the logo, then every world in turn, then an
// end card; it can be closed only after its end. An interstitial plays for 6 s
// (the logo, four worlds starting at `firstWorld`, the end card) and can be
// closed after 3 s.
class HouseAdPanel : public Container {
public:
    struct Timeline {
        double intro;      // the logo and tagline
        int worldCount;    // worlds shown (at most the promotion's)
        double perWorld;   // seconds of each world's scene
        double outro;      // the end card
        double closableAfter;
        double duration() const { return intro + worldCount * perWorld + outro; }
    };
    static Timeline timelineFor(bool rewarded);

    HouseAdPanel(bool rewarded, const HousePromotion& promotion, const AssetManager* assets, float width, float height,
                 int firstWorld = 0);
    ~HouseAdPanel() override;

    // Moves the video on by `seconds` (negative is ignored).
    void advance(double seconds);
    double elapsed() const { return elapsed_; }
    double duration() const { return timeline_.duration(); }
    bool isRewarded() const { return rewarded_; }
    float panelWidth() const { return width_; }
    float panelHeight() const { return height_; }
    // Played to its end.
    bool hasEnded() const { return elapsed_ >= timeline_.duration(); }
    bool isClosable() const { return elapsed_ >= timeline_.closableAfter; }

    // Told when the player presses the close control while it is shown.
    void setCloseListener(std::function<void()> listener) { onClose_ = std::move(listener); }

    // For tests and scripts: what the countdown says ("" once the close control
    // replaced it), where the close control is (panel space), which world's
    // scene is on (-1 for none).
    std::string countdownText() const;
    Rect closeControlBounds() const;
    bool closeControlVisible() const;
    int currentWorld() const;

private:
    struct TileSprite {
        Container* box = nullptr;
        Image* face = nullptr;
        std::vector<Image*> dots;
        float homeX = 0, homeY = 0;
    };

    void build(const AssetManager* assets);
    void buildTiles(const AssetManager* assets);
    void update();
    void updateIntro(double t);
    void updateWorlds(double t);
    void updateOutro(double t);
    void showWorldOnTiles(int world);
    const HousePromotion::World* worldAt(int scene) const;

    bool rewarded_;
    HousePromotion promotion_;
    Timeline timeline_;
    float width_, height_;
    int firstWorld_;
    double elapsed_ = 0;
    std::function<void()> onClose_;

    const AssetManager* assets_ = nullptr;
    Quad* backdrop_ = nullptr;
    std::vector<TiledImage*> backgrounds_;  // one per scene
    Quad* shade_ = nullptr;                 // darkens the end card's background
    Container* board_ = nullptr;
    std::vector<TileSprite> tiles_;
    int tilesWorld_ = -1;
    TextField* worldName_ = nullptr;
    Image* logo_ = nullptr;
    TextField* tagline_ = nullptr;
    TextField* closing_ = nullptr;
    TextField* reward_ = nullptr;
    Container* strip_ = nullptr;  // the end card's row of world tiles
    std::vector<Image*> stripTiles_;
    Quad* topBar_ = nullptr;
    Quad* adBadge_ = nullptr;
    TextField* adLabel_ = nullptr;
    Quad* countdownPill_ = nullptr;
    TextField* countdown_ = nullptr;
    Container* close_ = nullptr;
    Quad* progressBack_ = nullptr;
    Quad* progress_ = nullptr;
};

}  // namespace engine
