// Scene files: every kind of field read into a test component, button bindings that run steps,
// bad data refused with an error naming the file, node and field (and the engine keeping its
// scene), every shipped scene loading with the real registries, and mutated input never crashing.
#include "platform/scene_data/scene_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/registry.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/scene_data/fields.h"
#include "platform/ui/camera.h"
#include "platform/ui/ui_components.h"
#include "testkit/testkit_registry.h"

namespace kk {
namespace {
// Feeds scene texts to SceneLoader and compares the built nodes, components and bindings with what
// the text says, or the refusal with the error it should carry. Gadget has a field of each kind
// and steps that note their calls, Tray demands children, and testRegistry adds both to the
// platform's components. buildText passes a text straight to buildFromText, while TempScenes and
// install() go through files by name, so that the engine's log and its kept scene can be examined
// too. The table from badCases is run both ways. Later tests load the shipped scenes and damaged
// copies of a demo scene.
enum class Flavour { Sweet, Sour, Salty };
}  // namespace

// A specialisation has to stand in the namespace of its template, so the unnamed namespace closes
// above and opens again below. It must also come before Gadget::type(), where registering the
// flavour field needs these names.
template <>
struct EnumNames<Flavour> {
    static std::vector<std::pair<std::string_view, Flavour>> values() {
        return {{"Sweet", Flavour::Sweet}, {"Sour", Flavour::Sour}, {"Salty", Flavour::Salty}};
    }
};

namespace {

namespace fs = std::filesystem;

// One field of every kind the loader reads, and steps without an argument, with a node and with a
// text.
class Gadget : public Component {
  public:
    // speed, count, on and flavour start at values that differ from those in kGoodScene, so a
    // field the loader passed over shows up as a failed comparison.
    float speed = 0;
    int count = 0;
    bool on = false;
    std::string label;
    Vec3 offset;
    Rgba tint;
    Rgba glow;
    Flavour flavour = Flavour::Sweet;
    std::vector<float> weights;
    // Both this and the collider below are written as a node path. For a NodeRef the node itself
    // is the answer; for a Ref<BoxCollider> the loader looks up that component on the node and
    // refuses the scene when the node has none.
    NodeRef target;
    Ref<BoxCollider> hitbox;
    std::vector<NodeRef> stops;
    SpriteRef icon;
    ClipRef chime;

    // Notes of the step calls. They are not registered in type(), so a scene file cannot set them;
    // a test reads them to see which steps ran, how often and with what.
    int pings = 0;
    std::vector<SceneNode*> visited;
    std::vector<std::string> destinations;
    // The signature of a step decides what a binding's "arg" means: a node path to look up for
    // Visit, text passed on as written for Go, and a refusal for Ping, which takes none.
    void Ping() { ++pings; }
    void Visit(SceneNode* n) { visited.push_back(n); }
    void Go(const std::string& where) { destinations.push_back(where); }

