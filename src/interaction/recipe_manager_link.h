#pragma once
// What the interaction kit needs of a kitchen's recipe manager: which dish it cooks, its
// pointing hand, its next button and its tap-to-eat label. Each recipe manager derives from this;
// the tap-to-eat finale and the follow-the-hints player find the manager through it.
namespace kk {

class SceneNode;

/// The dishes, plus the test kitchen that proves the kit before the first dish exists.
enum class FinaleDish { CholayBhotray, Samosas, Dosa, VadaPau, Baryani, TestKitchen };

class RecipeManagerLink {
  public:
    virtual ~RecipeManagerLink() = default;
    virtual FinaleDish finaleDish() const = 0;
    /// The pointing hand (`hand`), or nullptr.
    virtual SceneNode* handNode() const = 0;
    /// The button shown after eating (`nextButton`), or nullptr.
    virtual SceneNode* nextButtonNode() const = 0;
    /// The tap-to-eat prompt (`taptoEatText` or `tapToEatText`), or nullptr.
    virtual SceneNode* tapToEatLabelNode() const = 0;
};

}  // namespace kk
