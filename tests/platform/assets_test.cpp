// The picture cache: a picture is shared while something uses it and freed with its last user,
// so a closed scene's pictures do not stay in memory.
#include "platform/render/assets.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/core/engine.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_components.h"

namespace kk {
namespace {

// Scenes by name, each a list of the pictures its images show; the loader counts its reads.
class PictureCache : public ::testing::Test {
  public:
    // Both callbacks run on demand, so a test can load scenes in any order. The sprite loader is
    // reached only when the cache has no live picture of that name, which makes the read counts a
    // measure of cache misses.
    void SetUp() override {
        e.assets().setSpriteLoader([this](const std::string& name, Log&) {
            ++reads[name];
            auto s = std::make_shared<SpriteAsset>();
            s->name = name;
            s->width = s->height = 4;
            s->rgba.assign(4 * 4 * 4, 255);
            return s;
        });
        e.setSceneSource([this](Engine& en, const std::string& name, Scene& into, std::string&) {
            // One root node per picture. The file name's ending picks the component, so both kinds
            // that can hold a picture are covered.
            for (const std::string& picture : scenes[name]) {
                SceneNode& n = en.createRoot(into, picture);
                if (picture.ends_with("sprite.png"))
                    n.addComponent<SpriteRenderer>().sprite = en.assets().sprite(picture);
                else
                    n.addComponent<UiImage>().sprite = en.assets().sprite(picture);
            }
            return true;
        });
    }
    // Gives a weak reference, so watching a picture does not keep it alive. The name should be in
    // use already: otherwise the call reads the picture and lets it go before returning.
    std::weak_ptr<SpriteAsset> held(const std::string& name) { return e.assets().sprite(name); }

    Engine e;
    // The next button is in both the menu and the kitchen, the pot in the kitchen alone; the tests
    // rely on that overlap.
    std::map<std::string, std::vector<std::string>> scenes{
        {"menu", {"art/menu_bg.png", "art/ui/next.png"}},
        {"kitchen", {"art/kitchen_bg.png", "art/pot_sprite.png", "art/ui/next.png"}},
        {"other", {"art/other_bg.png"}}};
    std::map<std::string, int> reads;
};

TEST_F(PictureCache, AClosedScenesPicturesAreFreedAndReadAgainWhenAskedFor) {
    ASSERT_TRUE(e.loadSceneNow("kitchen"));
    auto background = held("art/kitchen_bg.png"), pot = held("art/pot_sprite.png");
    EXPECT_EQ(e.assets().sprite("art/kitchen_bg.png").get(), background.lock().get())
        << "a picture in use is shared, not read twice";
    EXPECT_EQ(reads["art/kitchen_bg.png"], 1);
    EXPECT_EQ(e.assets().liveSprites(), 3u);

    ASSERT_TRUE(e.loadSceneNow("menu"));
    EXPECT_TRUE(background.expired()) << "the closed kitchen's background";
    EXPECT_TRUE(pot.expired()) << "the closed kitchen's sprite renderer picture";
    EXPECT_EQ(e.assets().liveSprites(), 2u) << "the menu's background and button";

    // The third load in a row. The button is still read only once, because a new scene is built
    // while the old one holds its pictures; closing the old scene first would make it three reads.
    ASSERT_TRUE(e.loadSceneNow("kitchen"));
    EXPECT_EQ(reads["art/kitchen_bg.png"], 2) << "opened again, the kitchen reads its pictures";
    EXPECT_EQ(reads["art/ui/next.png"], 1) << "in use by the menu as the kitchen was built";
}

TEST_F(PictureCache, APictureHeldOutsideTheScenesOutlivesThemAndStaysShared) {
    ASSERT_TRUE(e.loadSceneNow("kitchen"));
    // The persistent scene is not closed by a load, so this image becomes the pot's only user once
    // the kitchen goes. Taking the picture while the kitchen is open shares it, hence the single
    // read.
    SceneNode& keep = e.createRoot(e.persistentScene(), "keep");
    keep.addComponent<UiImage>().sprite = e.assets().sprite("art/pot_sprite.png");
    ASSERT_TRUE(e.loadSceneNow("other"));
    EXPECT_EQ(e.assets().liveSprites(), 2u) << "the other scene's background and the kept pot";
    EXPECT_EQ(e.assets().sprite("art/pot_sprite.png").get(),
              keep.getComponent<UiImage>()->sprite.get());
    EXPECT_EQ(reads["art/pot_sprite.png"], 1);
}

TEST(PictureCacheWithoutLoader, PlaceholdersAreSharedWhileUsedAndThenFreed) {
    Engine e;
    std::weak_ptr<SpriteAsset> first;
    {
        // The only lasting owner, so the picture goes at the closing brace.
        SpriteRef s = e.assets().sprite("art/missing.png");
        first = s;
        EXPECT_TRUE(s->placeholder);
        EXPECT_EQ(e.assets().sprite("art/missing.png"), s);
    }
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(e.assets().liveSprites(), 0u);
}

TEST(PictureCacheWithoutLoader, SweepingTheFreedOnesKeepsThoseInUse) {
    Engine e;
    SpriteRef kept = e.assets().sprite("art/kept.png");
    // Each returned reference dies at the end of its statement, leaving a thousand names with
    // nothing behind them. Clearing those out must not drop the entry still held, or the last line
    // would get a second copy.
    for (int i = 0; i < 1000; ++i) e.assets().sprite("art/passing" + std::to_string(i) + ".png");
    EXPECT_EQ(e.assets().liveSprites(), 1u);
    EXPECT_EQ(e.assets().sprite("art/kept.png"), kept);
}

}  // namespace
}  // namespace kk
