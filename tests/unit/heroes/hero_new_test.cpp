/*
 * Drives the hero creation screen against a local test server: a test scripts the reply, fills in
 * the form through its widgets and then looks at the message line, the ids sent by the done signal
 * and the requests the server saw. Requests and body loading finish some frames later, so tests
 * wait with until() or run() before they check. The preview tests also pass in a model registry
 * and follow the actor on the stage as its look changes. Tests that loop over cases free each
 * screen before the next one opens.
 */
#include "game/ui/hero_new.h"

#include <gtest/gtest.h>

#include "engine/scene3d/node3d.h"
#include "engine/scene3d/sub_view3d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/scroll_container.h"
#include "game/ui/hero_stage.h"
#include "game/world/actor.h"
#include "tests/unit/heroes/heroes_fixture.h"
#include "ui/parts/gold_button.h"

namespace olg::game {
namespace {

using nlohmann::json;
using olg::test::Reply;

// One style has a caption in n and the other has none, so both ways of naming a chip are covered.
const json kCatalogue = {{"dress", {{"hair", {{"kosa", {{"n", "Коса"}}}, {"ezhik", json::object()}}}}}};

// Gives the key of the body the actor wears now, or "" while it has no model or the key is not a
// string. Tests poll it to learn when a load has landed.
std::string bkey(const Actor* a) {
    const json& k = a->model() ? a->model()->meta("bkey") : json();
    return k.is_string() ? k.get<std::string>() : "";
}

class HeroNewTest : public test::HeroesTest {
protected:
    // Sets the view size before the screen is added, then runs a few frames so that it is laid
    // out. Each done signal is appended to done_, which is not cleared here; a test that opens
    // several screens has to clear it itself.
    HeroNew* open(const json& catalogue = kCatalogue, Models* models = nullptr) {
        set_view({1280, 720});
        auto* screen = layer->add_child(std::make_unique<HeroNew>(api_, catalogue, models));
        screen->done.connect(screen, [this](const std::string& id) { done_.push_back(id); });
        run(0.05);
        return screen;
    }
    void type(HeroNew* s, const std::string& name) { s->name_field()->set_text(name); }
    // Presses a chip by its name or its caption. If nothing matches, nothing is pressed and no
    // failure is reported, so a misspelt key shows up only in later checks.
    static void pick(ui::Chips* chips, const std::string& key) {
        for (Button* b : chips->chips())
            if (b->name() == key || b->text() == key) b->pressed.emit();
    }
    // The message line once the request has ended, "" when hidden.
    std::string shown(HeroNew* s) { return s->message()->is_visible() ? s->message()->text() : ""; }
    // Returns the result of the wait so that callers can assert on it; reading the message before
    // the request ends would see the state from before the answer.
    bool settled(HeroNew* s) {
        return until([&] { return !s->sending(); });
    }

