#pragma once
// Someone to cook for: a little bear who watches the kitchen from the side and sits at the table
// for the meal. It is drawn from a few stacked pictures (body, arms, head, eyes, mouth) that it
// makes as its own children, so a face or a pose is a swap of one or two pictures. It takes no
// taps (no picture of it is a hit target, it has no collider) and decides nothing in a dish: the
// kitchen tells it what happened (react) and it answers with a face, a gentle move of the kit's
// eases, a small sound (its own clips, named in the scene) and one information line
// "guest: <reaction>".
//
// Where it stands is scene data: a list of spots, each tied to a node (a stage) whose showing
// puts the guest there; the last shown spot of the list wins, so the finale's table, listed last,
// overrides the stage it belongs to. A spot marked `table` is a seat behind the plate: the guest
// is drawn behind the food there and is hungry as it sits down.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "interaction/gernal_drag_and_drop_manager.h"
#include "interaction/indicator_manager.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_node.h"
#include "platform/render/assets.h"

namespace kk {

class Engine;
class UiImage;

/// One place the guest stands while its node shows.
struct GuestSpot {
    NodeRef when;        // the stage (or any node) whose showing puts the guest here
    Vec3 position;       // world position of the guest's feet (the middle of its bottom edge)
    float scale = 1;     // of the guest's 2.75 x 3.25 unit frame
    int order = 1;       // the canvas order it is drawn at
    bool table = false;  // a seat at the finale's table
    // World y below which the guest is behind the table (its far edge), or none.
    float hiddenBelow = -1e9f;
};

class Guest : public Component {
  public:
    enum class Reaction { Happy, Wow, Hungry, Chew, Full };
    enum class Face { Idle, Watching, Happy, Wow, Hungry, Chewing, Full };

    std::vector<GuestSpot> spots;
    /// Its own small sounds, on the sound manager's effect channel: a giggle when happy, a happy
    /// gasp when amazed, a chew and an "mmm" when full. Unset, it reacts without a sound.
    ClipRef giggle, mmm, gasp, chew;

    /// Seconds each reaction holds its face before the guest goes back to watching.
    static constexpr float kHappySeconds = 1.2f, kWowSeconds = 1.6f, kChewSeconds = 1.1f;
    /// Seconds of a move from one spot to another (in plain view; behind a fade it jumps).
    static constexpr float kMoveSeconds = 0.8f;
    /// Come to a spot at once (a new stage), it peeks in from `kPeekDepth` below (units of its
    /// frame), starting `kPeekDelay` seconds later and taking `kPeekSeconds`.
    static constexpr float kPeekDepth = 1.6f, kPeekDelay = 0.5f, kPeekSeconds = 0.7f;
    /// The frame of the guest's pictures, world units at scale 1.
    static constexpr float kWidth = 2.75f, kHeight = 3.25f;

    /// Tells every guest of the run that `e` runs; nothing without one.
    static void cue(Engine& e, Reaction r);
    /// Shows the reaction now: its face, its move, its sound and its log line.
    void react(Reaction r);

    Face face() const { return face_; }
    /// Where the guest's mouth is, in the world: where a bite flies to.
    Vec3 mouth() const;
    /// The box the guest covers in the world where it stands now (its frame, scaled, with room
    /// for a hop; behind a table only what shows above its edge), corners in order around it.
    std::array<Vec3, 4> box() const;
    /// The spot it stands at now, or nullptr before it has one.
    const GuestSpot* spot() const { return spot_; }
    /// What its eyes look at now (world), when it watches something.
    bool watching(Vec3* at = nullptr) const;
    static std::string_view reactionName(Reaction r);

    void awake() override;
    void start() override;
    void update() override;
    static const ComponentType& type();

  private:
    void build();
    void place(bool instantly);
    void setFace(Face f);
    void showFull();
    void findWatchers();
    bool findWatched(Vec3& at) const;
    void play(const ClipRef& clip);

    UiImage* body_ = nullptr;
    UiImage* arms_ = nullptr;
    UiImage* head_ = nullptr;
    UiImage* eyes_ = nullptr;
    UiImage* mouth_ = nullptr;
    // What its eyes may follow, found once as it starts: the carried thing (the drag manager's),
    // the hint pointers and the hands.
    Ref<GernalDragAndDropManager> drag_;
    std::vector<Ref<IndicatorManager>> hints_;
    std::vector<NodeRef> hands_;
    NodeRef figure_;  // the parts' parent: breathes, hops and leans
    const char* shownEyes_ = nullptr;
    const char* shownMouth_ = nullptr;
    const char* shownArms_ = nullptr;
    const GuestSpot* spot_ = nullptr;
    Face face_ = Face::Idle;
    double faceFor_ = 0;   // seconds the current face has shown
    double time_ = 0;      // seconds since start, for the breath and the blinks
    double moveFor_ = -1;  // seconds into a move between spots, or below 0 when standing
    double peekFor_ = -1;  // seconds since it came to a spot at once, or below 0 once in
    Vec3 moveFrom_, moveTo_;
    bool watching_ = false;
    Vec3 watchedAt_;
    bool full_ = false;
    bool fullAfterChew_ = false;
};

}  // namespace kk
