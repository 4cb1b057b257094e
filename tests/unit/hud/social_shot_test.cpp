// The chat panel (the strip on phones), the party panel with an invitation and the loot vote drawn
// over the HUD at the three forms, saved as test_output/social_*.png and read back by OCR where
// the layout put each panel.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "game/world/chat_box.h"
#include "game/world/chat_strip.h"
#include "game/world/loot_roll.h"
#include "game/world/party_panel.h"
#include "tests/support/gl_test_context.h"
#include "tests/unit/hud/hud_fixture.h"
#include "tests/unit/kit/kit_shot.h"
#include "ui/parts/bar.h"
#include "ui/parts/tabs.h"

namespace olg::game {
namespace {

using nlohmann::json;
using ui::T;

class SocialShot : public test::HudTest {};

TEST_F(SocialShot, ChatPartyAndLootReadWhereTheLayoutPutsThem) {
    const std::pair<glm::ivec2, const char*> forms[] = {
        {{1280, 720}, "1280x720"}, {{390, 844}, "390x844"}, {{844, 390}, "844x390"}};
    for (const auto& [px, name] : forms) {
        const olg::test::GlLeakExemption exempt;
        auto window = olg::test::open_test_window(px.x, px.y);
        if (!window) GTEST_SKIP() << "no GL context";
        start(glm::vec2(window->drawable_size()));
        const auto area = [&](const Control* c, const float grow = 4.0f) {
            return ui::test::ocr_area(ui::test::window_rect(ui, c->screen_rect().grown(grow)));
        };
        hud->chat_add("Добрыня", "привет всем", false);
        hud->chat_add("Вася", "иду", true);
        hud->party_invite({{"from", "h9"}, {"name", "Святогор"}, {"gz", 77}});
        if (hud->phone()) {
            hud->chat_strip()->pressed.emit();
            run(0.3);
        }
        run(4.0);  // the invitation's toast has gone
        const Image talk = ui::test::draw_and_save(ui, *window, std::string("social_chat_") + name + ".png");
        ChatBox* chat = hud->chatbox();
        ASSERT_TRUE(chat->is_visible_in_tree()) << name;
        const Control* first = Control::cast(chat->list()->child(0));
        EXPECT_TRUE(olg::test::ocr_shows(talk, "Добрыня: привет всем", area(first))) << name;
        EXPECT_TRUE(olg::test::ocr_shows(talk, "Рядом", area(chat->tabs()))) << name;
        PartyPanel* party = hud->party_panel();
        EXPECT_TRUE(olg::test::ocr_shows(talk, "(Мощь 77) зовёт вас в", area(party->get_node_as<Control>("Col/Inv/Text"))))
            << name;
        EXPECT_TRUE(olg::test::ocr_shows(talk, "Принять", area(party->yes(), 0.0f))) << name;
        const Rect2 pr = party->screen_rect(), cr = chat->screen_rect();
        if (!hud->land()) {
            EXPECT_TRUE(pr.intersection(cr).empty()) << name << ": the party panel and the chat apart";
        }

        // The vote, with the strip closed again on phones (sideways it would cover the vote).
        if (hud->phone()) {
            hud->chat_strip()->pressed.emit();
            run(0.3);
        }
        hud->roll_bag({{"id", 3}, {"who", 1}, {"it", json::array({{{"j", 0}, {"nm", "Меч кладенец"}, {"tr", 4},
                                                                   {"left", 15000}, {"my", -1}}})}});
        run(4.0);
        const Image shot = ui::test::draw_and_save(ui, *window, std::string("social_loot_") + name + ".png");
        LootRoll* roll = hud->loot_roll();
        EXPECT_TRUE(olg::test::ocr_shows(shot, "Нужно", area(roll->button(LootRoll::NEED), 0.0f))) << name;
        EXPECT_TRUE(olg::test::ocr_shows(shot, "Меч кладенец", area(roll->get_node_as<Control>("Col/Name")))) << name;
        // The countdown bar is 11 of 15 full: its fill's light gold ends there along its middle row.
        const Rect2 bar = ui::test::window_rect(ui, roll->get_node_as<Control>("Col/Prog")->screen_rect());
        int end = 0;
        for (int x = int(bar.position.x); x < int(bar.end().x); ++x) {
            const glm::u8vec4 p = pixel_at(shot, x, int(bar.center().y));
            if (p.r > 180 && p.g > 110 && p.b < 140) end = x;
        }
        EXPECT_NEAR((end - bar.position.x) / bar.size.x, 11.0 / 15.0, 0.05) << name;
        EXPECT_TRUE(pr.intersection(roll->screen_rect()).empty()) << name << ": the party panel and the loot vote apart";
        tree.free_now(hud);
        hud = nullptr;
    }
}

}  // namespace
}  // namespace olg::game