    static const StepTable<Gadget>& steps() {
        // ComponentType refers to its step table by pointer, so the table is a static, built at
        // the first call and alive until the program ends.
        static const StepTable<Gadget> t{
            {"Ping", &Gadget::Ping}, {"Visit", &Gadget::Visit}, {"Go", &Gadget::Go}};
        return t;
    }
    static const ComponentType& type() {
        // The strings are the keys in a scene's "fields" object and return in errors behind the
        // type name, as in "Gadget.speed". A member can be renamed without touching the scenes; a
        // changed string breaks the fixture and the expected errors.
        static const ComponentType t = TypeBuilder<Gadget>("Gadget")
                                           .field("speed", &Gadget::speed)
                                           .field("count", &Gadget::count)
                                           .field("on", &Gadget::on)
                                           .field("label", &Gadget::label)
                                           .field("offset", &Gadget::offset)
                                           .field("tint", &Gadget::tint)
                                           .field("glow", &Gadget::glow)
                                           .field("flavour", &Gadget::flavour)
                                           .field("weights", &Gadget::weights)
                                           .field("target", &Gadget::target)
                                           .field("hitbox", &Gadget::hitbox)
                                           .field("stops", &Gadget::stops)
                                           .field("icon", &Gadget::icon)
                                           .field("chime", &Gadget::chime)
                                           .steps(steps())
                                           .build();
        return t;
    }
};

// A component whose code reads its node's first two children.
class Tray : public Component {
  public:
    static const ComponentType& type() {
        // The list holds child indexes, not a count: a node with one child satisfies 0 and is
        // refused with "needs a child at index 1".
        static const ComponentType t = TypeBuilder<Tray>("Tray").requireChildren({0, 1}).build();
        return t;
    }
};

const ComponentRegistry& testRegistry() {
    // Built once and shared by the tests. The game's own components are left out, so these tests
    // do not depend on them. With the platform's components registered, a scene can also name one
    // in its "components" list, as a bad case does with ParticleEffect.
    static const ComponentRegistry r = [] {
        ComponentRegistry reg;
        registerPlatformComponents(reg);
        reg.add(Gadget::type());
        reg.add(Tray::type());
        return reg;
    }();
    return r;
}

// Brackets and comment markers inside strings and comments must not confuse the reader.
const char* const kGoodScene = R"json(
// A scene that sets every kind of field. [[[ not nesting {{{
{
  "name": "fixture",
  "camera": {"halfHeight": 6},
  "nodes": [
    {
      "name": "ui",
      "rect": {"size": [10, 6], "pivot": [0, 0]},
      "canvas": {"sortingOrder": 3},
      "children": [
        {"name": "panel", "tag": "panel", "layer": 5,
         "rect": {"size": [2, 1], "pivot": [0.5, 0.5], "anchor": [1, 1], "anchoredPosition": [-1, -0.5, 0.25]},
         "image": {"sprite": "art/panel.png", "color": [1, 0.5, 0, 0.25], "raycastTarget": false}},
        {"name": "go", "rect": {"size": [1, 1]}, "image": {"sprite": "art/go.png"},
         "button": {"interactable": false, "onClick": [
           {"target": "machine", "component": "Gadget", "step": "Ping"},
           {"target": "machine", "component": "Gadget", "step": "Visit", "arg": "ui/panel"},
           {"target": "machine", "component": "Gadget", "step": "Go", "arg": "1.0LoadingScene"}
         ]}}
      ]
    },
    /* the component under test; "quotes" and [brackets] in a block comment */
    {
      "name": "machine", "tag": "Player", "layer": 8,
      "position": [1, 2, 3], "euler": [0, 0, 90], "scale": [2, 2, 1],
      "collider": {"center": [0, 0.5, 0], "size": [1, 2, 3], "isTrigger": true},
      "sprite": {"sprite": "art/machine.png", "color": "#ff000080", "size": [2, 3], "sortingOrder": -4},
      "components": [{"type": "Gadget", "fields": {
        "speed": -2.5, "count": -7, "on": true, "label": "say \"[{hi//\"", "offset": [0.5, -1, 2],
        "tint": [0.25, 0.5, 1], "glow": "#336699cc", "flavour": "Sour", "weights": [1, 2.5, -3],
        "target": "ui/panel", "hitbox": "machine", "stops": ["ui", "tray/b", "machine"],
        "icon": "art/icon.png", "chime": "sound/ding.wav"}}],
      "children": [{"name": "off", "active": false, "collider": {"enabled": false}}]
    },
    {"name": "tray", "components": [{"type": "Tray", "enabled": false}], "children": [{"name": "a"}, {"name": "b"}]},
    {"name": "fx", "particles": {"rate": 5, "endColor": "#00ff00"},
     "sound": {"clip": "sound/loop.wav", "loop": true, "volume": 0.5}}
  ]
}
)json";

struct Outcome {
    bool built = false;
    std::string error;
};

// Builds `text` through buildFromText as the engine's next scene, so that the engine owns (and
// cleans up) whatever was built, refused or not.
Outcome buildText(Engine& e, const SceneLoader& loader, const std::string& text,
                  const std::string& file = "case.json") {
    // Stays unbuilt with an empty error if the engine does not call the source below, so a test
    // that looks for a reason would still fail.
    Outcome out;
    // The source captures this call's locals by reference and stays set in the engine after the
    // return. It serves the load right below; loading again on the same engine means setting a
    // source first, as the next buildText does.
    e.setSceneSource([&](Engine& en, const std::string&, Scene& into, std::string& err) {
        out.built = loader.buildFromText(en, text, file, into, err);
        out.error = err;
        return out.built;
    });
    // "case" is just the name the engine asks for. The loader compares a scene's own name with the
    // `file` argument: kGoodScene is called "fixture" and is therefore passed as fixture.json,
    // while a text without a name needs no match.
    e.loadSceneNow("case");
    return out;
}

// A folder of scene files for one test, removed afterwards.
class TempScenes {
  public:
    TempScenes() {
        // The process id keeps parallel runs apart, and the test's name keeps the tests of one
        // process apart. current_test_info() is null when no test is running, so an object of this
        // class has to be made inside a test.
        dir_ = fs::temp_directory_path() /
               ("kk_scenes_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    ~TempScenes() {
        // The overload with an error code reports a failed removal without throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, flushed and closed at the end of the statement, so the file
        // is complete when the test loads it. Binary mode writes the bytes unchanged, among them
        // the zero byte of one bad case. An existing file is replaced.
        std::ofstream(dir_ / (name + ".json"), std::ios::binary) << text;
    }
    std::string dir() const { return dir_.string(); }

  private:
    fs::path dir_;
};

template <class T>
T& componentOf(Engine& e, const char* path) {
    SceneNode* n = e.activeScene().find(path);
    EXPECT_NE(n, nullptr) << path;
    T* c = n ? n->getComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    // The function returns a reference, so it cannot use the ASSERT macros, which leave with a
    // plain return. The EXPECTs above record what is missing, and the throw, which GoogleTest
    // catches and reports, ends the test before a null pointer is used.
    if (!c) throw std::runtime_error(std::string("missing component on ") + path);
    return *c;
}

TEST(SceneLoader, GoodSceneFillsEveryKindOfField) {
    Engine e;
    SceneLoader loader(testRegistry(), "unused");
    Outcome r = buildText(e, loader, kGoodScene, "fixture.json");
    ASSERT_TRUE(r.built) << r.error;
    Scene& s = e.activeScene();
    EXPECT_EQ(s.name, "fixture");
    EXPECT_EQ(e.camera().halfHeight, 6.0f);

    SceneNode* ui = s.find("ui");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->rect().size, (Vec2{10, 6}));
    EXPECT_EQ(ui->rect().pivot, (Vec2{0, 0}));
    EXPECT_EQ(componentOf<Canvas>(e, "ui").sortingOrder, 3);