    std::vector<std::string> done_;
};

TEST_F(HeroNewTest, AnswersBecomeTheDoneSignalOrTheirText) {
    struct Case {
        const char* name;
        Reply reply;
        std::string message;
        std::vector<std::string> done;
    };
    // An account that already has a hero counts as a way in: the 409 emits done with that hero's
    // id and shows no message. A missing id still emits done, with "". The other refusals show a
    // text and emit nothing, and a code without its own text is shown raw after "Не вышло:".
    const Case cases[] = {
        {"made", {.body = R"({"ok":true,"id":"h7"})"}, "", {"h7"}},
        {"made without an id", {.body = R"({"ok":true})"}, "", {""}},
        {"has a hero", {.status = 409, .body = R"({"ok":false,"error":"has_hero","id":"h1"})"}, "", {"h1"}},
        {"has a hero, no id", {.status = 409, .body = R"({"ok":false,"error":"has_hero"})"}, "", {""}},
        {"bad name", {.status = 400, .body = R"({"ok":false,"error":"bad_name"})"}, "Имя — хотя бы 2 знака", {}},
        {"stop word", {.status = 400, .body = R"({"ok":false,"error":"name_stop"})"},
         "Такое имя нельзя — выберите другое", {}},
        {"too many", {.status = 429, .body = R"({"ok":false,"error":"too_many"})"},
         "Слишком много попыток — подождите минуту", {}},
        {"forbidden", {.status = 403, .body = R"({"ok":false,"error":"forbidden"})"},
         "Больше героев на этом аккаунте нельзя", {}},
        {"unknown code", {.status = 400, .body = R"({"ok":false,"error":"bad_look"})"}, "Не вышло: bad_look", {}},
        {"no answer", {.close_at_once = true}, "Нет связи с сервером", {}},
    };
    for (const Case& c : cases) {
        done_.clear();
        // The reply is copied into the handler, which replaces the one from the previous case.
        answer([reply = c.reply](const olg::test::SeenRequest&) { return reply; });
        HeroNew* s = open();
        type(s, "Добрыня");
        s->create_button()->pressed.emit();
        ASSERT_TRUE(settled(s)) << c.name;
        EXPECT_EQ(shown(s), c.message) << c.name;
        EXPECT_EQ(done_, c.done) << c.name;
        // Holds after success as well as refusal: the button is locked only while a request is
        // under way.
        EXPECT_FALSE(s->create_button()->is_disabled()) << c.name;
        tree.free_now(s);
    }
    EXPECT_TRUE(log.has("G7g2 hero made h7"));
    EXPECT_TRUE(log.has("G7g2 hero made "));
}

TEST_F(HeroNewTest, NameIsTrimmedAndCountedInCharacters) {
    answer([](const olg::test::SeenRequest&) { return Reply{.body = R"({"ok":true,"id":"h2"})"}; });
    HeroNew* s = open();
    type(s, " Я ");  // "Я" is two bytes, one character
    s->create_button()->pressed.emit();
    run(0.2);
    EXPECT_EQ(shown(s), "Имя — хотя бы 2 знака");
    EXPECT_EQ(seen_count("/api/hero/new"), 0u) << "refused with no request";

    type(s, "  Ян  ");
    // Submitting the field must take the same path as the button, trimming included.
    s->name_field()->text_submitted.emit(s->name_field()->text());  // Enter
    ASSERT_TRUE(until([&] { return !done_.empty(); }));
    // Exactly one request in the whole test, so the one-letter attempt before it really sent none.
    ASSERT_EQ(seen_count("/api/hero/new"), 1u);
    const json sent = json::parse(seen().back().body);
    // With no chip touched, the screen sends its defaults: a male human body and an empty string
    // for no hair.
    EXPECT_EQ(sent, (json{{"name", "Ян"}, {"bd", "human_m"}, {"hr", ""}}));
    EXPECT_EQ(s->name_field()->max_length(), 24u);
}

TEST_F(HeroNewTest, SecondEnterDuringTheRequestSendsNothing) {
    // The delay of 300 ms keeps the request open while the second Enter and the button press
    // arrive about 20 ms after the first.
    answer([](const olg::test::SeenRequest&) { return Reply{.body = R"({"ok":true,"id":"h3"})", .delay_ms = 300}; });
    HeroNew* s = open();
    type(s, "Добрыня");
    s->name_field()->text_submitted.emit("Добрыня");
    run(0.02);
    EXPECT_TRUE(s->create_button()->is_disabled());
    s->name_field()->text_submitted.emit("Добрыня");
    // Emitting the signal directly reaches the handler even though the button is disabled, so the
    // screen itself has to know that a request is under way.
    s->create_button()->pressed.emit();
    ASSERT_TRUE(until([&] { return !done_.empty(); }));
    // Gives a wrongly sent second request time to reach the server before the count is taken.
    run(0.2);
    EXPECT_EQ(seen_count("/api/hero/new"), 1u);
    EXPECT_EQ(done_.size(), 1u);
}

TEST_F(HeroNewTest, RefusalKeepsChoicesAndTheName) {
    answer([](const olg::test::SeenRequest&) {
        return Reply{.status = 400, .body = R"({"ok":false,"error":"name_stop"})"};
    });
    HeroNew* s = open();
    pick(s->race_chips(), "Кот");
    pick(s->sex_chips(), "Женщина");
    pick(s->hair_chips(), "Коса");
    type(s, "Админ");
    s->create_button()->pressed.emit();
    ASSERT_TRUE(settled(s));
    EXPECT_EQ(shown(s), "Такое имя нельзя — выберите другое");
    EXPECT_EQ(s->name_field()->text(), "Админ");
    EXPECT_EQ(s->race(), "cat");
    EXPECT_EQ(s->sex(), "f");
    EXPECT_EQ(s->hair(), "kosa");
    // The chips' own selection is checked beside the stored race, since the two could drift apart
    // if the form were rebuilt after a refusal.
    EXPECT_EQ(s->race_chips()->current, "cat");
    const json sent = json::parse(seen().back().body);
    // Race and sex travel as one value joined by an underscore: "cat" and "f" become "cat_f".
    EXPECT_EQ(sent["bd"], "cat_f");
    EXPECT_EQ(sent["hr"], "kosa");
}

TEST_F(HeroNewTest, HairChipsFollowTheCatalogue) {
    struct Case {
        const char* name;
        json catalogue;
        std::vector<std::string> captions;  // empty: no hair chips
    };
    // The bald chip comes first, then the styles sorted by key, not by caption: ezhik before kosa.
    // A missing, malformed or empty table gives no chip row at all, so hair_chips() is null.
    const Case cases[] = {
        {"in key order, by n or the key", kCatalogue, {"Лысый", "ezhik", "Коса"}},
        {"no hair table", json::object(), {}},
        {"hair not an object", {{"dress", {{"hair", json::array({"kosa"})}}}}, {}},
        {"empty table", {{"dress", {{"hair", json::object()}}}}, {}},
    };
    for (const Case& c : cases) {
        HeroNew* s = open(c.catalogue);
        std::vector<std::string> captions;
        if (s->hair_chips())
            for (Button* b : s->hair_chips()->chips()) captions.push_back(b->text());
        EXPECT_EQ(captions, c.captions) << c.name;
        tree.free_now(s);
    }
}

TEST_F(HeroNewTest, PreviewIsLitAndWearsEveryChoice) {
    Models* models = registry();
    HeroNew* s = open(kCatalogue, models);
    EXPECT_TRUE(log.has("G7g2 hero new screen"));
    EXPECT_TRUE(log.has("3D26 preview human_m"));
    EXPECT_EQ(s->stage()->view()->size(), glm::ivec2(360, 260));
    EXPECT_EQ(s->stage()->view()->settings.msaa, 4);
    EXPECT_TRUE(s->stage()->view()->transparent_background);
    Actor* a = s->stage()->actor();
    EXPECT_FALSE(a->follow);
    EXPECT_NEAR(a->rotation().y, 0.35f, 1e-4f);
    // The body loads in the background, so the test waits for its key and for a non-empty cur()
    // before it changes anything.
    ASSERT_TRUE(until([&] { return bkey(a) == "m3_body_human_m" && !a->cur().empty(); }));

    pick(s->race_chips(), "Кот");
    EXPECT_TRUE(log.has("3D26 preview cat_m"));
    pick(s->sex_chips(), "Женщина");
    EXPECT_TRUE(log.has("3D26 preview cat_f"));
    pick(s->hair_chips(), "Коса");
    // The look is up to date as soon as the chips are pressed, while the matching body arrives
    // later and is awaited below.
    EXPECT_EQ(a->look(), (json{{"bd", "cat_f"}, {"hr", "kosa"}}));
    ASSERT_TRUE(until([&] { return bkey(a) == "m3_body_cat_f" && !a->cur().empty(); }));
}

TEST_F(HeroNewTest, QuickChipChangesEndOnTheNewestLooksBody) {
    struct Case {
        const char* name;
        std::vector<std::string> races;  // picked one frame apart from the screen's start
        bool after_first_body;
        std::string body;
    };
    // The danger is a slow load that finishes after a newer choice was made. The last case goes
    // away and back, so the wanted body is the one already worn and the load for the cat must not
    // replace it.
    const Case cases[] = {
        {"a race while the first body loads", {"Кот"}, false, "m3_body_cat_m"},
        {"human, cat, fox during a swap", {"Кот", "Лис"}, true, "m3_body_fox_m"},
        {"away and back during a swap", {"Кот", "Люди"}, true, "m3_body_human_m"},
    };
    for (const Case& c : cases) {
        Models* models = registry();
        HeroNew* s = open(kCatalogue, models);
        Actor* a = s->stage()->actor();
        if (c.after_first_body) {
            ASSERT_TRUE(until([&] { return !bkey(a).empty() && !a->cur().empty(); })) << c.name;
        }
        for (const std::string& race : c.races) {
            pick(s->race_chips(), race);
            // One frame with no time passed lets the screen react to the choice while leaving the
            // load hardly any time to finish.
            tree.frame(0.0);
        }
        until([&] { return bkey(a) == c.body && !a->cur().empty(); });
        // Keeps running after the right body has appeared, so that a late result of an older
        // choice would get its chance to overwrite it. The wait above is not asserted, because the
        // checks below report a failure by case.
        run(0.5);
        EXPECT_EQ(bkey(a), c.body) << c.name;
        // "m3_body_" is 8 characters long, so the rest, such as "cat_m", is the look's body value.
        EXPECT_EQ(a->look()["bd"], c.body.substr(8)) << c.name;
        // The screen was given the registry pointer, so it is freed before the registry.
        tree.free_now(s);
        tree.free_now(models);
    }
}

TEST_F(HeroNewTest, BoxScrollsWhenTheScreenIsLowerThanTheForm) {
    HeroNew* s = open();
    set_view({844, 390});
    run(0.1);
    ScrollContainer* scroll = s->scroll();
    EXPECT_TRUE(scroll->can_scroll());
    EXPECT_LE(s->get_node_as<Control>("Modal/Center/Panel")->size().y, 390.0f);
    // The form is taller than the 390 pixels of this view, so the button has to be scrolled to
    // before its place on screen means anything.
    scroll->ensure_visible(s->create_button());
    run(0.05);
    const Rect2 button = s->create_button()->screen_rect();
    EXPECT_GE(button.position.y, 0.0f);
    EXPECT_LE(button.end().y, 390.0f) << "the create button can be reached";
    set_view({1280, 900});
    run(0.1);
    EXPECT_FALSE(scroll->can_scroll()) << "a tall screen shows the whole form";
}

}  // namespace
}  // namespace olg::game
