#pragma once
// What the interaction kit needs of a kitchen's recipe manager: its pointing hand, its next
// button and its tap-to-eat label. Each recipe manager derives from this; the tap-to-eat finale
// and the follow-the-hints player find the manager through it. How many bites end the dish is
// registered by the dish (tapToEat::registerDish).
namespace kk {

class SceneNode;

class RecipeManagerLink {
  public:
    virtual ~RecipeManagerLink() = default;
    /// The pointing hand (`hand`), or nullptr.
    virtual SceneNode* handNode() const = 0;
    /// The button shown after eating (`nextButton`), or nullptr.
    virtual SceneNode* nextButtonNode() const = 0;
    /// The tap-to-eat prompt (`taptoEatText` or `tapToEatText`), or nullptr.
    virtual SceneNode* tapToEatLabelNode() const = 0;
};

}  // namespace kk
