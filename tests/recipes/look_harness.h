#pragma once
// A kitchen as a child sees it: the follow-the-hints player cooks the shipped scene once, and
// what it met on the way is checked against how every kitchen must look: targets a finger can
// hit, hands of one size with hint pointers that start on their objects, steam only from food
// cooking, no shadow left where nothing stands. Each kitchen says in a LookKitchen where its
// hands and its steam are; its own looks it takes down through a LookWatch along the same run.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/drivers/autoplay.h"
#include "platform/core/engine.h"
#include "platform/render/render_components.h"

namespace kk::test::look {

constexpr float kPixelsPerUnit = 72;  // 10 world units over 720 pixels

/// Distance in the screen's plane, world units.
float dist(Vec3 a, Vec3 b);
/// The middle of a node's picture in the world (rotation left aside).
Vec3 pictureMiddle(SceneNode& n);
/// Active and not shrunk to nothing.
bool shown(const SceneNode* n);
/// One line each, for a failure message.
std::string joined(const std::vector<std::string>& v);
/// The hand at `path` while it shows; none when it does not.
std::vector<SceneNode*> shownHand(Engine& e, const std::string& path);
/// The hand at `path` while it is active, as the picture that draws it (itself or its first
/// child; nullptr when it has neither); none when it is not active.
std::vector<SceneNode*> activeHand(Engine& e, const std::string& path);
/// How full what is poured at `path` still looks: its height against its parent's, 1 full, 0
/// gone; -1 when there is no such node.
float fullShare(Engine& e, const std::string& path);
/// Counts the shown pieces under `layer` whose middles lie where `inside` says (in a pan's open
/// top, say) and are at least `apart` from every piece counted before: the pieces the eye can
/// tell apart.
int clearPieces(SceneNode& layer, float apart, const std::function<bool(Vec3)>& inside);

/// A frame's steam as the kitchen tells it.
struct Steam {
    bool steaming = false;    // the steam plays and shows
    bool foodUnder = false;   // food cooking where the steam rises
    bool foodOnFire = false;  // food on the lit stove (looked at only with a fire grace)
    // The steam's particles and the food they rise from: the steam is drawn behind that food,
    // never over it (where the food lands); empty when the kitchen does not say.
    const ParticleEffect* fx = nullptr;
    std::vector<SceneNode*> food;
};

/// Every hand is drawn 1.2 units (86.4 px) wide.
constexpr float kHandWidth = 1.2f, kHandSlack = 1e-3f;

/// What a pot shows of what is in it, in the pot's own units: the open top (an ellipse) and, below
/// its middle, the body whose front wall hides what lies there.
struct PotOpening {
    std::string pieces;  // the node the pieces land under
    std::string pot;     // the pot that carries them
    std::string front;   // its front wall's picture: what lies behind it is drawn before it
    Vec2 centre;         // the open top's middle
    Vec2 radii;          // its half width and half height
    float bottom = -10;  // how low the body reaches
};

struct LookKitchen {
    std::string scene;  // the shipped scene
    // The kitchen's own hands besides the hint pointers that show: the pictures that draw them.
    std::function<std::vector<SceneNode*>(Engine&)> hands;
    // Called once the scene is loaded: what tells each frame's steam, or empty when the scene
    // lacks what the kitchen's steam is told by.
    std::function<std::function<Steam()>(Engine&)> steam;
    // Frames of steam without food before each further one counts: the steam may start as the
    // food starts to fall in.
    int steamGrace = 2;
    // Frames of food on the lit stove without steam before each further one counts (half a
    // second); below 0, the steam is not asked to rise from every such food.
    int fireGrace = 30;
    // The pots whose pieces must stay inside them, carried or not.
    std::vector<PotOpening> pots;
};

/// What the run met.
struct LookSeen {
    std::vector<std::string> actions;      // as the player printed them
    std::vector<std::string> missedTaps;   // a press near a target that misses it
    std::vector<std::string> oddHands;     // hands of another size, hint pointers off their aim
    std::vector<std::string> lostShadows;  // shadows with nothing above them
    // Hints that do not point at the middle of what they ask for (a rubbed tool, a drag's
    // target) or whose fingertip rests on another thing the child can take or tap.
    std::vector<std::string> strayHints;
    // The home button missing, smaller than a finger, out of the 4:3 play area, not reached by
    // a finger on it, or shared with a target, a hand, a hint or a carried thing at some moment.
    std::vector<std::string> homeFaults;
    // The guest missing, out of the 4:3 play area, or over a target, a hand, a hint, a carried
    // thing, a drop's target or the home button at some moment.
    std::vector<std::string> guestFaults;
    int guestOffTable = 0;  // frames in a row of bites waiting with the guest not at the table
    // A bite that took less than most of a fair share of its food's drawn pixels, or a food more
    // than a tenth of which is left after the last bite; and how many bites were measured.
    std::vector<std::string> biteFaults;
    int bitesMeasured = 0;
    int framesOfSteamWithoutFood = 0;
    int framesOfFoodOnFireWithoutSteam = 0;
    std::vector<std::string> steamOverFood;      // food a steam particle was drawn over, once each
    std::vector<std::string> piecesOutsidePots;  // a piece drawn outside its pot, once each
    // A burner's flame shown with no pot or pan over it: the kitchen, the burner, when it began
    // and for how many frames; and how many frames some burner's flame showed at all.
    std::vector<std::string> flamesUnderNothing;
    int framesLit = 0;
    bool steamWatched = false;  // the kitchen's steam was told every frame
    bool finished = false;      // the dish was cooked to the end
};

/// A kitchen's own observations along the run.
struct LookWatch {
    // As each action starts, on the screen the child acts on.
    std::function<void(Engine&, const Autoplay::Action&)> beforeAction;
    // After each frame.
    std::function<void(Engine&)> afterFrame;
};

/// Cooks `k`'s dish once with the follow-the-hints player on a fresh run with the real pictures
/// (a picture that takes taps only where it is drawn needs them), at most five minutes of game
/// time on the virtual clock, checking every look on the way.
LookSeen playLooking(const LookKitchen& k, const LookWatch& watch = {});

/// A kitchen's own observations (its own Seen type) of one run of `k` for the whole test program:
/// the first call plays it, `before` noting into the Seen as each action starts and `after` after
/// each frame.
template <class Seen>
const Seen& watchOnce(const LookKitchen& k, void (*before)(Engine&, const Autoplay::Action&, Seen&),
                      void (*after)(Engine&, Seen&)) {
    static Seen seen;
    static bool played = false;
    if (!played) {
        LookWatch watch;
        watch.beforeAction = [before](Engine& e, const Autoplay::Action& a) { before(e, a, seen); };
        watch.afterFrame = [after](Engine& e) { after(e, seen); };
        playLooking(k, watch);
        played = true;
    }
    return seen;
}

/// The kitchen's home button (its one HomeButton), or nullptr.
SceneNode* homeButton(Engine& e);
/// The corners of a node's rectangle in the screen's plane, world units, in order around it.
std::array<Vec3, 4> rectCorners(const SceneNode& n);
/// Whether a point lies inside a box in the screen's plane (corners in order around it).
bool insideBox(Vec3 p, const std::array<Vec3, 4>& box);
/// What the guest must never cover at this moment, each with its box: hands and hint pointers,
/// targets, carried things, colliders taking presses or drops, the home button.
std::vector<std::pair<std::string, std::array<Vec3, 4>>> guestMustNotCover(Engine& e,
                                                                           const LookKitchen& k);
/// A burner (a fire's particles, its flame pictures its children) as it shows now.
struct Burner {
    SceneNode* fire = nullptr;
    bool lit = false;      // its particles play or a flame picture of it shows
    bool covered = false;  // a pot or pan stands over it
};
/// Every kitchen burner in the scene (each node named "firePs" with particles).
std::vector<Burner> burners(Engine& e);
/// Whether the flame of `fire` shows: its particles play or one of its pictures shows.
bool flameShown(SceneNode& fire);

/// Whether two boxes in the screen's plane share any of it.
bool boxesOverlap(const std::array<Vec3, 4>& a, const std::array<Vec3, 4>& b);

/// A kitchen on the recipe kit (its tools' hand at kitchen/hand) whose steam without food counts
/// from its first frame.
LookKitchen kitKitchen(std::string scene, std::function<std::function<Steam()>(Engine&)> steam);

// Each kitchen's description, beside its own look tests.
extern const LookKitchen kCholayLook;
extern const LookKitchen kSamosasLook;
extern const LookKitchen kDosaLook;
extern const LookKitchen kVadaPauLook;
extern const LookKitchen kBaryaniLook;

}  // namespace kk::test::look
