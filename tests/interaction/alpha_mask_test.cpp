// Alpha-tested picture buttons: transparent parts let taps through, the 0.1 threshold, and the
// fall-back to the rectangle when the pixels cannot be read.
#include "interaction/alpha_button_click_mask.h"
#include "interaction/kit_scene.h"
#include "platform/render/sprite_cutouts.h"

namespace kk {
namespace {

struct AlphaMaskTest : test::KitScene {
    std::vector<std::string> clicks;

    SceneNode& button(const std::string& name, int order, Vec2 size = {4, 4}) {
        SceneNode& n = element(name, {0, 0, 0}, order, nullptr, size);
        n.addComponent<Button>().addListener([this, name] { clicks.push_back(name); });
        return n;
    }
    /// A picture of w x h pixels whose alpha values are listed row by row, top row first.
    static SpriteRef picture(int w, int h, std::vector<uint8_t> alpha) {
        auto s = std::make_shared<SpriteAsset>();
        s->name = "art/test/picture.png";
        s->width = w;
        s->height = h;
        for (uint8_t a : alpha) s->rgba.insert(s->rgba.end(), {200, 100, 50, a});
        return s;
    }
    AlphaButtonClickMask& masked(SpriteRef sprite, Vec2 size = {4, 4}) {
        SceneNode& top = button("top", 5, size);
        top.getComponent<UiImage>()->sprite = std::move(sprite);
        auto& m = top.addComponent<AlphaButtonClickMask>();
        frames(1);
        return m;
    }
    void tap(Vec3 w) {
        press(w);
        frames(1);
        release(w);
        frames(1);
    }
};

TEST_F(AlphaMaskTest, TransparentPartsLetTheTapThroughToWhatLiesBelow) {
    button("below", 1, {10, 10});
    // 4 x 4 pixels over 4 x 4 units: the top-left 2 x 2 pixels are clear.
    masked(picture(4, 4, {0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
    tap({-1.5f, 1.5f, 0});
    tap({1.5f, -1.5f, 0});
    tap({1.5f, 1.5f, 0});
    tap({-1.5f, -1.5f, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"below", "top", "top", "top"}));
}

TEST_F(AlphaMaskTest, OnlyAlphaAboveATenthCounts) {
    AlphaButtonClickMask& m = masked(picture(2, 1, {0, 51}), {4, 2});
    struct Sample {
        std::vector<uint8_t> alpha;  // of a 2 x 1 picture
        float u;                     // across the picture
        bool hit;
    };
    // Pixel centres sit at u = 0.25 and 0.75; halfway between them the sample is the mean.
    const Sample samples[] = {
        {{26, 26}, 0.25f, true}, {{25, 25}, 0.25f, false}, {{0, 51}, 0.5f, false},
        {{0, 52}, 0.5f, true},   {{0, 255}, 0.25f, false}, {{0, 255}, 0.75f, true},
    };
    for (const Sample& s : samples) {
        m._image->sprite = picture(2, 1, s.alpha);
        m.start();  // the pixels are read once, when the component starts
        const Vec3 w{(s.u - 0.5f) * 4, 0, 0};
        EXPECT_EQ(m.isRaycastLocationValid(at(w), e.camera()), s.hit)
            << "u " << s.u << " alpha " << int(s.alpha[1]);
    }
}

TEST_F(AlphaMaskTest, APictureWhosePixelsWereLetGoStillMasksAndLetsThemGoAgain) {
    button("below", 1, {10, 10});
    SpriteRef pic = picture(2, 2, {0, 255, 255, 255});  // the top-left pixel is clear
    const std::vector<uint8_t> decoded = pic->rgba;
    int decodes = 0;
    pic->decode = [&](std::vector<uint8_t>& out) {
        ++decodes;
        out = decoded;
        return true;
    };
    ASSERT_TRUE(pic->releasePixels());
    masked(pic);
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(pic->rgba.empty()) << "decoded for the alpha alone, then let go again";
    tap({-1, 1, 0});
    tap({1, -1, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"below", "top"}));
    EXPECT_EQ(decodes, 1) << "taps read the kept alpha, not the pixels";
}

TEST_F(AlphaMaskTest, UnreadablePixelsAreLoggedAndTheRectangleDecides) {
    auto unreadable = std::make_shared<SpriteAsset>();
    unreadable->name = "art/test/locked.png";
    unreadable->width = unreadable->height = 64;
    auto failing = std::make_shared<SpriteAsset>(*unreadable);
    failing->name = "art/test/broken.png";
    failing->decode = [](std::vector<uint8_t>&) { return false; };
    masked(unreadable);
    masked(failing);
    EXPECT_TRUE(e.log().containsError("the pixels of \"art/test/locked.png\" cannot be read"));
    EXPECT_TRUE(e.log().containsError("the pixels of \"art/test/broken.png\" cannot be read"));
    EXPECT_TRUE(e.log().containsError("needs an image with a readable texture"));
    tap({-1.9f, 1.9f, 0});
    tap({2.5f, 0, 0});  // outside the rectangle
    EXPECT_EQ(clicks, (std::vector<std::string>{"top"}));
}

TEST_F(AlphaMaskTest, NoPictureIsLoggedAndTheRectangleDecides) {
    masked(nullptr);
    EXPECT_EQ(e.log().count("needs an image with a readable texture"), 1);
    tap({1, 1, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"top"}));
}

TEST_F(AlphaMaskTest, ARemovedMaskLeavesAPlainButton) {
    button("below", 1, {10, 10});
    AlphaButtonClickMask& m = masked(picture(1, 1, {0}));
    tap({0, 0, 0});
    e.destroyImmediate(m);
    frames(1);
    tap({0, 0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"below", "top"}));
}

// A bitten picture button: the bites (added first) and the clear pixels both let taps through,
// and either filter going leaves the other in force.
TEST_F(AlphaMaskTest, BitesAndClearPixelsOnOneImageBothLetTheTapThrough) {
    button("below", 1, {10, 10});
    SceneNode& top = button("top", 5);
    top.getComponent<UiImage>()->sprite =
        picture(4, 4, {0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255});
    auto& bites = top.addComponent<SpriteCutouts>();
    bites.addBite({1.5f, -1.5f}, 0.5f);
    auto& mask = top.addComponent<AlphaButtonClickMask>();
    frames(1);
    tap({-1.5f, 1.5f, 0});  // clear
    tap({1.5f, -1.5f, 0});  // bitten
    tap({1.5f, 1.5f, 0});   // neither
    EXPECT_EQ(clicks, (std::vector<std::string>{"below", "below", "top"}));

    clicks.clear();
    e.destroy(bites);
    frames(1);
    tap({1.5f, -1.5f, 0});
    tap({-1.5f, 1.5f, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"top", "below"})) << "the mask stays";

    clicks.clear();
    top.addComponent<SpriteCutouts>().addBite({1.5f, -1.5f}, 0.5f);
    e.destroy(mask);
    frames(1);
    tap({-1.5f, 1.5f, 0});
    tap({1.5f, -1.5f, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"top", "below"})) << "the bites stay";
}

}  // namespace
}  // namespace kk