    // The anchor is the parent's top-right corner; the anchored position is measured from there.
    SceneNode* panel = s.find("ui/panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->tag, "panel");
    EXPECT_EQ(panel->layer(), 5);
    EXPECT_EQ(panel->rect().size, (Vec2{2, 1}));
    EXPECT_EQ(panel->rect().anchor, (Vec2{1, 1}));
    // ui is 10 x 6 with its pivot at (0, 0), so anchor (1, 1) lies at (10, 6). Adding (-1, -0.5)
    // gives (9, 5.5), and z passes through as 0.25. The next line goes the other way and must
    // return the numbers of the file.
    EXPECT_EQ(panel->localPosition(), (Vec3{9, 5.5f, 0.25f}));
    EXPECT_EQ(panel->anchoredPosition(), (Vec3{-1, -0.5f, 0.25f}));
    auto& image = componentOf<UiImage>(e, "ui/panel");
    ASSERT_TRUE(image.sprite);
    EXPECT_EQ(image.sprite->name, "art/panel.png");
    EXPECT_EQ(image.color, (Rgba{1, 0.5f, 0, 0.25f}));
    EXPECT_FALSE(image.raycastTarget);
    EXPECT_FALSE(componentOf<Button>(e, "ui/go").interactable);

    SceneNode* machine = s.find("machine");
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->tag, "Player");
    EXPECT_EQ(machine->layer(), 8);
    EXPECT_EQ(machine->localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(machine->localEuler(), (Vec3{0, 0, 90}));
    EXPECT_EQ(machine->localScale(), (Vec3{2, 2, 1}));
    EXPECT_TRUE(machine->activeSelf());
    auto& box = componentOf<BoxCollider>(e, "machine");
    EXPECT_EQ(box.center, (Vec3{0, 0.5f, 0}));
    EXPECT_EQ(box.size, (Vec3{1, 2, 3}));
    EXPECT_TRUE(box.isTrigger);
    EXPECT_TRUE(box.enabled());
    auto& sprite = componentOf<SpriteRenderer>(e, "machine");
    ASSERT_TRUE(sprite.sprite);
    EXPECT_EQ(sprite.sprite->name, "art/machine.png");
    // The last pair of #ff000080 is alpha: 0x80 is 128. The comparison is exact, so the expected
    // value repeats the division by 255 in float.
    EXPECT_EQ(sprite.color, (Rgba{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(sprite.size, (Vec2{2, 3}));
    EXPECT_EQ(sprite.sortingOrder, -4);

    auto& g = componentOf<Gadget>(e, "machine");
    EXPECT_TRUE(g.enabled());
    EXPECT_EQ(g.speed, -2.5f);
    EXPECT_EQ(g.count, -7);
    EXPECT_TRUE(g.on);
    EXPECT_EQ(g.label, "say \"[{hi//\"");
    EXPECT_EQ(g.offset, (Vec3{0.5f, -1, 2}));
    // Three channels were given, so alpha becomes 1. The hex form does the same with six digits,
    // as endColor of fx shows further down.
    EXPECT_EQ(g.tint, (Rgba{0.25f, 0.5f, 1, 1}));
    EXPECT_EQ(g.glow, (Rgba{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0xcc / 255.0f}));
    EXPECT_EQ(g.flavour, Flavour::Sour);
    EXPECT_EQ(g.weights, (std::vector<float>{1, 2.5f, -3}));
    EXPECT_EQ(g.target.get(), panel);
    EXPECT_EQ(g.hitbox.get(), &box);
    ASSERT_EQ(g.stops.size(), 3u);
    EXPECT_EQ(g.stops[0].get(), ui);
    // tray comes after machine in the text, so paths have to be resolved after the nodes are
    // built. Resolving them while the Gadget is being read would find no such node.
    EXPECT_EQ(g.stops[1].get(), s.find("tray/b"));
    EXPECT_EQ(g.stops[2].get(), machine);
    ASSERT_TRUE(g.icon && g.chime);
    EXPECT_EQ(g.icon->name, "art/icon.png");
    EXPECT_EQ(g.chime->name, "sound/ding.wav");

    SceneNode* off = s.find("machine/off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->activeSelf());
    EXPECT_FALSE(componentOf<BoxCollider>(e, "machine/off").enabled());
    EXPECT_FALSE(componentOf<Tray>(e, "tray").enabled());

    auto& fx = componentOf<ParticleEffect>(e, "fx");
    EXPECT_EQ(fx.settings.rate, 5.0f);
    EXPECT_EQ(fx.settings.endColor, (Rgba{0, 1, 0, 1}));
    auto& sound = componentOf<SoundChannel>(e, "fx");
    ASSERT_TRUE(sound.clip);
    EXPECT_EQ(sound.clip->name, "sound/loop.wav");
    EXPECT_TRUE(sound.loop);
    EXPECT_EQ(sound.volume, 0.5f);
}

TEST(SceneLoader, ButtonBindingRunsTheBoundStepsWithTheirNodeOrTextArgument) {
    Engine e;
    SceneLoader loader(testRegistry(), "unused");
    ASSERT_TRUE(buildText(e, loader, kGoodScene, "fixture.json").built);
    auto& button = componentOf<Button>(e, "ui/go");
    auto& g = componentOf<Gadget>(e, "machine");
    // Bindings keep the order of the file: Ping, Visit, Go. The step and the argument stay
    // readable as the text that was written.
    ASSERT_EQ(button.bindings.size(), 3u);
    EXPECT_EQ(button.bindings[1].step, "Visit");
    EXPECT_EQ(button.bindings[1].arg, "ui/panel");
    EXPECT_EQ(g.pings, 0);  // building binds, it does not call
    // The fixture sets interactable to false, and the bindings are still expected to run: the flag
    // does not hold back a direct call of click(). Two clicks show that a binding can run again
    // with the same argument.
    button.click();
    button.click();
    EXPECT_EQ(g.pings, 2);
    EXPECT_EQ(g.visited, (std::vector<SceneNode*>{e.activeScene().find("ui/panel"),
                                                  e.activeScene().find("ui/panel")}));
    // The text is passed as written, not looked up as a node.
    EXPECT_EQ(g.destinations, (std::vector<std::string>{"1.0LoadingScene", "1.0LoadingScene"}));
    EXPECT_FALSE(e.log().containsError("unknown step"));
    // Run by name (a timed call), a text step gets empty text; an unknown name is an error.
    EXPECT_TRUE(g.callStep("Go"));
    EXPECT_EQ(g.destinations.back(), "");
    // A step that is not in the table returns false and leaves an error in the log. The earlier
    // look at the log has already made sure that no such error came from the clicks.
    EXPECT_FALSE(g.callStepWithText("Fly", "x"));
    EXPECT_TRUE(e.log().containsError("unknown step \"Fly\""));
}

// --- bad data ---

// A scene with one Gadget on "m", whose fields are `fields`, beside a plain node and a collider.
std::string gadgetScene(const std::string& fields) {
    // `fields` is pasted between the braces of the fields object and brings none of its own:
    // "speed": 1 becomes "fields": {"speed": 1}. The node "plain" has no collider, so a case can
    // point a BoxCollider reference at it and be refused.
    return R"({"nodes": [{"name": "m", "components": [{"type": "Gadget", "fields": {)" + fields +
           R"(}}]}, {"name": "plain"}, {"name": "box", "collider": {}}]})";
}
// A scene whose button on "b" has the one binding `binding`.
std::string bindingScene(const std::string& binding) {
    // The button has this one binding, so errors name it button.onClick[0]. The target "m" has a
    // Gadget with no fields set, and "plain" has none, for the binding to an absent component.
    return R"({"nodes": [{"name": "m", "components": [{"type": "Gadget"}]}, {"name": "plain"},
               {"name": "b", "button": {"onClick": [)" +
           binding + "]}}]}";
}
// The text may hold several nodes parted by commas, since it lands inside the list; a second node
// is then nodes[1] in an error.
std::string nodeScene(const std::string& node) { return R"({"nodes": [)" + node + "]}"; }

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
std::string nestedNodes(int levels) {
    // With 2 levels this gives n holding n holding an empty list of children: the closing brackets
    // are repeated as often as the opening ones, and the last pair closes the scene. The JSON is
    // well formed, so the depth of nodes is what gets refused.
    return R"({"nodes": [)" + repeat(R"({"name": "n", "children": [)", levels) +
           repeat("]}", levels) + "]}";
}

// A text and the pieces its error must contain, each found anywhere in it. Pieces leave the rest
// of the wording open, such as the details after "malformed JSON".
struct BadCase {
    const char* what;
    std::string text;
    std::vector<std::string> fragments;
};

// Builds the table anew on each call, so a test owns its copy. The expected errors assume the file
// name case.json. They name a node by its path once it has a name, and by its index, as in
// nodes[1], before that.
std::vector<BadCase> badCases() {
    // 10000 items with a comma and a last one without, 10001 in all; a trailing comma would make
    // the JSON malformed and hide the length check.
    const std::string bigList = "[" + repeat("1,", 10000) + "1]";
    // More than the node limit, as 201 roots of 100 children each.
    const std::string hundred = R"({"name": "c"})" + repeat(R"(, {"name": "c"})", 99);
    // 201 roots with 100 children each come to 201 * 101 = 20301 nodes. The tree is 2 deep, so the
    // count is what gets refused and not the nesting. The last root is written on its own because
    // no comma may follow it.
    const std::string manyNodes = R"({"nodes": [)" +
                                  repeat(R"({"name": "r", "children": [)" + hundred + "]}, ", 200) +
                                  R"({"name": "r", "children": [)" + hundred + "]}]}";
    // Ends inside the quotes. A case adds the rest of the field name, the closing quote and the
    // reason, which together read as field "Gadget.speed": expected a number.
    const std::string M = R"(case.json: node "m": field "Gadget.)";
    // The text with a zero byte gets its length of 15 spelled out, because a plain literal would
    // end at the zero: the scene takes 13 characters, offsets 0 to 12, then come the zero at
    // offset 13 and one brace. Several limits are tried one step outside, such as layers 32 and -1
    // and a burst of 4097, so moving a limit means moving its case and the range quoted in its
    // error.
    return {
        {"malformed JSON", R"({"nodes": [)", {"case.json: malformed JSON", "line 1"}},
        {"trailing comma", "{\"nodes\": [],\n}", {"case.json: malformed JSON", "line 2"}},
        {"unclosed comment", R"({"nodes": []} /* )", {"case.json: malformed JSON"}},
        {"zero byte after a whole scene",
         std::string("{\"nodes\": []}\0{", 15),
         {"case.json: malformed JSON: a zero byte at offset 13"}},
        {"number too big for a double", R"({"nodes": [1e400]})", {"case.json: malformed JSON"}},
        {"top level not an object", "[]", {"case.json: expected an object at the top"}},
        {"no nodes", R"({"name": "x"})", {R"(case.json: field "nodes": expected a list of nodes)"}},
        {"nodes not a list",
         R"({"nodes": {}})",
         {R"(case.json: field "nodes": expected a list of nodes)"}},
        {"scene name not a string",
         R"({"name": 3, "nodes": []})",
         {R"(case.json: field "name": expected a string)"}},
        {"scene name other than the file's",
         R"({"name": "other", "nodes": []})",
         {R"(case.json: field "name": scene name "other" differs from the file's name "case")"}},
        {"empty scene name",
         R"({"name": "", "nodes": []})",
         {R"(case.json: field "name": scene name "" differs from the file's name "case")"}},
        // a key given twice would silently keep only its last value
        {"camera twice",
         R"({"camera": {"halfHeight": 0}, "nodes": [], "camera": {"halfHeight": 5}})",
         {R"(case.json: duplicate key "camera")"}},
        {"node key twice",
         nodeScene(R"({"name": "a"}, {"name": "b", "position": [1, 1], "position": [2, 2]})"),
         {R"(case.json: duplicate key "position" in "nodes[1]")"}},
        {"field twice in a component",
         nodeScene(
             R"({"name": "a", "children": [{"name": "b", "components": [{"type": "Gadget", "fields": {"speed": 1, "speed": 2}}]}]})"),
         {R"(case.json: duplicate key "speed" in "nodes[0].children[0].components[0].fields")"}},
        {"unknown top-level key",
         R"({"nodes": [], "lights": []})",
         {R"(case.json: field "lights": unknown key)"}},
        {"camera value of the wrong type",
         R"({"camera": {"halfHeight": "big"}, "nodes": []})",
         {R"(case.json: field "camera.halfHeight": expected a number)"}},
        {"camera out of range",
         R"({"camera": {"halfHeight": 0}, "nodes": []})",
         {R"(case.json: field "camera.halfHeight": )", "outside"}},
        {"unknown camera key",
         R"({"camera": {"zoom": 2}, "nodes": []})",
         {R"(case.json: field "camera.zoom": unknown key)"}},
        {"node not an object",
         nodeScene("3"),
         {R"(case.json: field "nodes[0]": expected a node object)"}},
        {"node without a name",
         nodeScene(R"({"name": "a"}, {"tag": "x"})"),
         {R"(case.json: field "nodes[1].name": every node needs a name)"}},
        {"child without a name",
         nodeScene(R"({"name": "a", "children": [{"name": ""}]})"),
         {R"(case.json: node "a": field "children[0].name": every node needs a name)"}},
        {"name with a slash",
         nodeScene(R"({"name": "a/b"})"),
         {R"(field "nodes[0].name": every node needs a name)"}},
        {"unknown node key",
         nodeScene(R"({"name": "a", "colour": 1})"),
         {R"(case.json: node "a": field "colour": unknown key)"}},
        {"unknown rect key",
         nodeScene(R"({"name": "a", "rect": {"sise": [1, 1]}})"),
         {R"(case.json: node "a": field "rect.sise": unknown key)"}},
        {"part not an object",
         nodeScene(R"({"name": "a", "collider": true})"),
         {R"(case.json: node "a": field "collider": expected an object)"}},
        {"unknown component",
         nodeScene(R"({"name": "a", "components": [{"type": "Nope"}]})"),
         {R"(case.json: node "a": field "components[0]": unknown component "Nope")"}},
        {"component without a type",
         nodeScene(R"({"name": "a", "components": [{"fields": {}}]})"),
         {R"(case.json: node "a": field "components[0]": needs a type)"}},
        {"component enabled not a bool",
         nodeScene(R"({"name": "a", "components": [{"type": "Gadget", "enabled": 0}]})"),
         {R"(case.json: node "a": field "components[0].enabled": expected true or false)"}},
        {"components not a list",
         nodeScene(R"({"name": "a", "components": {}})"),
         {R"(case.json: node "a": field "components": expected a list)"}},
        {"children not a list",
         nodeScene(R"({"name": "a", "children": {}})"),
         {R"(case.json: node "a": field "children": expected a list)"}},
        {"fields not an object",
         nodeScene(R"({"name": "a", "components": [{"type": "Gadget", "fields": []}]})"),
         {R"(case.json: node "a": field "Gadget": fields: expected an object)"}},
        {"unknown field", gadgetScene(R"("sped": 1)"), {M + R"(sped": unknown field)"}},
        {"unknown particle field",
         nodeScene(R"({"name": "fx", "particles": {"colour": 1}})"),
         {R"(case.json: node "fx": field "particles.colour": unknown field)"}},
        // wrong type, one per kind
        {"float given a string",
         gadgetScene(R"("speed": "fast")"),
         {M + R"(speed": expected a number)"}},
        {"int given a fraction",
         gadgetScene(R"("count": 1.5)"),
         {M + R"(count": expected an integer)"}},
        {"bool given a number", gadgetScene(R"("on": 1)"), {M + R"(on": expected true or false)"}},
        {"string given a number",
         gadgetScene(R"("label": 3)"),
         {M + R"(label": expected a string)"}},
        {"vector too short",
         gadgetScene(R"("offset": [1])"),
         {M + R"(offset": expected a vector of 3 numbers)"}},
        {"vector too long",
         gadgetScene(R"("offset": [1, 2, 3, 4])"),
         {M + R"(offset": expected a vector of 3 numbers)"}},
        {"vector of strings",
         gadgetScene(R"("offset": [1, "2", 3])"),
         {M + R"(offset": expected a number)"}},
        {"colour given a name",
         gadgetScene(R"("tint": "red")"),
         {M + R"(tint": expected a colour #rrggbb or #rrggbbaa)"}},
        {"colour of two channels",
         gadgetScene(R"("tint": [1, 1])"),
         {M + R"(tint": expected a colour [r, g, b, a])"}},
        {"enum unknown name",
         gadgetScene(R"("flavour": "Bitter")"),
         {M + R"(flavour": unknown enumeration value "Bitter")"}},
        {"enum unknown number",
         gadgetScene(R"("flavour": 7)"),
         {M + R"(flavour": unknown enumeration value 7)"}},
        {"enum given a list",
         gadgetScene(R"("flavour": [)" + repeat("[", 60) + repeat("]", 60) + "]"),
         {M + R"(flavour": unknown enumeration value)"}},
        {"list given a number",
         gadgetScene(R"("weights": 1)"),
         {M + R"(weights": expected a list)"}},
        {"list with a bad item",
         gadgetScene(R"("weights": [1, "x"])"),
         {M + R"(weights": item 1: expected a number)"}},
        {"node ref given a number",
         gadgetScene(R"("target": 5)"),
         {M + R"(target": expected a node path)"}},
        {"component ref given a number",
         gadgetScene(R"("hitbox": 5)"),
         {M + R"(hitbox": expected a node path)"}},
        {"node list given a string",
         gadgetScene(R"("stops": "m")"),
         {M + R"(stops": expected a list)"}},
        {"node list with a number",
         gadgetScene(R"("stops": [1])"),
         {M + R"(stops": item 0: expected a node path)"}},
        {"sprite given a number",
         gadgetScene(R"("icon": 5)"),
         {M + R"(icon": expected a sprite name)"}},
        // pictures only from inside the art folder
        {"sprite at an absolute path",
         nodeScene(R"({"name": "a", "sprite": {"sprite": "/etc/passwd"}})"),
         {R"(case.json: node "a": field "sprite.sprite": expected a picture inside art/)"}},
        {"sprite climbing out of the art folder",
         nodeScene(R"({"name": "a", "image": {"sprite": "art/../../secret.png"}})"),
         {R"(case.json: node "a": field "image.sprite": expected a picture inside art/)"}},
        {"sprite outside art/",
         gadgetScene(R"("icon": "sound/ding.png")"),
         {M + R"(icon": expected a picture inside art/)"}},
        {"particle sprite with a backslash",
         nodeScene(R"({"name": "fx", "particles": {"sprite": "art\\..\\x.png"}})"),
         {R"(case.json: node "fx": field "particles.sprite": expected a picture inside art/)"}},
        {"clip given a bool",
         gadgetScene(R"("chime": true)"),
         {M + R"(chime": expected a clip name)"}},
        {"layer given a string",
         nodeScene(R"({"name": "a", "layer": "ui"})"),
         {R"(case.json: node "a": field "layer": expected an integer)"}},
        {"active given a string",
         nodeScene(R"({"name": "a", "active": "yes"})"),
         {R"(case.json: node "a": field "active": expected true or false)"}},
        {"position given a number",
         nodeScene(R"({"name": "a", "position": 1})"),
         {R"(case.json: node "a": field "position": expected a vector)"}},
        {"rect size of three",
         nodeScene(R"({"name": "a", "rect": {"size": [1, 2, 3]}})"),
         {R"(case.json: node "a": field "rect.size": expected a vector of 2 numbers)"}},
        {"onClick not a list",
         nodeScene(R"({"name": "a", "button": {"onClick": {}}})"),
         {R"(case.json: node "a": field "button.onClick": expected a list)"}},
        // numbers out of range
        {"float far too big",
         gadgetScene(R"("speed": 1e300)"),
         {M + R"(speed": number out of range)"}},
        {"float above the limit",
         gadgetScene(R"("speed": 1e7)"),
         {M + R"(speed": number out of range)"}},
        {"float below the limit",
         gadgetScene(R"("speed": -1e7)"),
         {M + R"(speed": number out of range)"}},
        {"int above the limit",
         gadgetScene(R"("count": 10000000000)"),
         {M + R"(count": integer out of range)"}},
        {"int at the unsigned maximum",
         gadgetScene(R"("count": 18446744073709551615)"),
         {M + R"(count": integer out of range)"}},
        {"int at the signed minimum",
         gadgetScene(R"("count": -9223372036854775808)"),
         {M + R"(count": integer out of range)"}},
        {"vector item too big",
         gadgetScene(R"("offset": [0, 2e6, 0])"),
         {M + R"(offset": number out of range)"}},
        {"list item too big",
         gadgetScene(R"("weights": [0, 1e7])"),
         {M + R"(weights": item 1: number out of range)"}},
        {"layer above 31",
         nodeScene(R"({"name": "a", "layer": 32})"),
         {R"(case.json: node "a": field "layer": layer outside 0..31)"}},
        {"layer below 0",
         nodeScene(R"({"name": "a", "layer": -1})"),
         {R"(case.json: node "a": field "layer": layer outside 0..31)"}},
        // particle effects no larger than a phone can draw
        {"particle limit of a billion",
         nodeScene(R"({"name": "fx", "particles": {"maxParticles": 1000000000}})"),
         {R"(case.json: node "fx": field "particles.maxParticles": outside 0..4096)"}},
        {"particle burst above the limit",
         nodeScene(R"({"name": "fx", "particles": {"burst": 4097}})"),
         {R"(case.json: node "fx": field "particles.burst": outside 0..4096)"}},
        {"particle rate above the limit",
         nodeScene(R"({"name": "fx", "particles": {"rate": 1000000}})"),
         {R"(case.json: node "fx": field "particles.rate": outside 0..4096)"}},
        {"negative particle rate",
         nodeScene(R"({"name": "fx", "particles": {"rate": -1}})"),
         {R"(case.json: node "fx": field "particles.rate": outside 0..4096)"}},
        {"particle limit as a component field",
         nodeScene(
             R"({"name": "fx", "components": [{"type": "ParticleEffect", "fields": {"maxParticles": 5000}}]})"),
         {R"(case.json: node "fx": field "ParticleEffect.maxParticles": outside 0..4096)"}},
        {"colour channel above 1",
         gadgetScene(R"("tint": [1.5, 0, 0])"),
         {M + R"(tint": colour channel outside 0..1)"}},
        {"colour channel below 0",
         gadgetScene(R"("tint": [0, 0, 0, -0.1])"),
         {M + R"(tint": colour channel outside 0..1)"}},
        {"bad hex digit",
         gadgetScene(R"("glow": "#ff00zz")"),
         {M + R"(glow": bad hex digit in colour)"}},
        {"short hex",
         gadgetScene(R"("glow": "#fff")"),
         {M + R"(glow": expected a colour #rrggbb or #rrggbbaa)"}},
        {"hex without #",
         gadgetScene(R"("glow": "ff0000ff0")"),
         {M + R"(glow": expected a colour #rrggbb or #rrggbbaa)"}},
        // references
        {"missing node path",
         gadgetScene(R"("target": "nowhere")"),
         {M + R"(target": no node "nowhere")"}},
        {"missing node in a list",
         gadgetScene(R"("stops": ["m", "m/deeper"])"),
         {M + R"(stops": item 1: no node "m/deeper")"}},
        {"component ref to a node without it",
         gadgetScene(R"("hitbox": "plain")"),
         {M + R"(hitbox": node "plain" has no BoxCollider)"}},
        {"component ref to a missing node",
         gadgetScene(R"("hitbox": "gone")"),
         {M + R"(hitbox": no node "gone")"}},
        {"required child missing",
         nodeScene(
             R"({"name": "t", "components": [{"type": "Tray"}], "children": [{"name": "only"}]})"),
         {R"(case.json: node "t": field "Tray": needs a child at index 1)"}},
        // button bindings
        {"unknown step",
         bindingScene(R"({"target": "m", "component": "Gadget", "step": "Fly"})"),
         {R"(case.json: node "b": field "button.onClick[0].step": unknown step "Fly" of Gadget)"}},
        {"step argument missing",
         bindingScene(R"({"target": "m", "component": "Gadget", "step": "Visit"})"),
         {R"(case.json: node "b": field "button.onClick[0].arg": step "Visit" needs a node argument)"}},
        {"step argument extra",
         bindingScene(R"({"target": "m", "component": "Gadget", "step": "Ping", "arg": "m"})"),
         {R"(case.json: node "b": field "button.onClick[0].arg": step "Ping" takes no argument)"}},
        {"text argument missing",
         bindingScene(R"({"target": "m", "component": "Gadget", "step": "Go"})"),
         {R"(case.json: node "b": field "button.onClick[0].arg": step "Go" needs a text argument)"}},
        {"text argument not a string",
         bindingScene(R"({"target": "m", "component": "Gadget", "step": "Go", "arg": 4})"),
         {R"(case.json: node "b": field "button.onClick[0].arg": expected a string)"}},
        {"step argument to a missing node",
         bindingScene(R"({"target": "m", "component": "Gadget", "step": "Visit", "arg": "x"})"),
         {R"(case.json: node "b": field "button.onClick[0].arg": no node "x")"}},
        {"binding target missing",
         bindingScene(R"({"target": "x", "component": "Gadget", "step": "Ping"})"),
         {R"(case.json: node "b": field "button.onClick[0].target": no node "x")"}},
        {"binding component absent",
         bindingScene(R"({"target": "plain", "component": "Gadget", "step": "Ping"})"),
         {R"(case.json: node "b": field "button.onClick[0].component": node "plain" has no "Gadget")"}},
        {"binding incomplete",
         bindingScene(R"({"target": "m"})"),
         {R"(case.json: node "b": field "button.onClick[0]": needs target, component and step)"}},
        {"binding step not a string",
         bindingScene(R"({"target": "m", "component": "Gadget", "step": 1})"),
         {R"(case.json: node "b": field "button.onClick[0].step": expected a string)"}},
        {"binding unknown key",
         bindingScene(R"({"target": "m", "component": "Gadget", "step": "Ping", "when": "up"})"),
         {R"(case.json: node "b": field "button.onClick[0].when": unknown key)"}},
        // sizes
        {"brackets 10,000 deep",
         R"({"nodes": [)" + repeat("[", 10000) + repeat("]", 10000) + "]}",
         {"case.json: nesting too deep"}},
        {"deep brackets after a comment ended by CR",
         "{\"nodes\": [ //\r" + repeat("[", 10000) + repeat("]", 10000) + "]}",
         {"case.json: nesting too deep"}},
        {"deep brackets inside a field",
         gadgetScene(R"("flavour": )" + repeat("[", 200) + repeat("]", 200)),
         {"case.json: nesting too deep"}},
        {"nodes nested beyond the limit",
         nestedNodes(60),
         {R"(case.json: node "n/n/n/n/n/n/n/n/n/n)", "nesting too deep"}},
        {"huge list", gadgetScene(R"("weights": )" + bigList), {M + R"(weights": list too long)"}},
        {"too many nodes", manyNodes, {"case.json: ", "too many nodes"}},
    };
}

bool containsAll(const std::string& error, const std::vector<std::string>& fragments) {
    for (auto& f : fragments)
        if (error.find(f) == std::string::npos) return false;
    return true;
}

TEST(SceneLoaderRefuses, BadDataWithAnErrorNamingFileNodeAndField) {
    Engine e;
    SceneLoader loader(testRegistry(), "unused");
    for (const BadCase& c : badCases()) {
        Outcome r = buildText(e, loader, c.text);
        EXPECT_FALSE(r.built) << c.what;
        EXPECT_TRUE(containsAll(r.error, c.fragments))
            << c.what << "\n  error: " << r.error.substr(0, 400);
        EXPECT_LT(r.error.size(), 4000u) << c.what;  // an error stays readable, whatever the input
    }
}

TEST(SceneLoaderRefuses, EngineKeepsItsCurrentSceneAndLogsTheReason) {
    TempScenes dir;
    dir.write("fixture", kGoodScene);
    Engine e;
    SceneLoader loader(testRegistry(), dir.dir());
    loader.install(e);
    ASSERT_TRUE(e.loadSceneNow("fixture")) << e.log().lines().back().text;
    // The address is kept to tell the same component from a new one: a scene torn down and built
    // again could pass a comparison by name but not be relied on to pass this one.
    Gadget* g = &componentOf<Gadget>(e, "machine");
    for (const BadCase& c : badCases()) {
        // Each round overwrites the same case.json, since the expected errors quote that name.
        dir.write("case", c.text);
        // Cleared so that the last line read below comes from this case and not from the one
        // before.
        e.log().clear();
        EXPECT_FALSE(e.loadSceneNow("case")) << c.what;
        EXPECT_EQ(e.activeSceneName(), "fixture") << c.what;
        EXPECT_EQ(&componentOf<Gadget>(e, "machine"), g) << c.what;
        EXPECT_EQ(e.camera().halfHeight, 6.0f) << c.what;
        ASSERT_FALSE(e.log().lines().empty()) << c.what;
        const std::string& line = e.log().lines().back().text;
        EXPECT_EQ(e.log().lines().back().level, LogLevel::Fault) << c.what;
        // The engine puts the scene's name in front, and the loader's error follows with the full
        // path. As that path ends in case.json, the pieces written for buildText fit here
        // unchanged.
        EXPECT_TRUE(line.starts_with("scene refused: \"case\": " + dir.dir() + "/"))
            << c.what << ": " << line.substr(0, 300);
        EXPECT_TRUE(containsAll(line, c.fragments)) << c.what << ": " << line.substr(0, 400);
    }
    // The kept scene still works.
    componentOf<Button>(e, "ui/go").click();
    // One ping, from a count of 0, shows that the button's binding still reaches the Gadget held
    // since the start.
    EXPECT_EQ(g->pings, 1);
}

TEST(SceneLoader, ParticleEffectsUpToTheLimitLoad) {
    Engine e;
    SceneLoader loader(testRegistry(), "unused");
    Outcome r = buildText(
        e, loader,
        nodeScene(
            R"({"name": "fx", "particles": {"maxParticles": 4096, "burst": 4096, "rate": 4096}})"));
    ASSERT_TRUE(r.built) << r.error;
    auto& fx = componentOf<ParticleEffect>(e, "fx");
    // The limits are inclusive: 4096 loads here, and a burst of 4097 is refused in badCases.
    // Comparing with the constants ties the number in the scene texts to the one in
    // ParticleEffect, so a changed constant has to be followed in both.
    EXPECT_EQ(fx.settings.maxParticles, ParticleEffect::kMaxParticles);
    EXPECT_EQ(fx.settings.burst, ParticleEffect::kMaxParticles);
    EXPECT_EQ(fx.settings.rate, ParticleEffect::kMaxRate);
}

TEST(SceneLoaderRefuses, RefusedSceneLeavesTheCameraAlone) {
    Engine e;
    SceneLoader loader(testRegistry(), "unused");
    // 5 differs from the 9 in the text. The camera there comes before the node without a name, so
    // a loader that set the camera while reading would leave 9 behind; the value may be applied
    // only after the whole scene is accepted.
    e.camera().halfHeight = 5;
    Outcome r =
        buildText(e, loader, R"({"camera": {"halfHeight": 9}, "nodes": [{"tag": "nameless"}]})");
    EXPECT_FALSE(r.built);
    EXPECT_EQ(e.camera().halfHeight, 5.0f);
}

TEST(SceneLoaderRefuses, MissingFileNamesThePath) {
    TempScenes dir;
    Engine e;
    SceneLoader loader(testRegistry(), dir.dir());
    loader.install(e);
    EXPECT_FALSE(e.loadSceneNow("absent"));
    // Asked for by bare name, the scene is looked for in the loader's folder with .json added, and
    // the error has to give that whole path.
    EXPECT_TRUE(e.log().containsFault("scene refused: \"absent\": " + dir.dir() +
                                      "/absent.json: cannot open"));
}

// --- the shipped scenes ---

TEST(SceneLoaderAssets, EveryShippedSceneLoadsWithTheRealRegistries) {
    // Holds the platform's and the game's components but neither Gadget nor the test kit's, so a
    // shipped scene that leans on a test component fails.
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    const fs::path folder = fs::path(KK_SOURCE_DIR) / "assets" / "scenes";
    std::vector<fs::path> files;
    for (auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // An empty list would let the loop below pass without loading a thing, for example when the
    // folder has moved.
    ASSERT_FALSE(files.empty()) << "no scene files under " << folder;
    for (const fs::path& file : files) {
        Engine e;
        SceneLoader loader(registry, folder.string());
        loader.install(e);
        // The full path is given here and not the bare name, so a file in a subfolder is found as
        // well.
        bool ok = e.loadSceneNow(file.string());
        std::string why = e.log().lines().empty() ? std::string() : e.log().lines().back().text;
        EXPECT_TRUE(ok) << why;
    }
}

// --- robustness ---

std::string readFile(const fs::path& p) {
    // A file that cannot be opened gives an empty string and no error, so the caller has to test
    // for that.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(SceneLoaderFuzz, MutatedDemoSceneNeverCrashes) {
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    registerTestComponents(registry);  // the demo's spinner
    const std::string demo = readFile(fs::path(KK_SOURCE_DIR) / "tests" / "fixtures" / "demo.json");
    ASSERT_FALSE(demo.empty());
    std::vector<std::string> mutants;
    // Cuts the text after 0, 11, 22 and so on bytes. The step keeps the number down: 1100 bytes
    // would give 100 prefixes, the first of them empty.
    for (size_t n = 0; n < demo.size(); n += 11) mutants.push_back(demo.substr(0, n));
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps modulo 2^32 and the seed is fixed, so each run makes the same
    // mutants and a failure can be repeated.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 200; ++i) {
        std::string m = demo;
        // Makes 1, 2 or 3 single-bit flips, by i % 3. The right side of ^= is evaluated before the
        // left since C++17, so the first draw picks the bit and the second the position, whatever
        // the compiler.
        for (int flips = 1 + i % 3; flips > 0; --flips)
            m[next() % m.size()] ^= static_cast<char>(1u << (next() % 8));
        mutants.push_back(m);
    }
    size_t bracket = 0;
    // Drops one bracket or brace from each copy, taking every other one: with brackets at 0, 5 and
    // 9, the copies lack those at 0 and 9. The increment of `bracket` moves past the one just
    // found; without it the search would find the same one for ever.
    for (size_t k = 0; (bracket = demo.find_first_of("[]{}", bracket)) != std::string::npos;
         ++k, ++bracket)
        if (k % 2 == 0) mutants.push_back(demo.substr(0, bracket) + demo.substr(bracket + 1));

    // One engine takes all the mutants in turn, so damage left behind by one of them can show up
    // in those that follow.
    Engine e;
    SceneLoader loader(registry, "unused");
    int built = 0;
    for (const std::string& m : mutants) {
        Outcome r = buildText(e, loader, m, "demo.json");
        if (r.built) {
            ++built;
            e.runFrames(2);  // a scene that loads also runs
        } else {
            EXPECT_TRUE(r.error.starts_with("demo.json: ")) << r.error.substr(0, 200);
        }
    }
    // The untouched text must still build after all the mutants, which shows that the engine and
    // the loader came through and that the text itself was not the cause of the refusals.
    EXPECT_TRUE(buildText(e, loader, demo, "demo.json").built);
    EXPECT_GT(built, 0);  // some mutations (a flipped letter in a sprite name) still build
}

}  // namespace
}  // namespace kk
