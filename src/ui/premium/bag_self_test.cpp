/*
 * Drives every bag of the bench as a player would and judges it by the actions that reach the
 * hero's log. Each action check clears that log, picks or presses something, lets the bag work,
 * then demands exactly one entry. The helpers at the top hide whether a node is the game's bag or
 * a premium one, so both go through the same wear, best and resources steps. Premium bags are also
 * checked for tiers, the selection look, and the card and tip on odd items. Each check logs its
 * own line, and the results are joined into one answer.
 */
#include "ui/premium/bag_self_test.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/json_read.h"
#include "game/ui/bag.h"
#include "ui/parts/card.h"
#include "ui/parts/cell.h"
#include "ui/parts/tabs.h"
#include "ui/premium/d.h"
#include "ui/premium/p.h"
#include "ui/premium/p_bag.h"
#include "ui/premium/p_card.h"
#include "ui/premium/p_tip.h"
#include "ui/premium/premium_bag_test.h"
#include "ui/screen.h"
#include "ui/t.h"

namespace olg::ui {

namespace {

using nlohmann::json;
using BagRec = PremiumBagTest::BagRec;

const char* word(const bool b) { return b ? "true" : "false"; }

// Compares red, green and blue within a small tolerance and leaves alpha out, so colours that
// differ only in opacity count as equal.
bool same_rgb(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

// Exactly one action with this name (and these arguments when given).
bool one(const std::vector<json>& log, const char* name, const json& args = nullptr) {
    // A second entry fails the check even if it repeats the first. The arguments are the entry's
    // second element: [name, ["w1"]] matches the args ["w1"]. Null args compare the name alone.
    if (log.size() != 1 || !log[0].is_array() || log[0].empty() || log[0][0] != name) return false;
    return args.is_null() || (log[0].size() > 1 && log[0][1] == args);
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

PCell* premium_cell(const PBag* bag, const char* id) {
    for (PCell* c : bag->_cells())
        if (str(PBag::entry_of(c), "id") == id) return c;
    // Null when no cell holds the id; the callers count that as a failed check.
    return nullptr;
}

Task<void> press_best(Control* node) {
    if (auto* real = dynamic_cast<game::Bag*>(node)) real->best()->pressed.emit();
    if (auto* premium = dynamic_cast<PBag*>(node)) premium->_best()->pressed.emit();
    co_return;
}

// The cell must come from this same bag, because the cast to its cell class is unchecked. The
// bag's own handler is awaited to its end, so the caller can read the hero's log straight
// afterwards.
Task<void> alt(Control* node, BaseButton* cell) {
    if (auto* real = dynamic_cast<game::Bag*>(node)) {
        Task<void> t = real->_alt(static_cast<Cell*>(cell));
        co_await t;
    } else if (auto* premium = dynamic_cast<PBag*>(node)) {
        Task<void> t = premium->_alt(static_cast<PCell*>(cell));
        co_await t;
    }
}

// Sets the pressed state silently and then calls the bag's handler directly, so the choice does
// not depend on the cell's signal. As in alt, the cell must belong to this bag.
void pick(Control* node, BaseButton* cell) {
    cell->set_pressed_no_signal(true);
    if (auto* real = dynamic_cast<game::Bag*>(node)) real->_pick(static_cast<Cell*>(cell));
    if (auto* premium = dynamic_cast<PBag*>(node)) premium->_pick(static_cast<PCell*>(cell));
}

Tabs* tabs_of(Control* node) {
    if (auto* real = dynamic_cast<game::Bag*>(node)) return real->tabs();
    if (auto* premium = dynamic_cast<PBag*>(node)) return premium->_tabs();
    return nullptr;
}

// The wear control of the selection: the premium cards' "Надеть", the game card's wear button,
// and on phones the game's item dialog's first footer button (its wear button).
Button* wear_control(PremiumBagTest& bench, Control* node, const bool phone) {
    if (auto* premium = dynamic_cast<PBag*>(node)) return phone ? premium->_top()->_on() : premium->_card()->_on();
    if (auto* real = dynamic_cast<game::Bag*>(node)) {
        if (!phone) return real->card()->on_button();
        // On a phone the button exists only while the item dialog is open. Without a hud, a dialog
        // or a visible button the result is null, and the caller presses nothing.
        if (Stub::Hud* h = bench.hud())
            if (ItemDialog* d = h->dialog())
                for (GoldButton* b : d->footer_buttons())
                    if (b->is_visible()) return b;
    }
    return nullptr;
}

// The selection look of one premium cell, forced through its states without a signal.
bool selection_holds(PremiumBagTest& bench, PCell* c, const int tier) {
    if (!c) return false;
    Stub::Hero* hero = bench.hero.get();
    // Emptied here so that the check near the end can prove that switching the state sent no
    // action.
    if (hero) hero->log.clear();
    const Color tc = P::tier_col(tier);
    const int before = c->tier;
    // The looks are taken in the order off, on, off again, each for the normal state (0) and the
    // first two also for hover (1). The last one shows whether deselecting leaves anything behind.
    c->set_pressed_no_signal(false);
    const PCell::Look off = c->look(0), off_h = c->look(1);
    c->set_pressed_no_signal(true);
    const PCell::Look on = c->look(0), on_h = c->look(1);
    c->set_pressed_no_signal(false);
    const PCell::Look back = c->look(0);
    const PCell::Rects r = c->rects();
    const float w = c->size().x;
    bool ok = before == tier && c->tier == tier;
    // The border keeps the tier's colour when selected, and only hover lightens it, by 15%.
    // Selection therefore has to show through the ring and the fill.
    ok = ok && same_rgb(on.border, tc) && same_rgb(on_h.border, tc.lightened(0.15f));
    ok = ok && on.border_w == P::BW && off.border_w == P::BW && on.border == off.border;
    ok = ok && !off.selected && on.selected && on.ring_light.a >= 1.0f && on.ring_dark.a > 0.0f && on.fill.a > off.fill.a;
    // Hover alone must stay weaker than selection: it has no ring, and its fill lies strictly
    // between nothing and the selected fill.
    ok = ok && off.ring_light.a == 0.0f && off_h.ring_light.a == 0.0f && off_h.fill.a > 0.0f && off_h.fill.a < on.fill.a;
    ok = ok && on_h.selected && on_h.ring_light.a >= 1.0f;
    ok = ok && back.ring_light.a == 0.0f && back.fill.a == off.fill.a && back.border == off.border;
    // Keeps the ring near the edge: in a cell 60 wide, ring_at plus two ring widths may reach 7 at
    // most.
    ok = ok && on.ring_at + 2.0f * on.ring_w <= 0.1f * w + 1.0f;
    ok = ok && (!hero || hero->log.empty());
    ok = ok && !c->overlap() && r.tier.position.x >= 0.0f && r.tier.end().x <= w;
    return ok;
}

}  // namespace

// Pairs each item with the tier it must show. A valid tier in gz wins over the item's own t; a bad
// one (7) falls back to t, here 2. A t that is out of range (9) or absent gives 0, for which the
// tier line must be hidden.
std::vector<BagSelfTest::Case> BagSelfTest::cases() {
    std::vector<Case> out = {
        {{{"n", "Зелье"}, {"t", 0}}, 0},
        {{{"n", "Битое"}, {"t", 9}}, 0},
        {{{"n", "Битое gz"}, {"t", 2}, {"gz", {{"g", 20}, {"t", 7}, {"tn", ""}, {"q", 3}, {"qn", "Добротное"}, {"r", 0}}}}, 2},
        {{{"n", "Без полей"}}, 0},
        {{{"n", "Стопка"}, {"t", 3}, {"k", 12}}, 3},
    };
    // Adds 5 × 4 = 20 items to the five above. For q 3 and r 2 the item is "К3Р2" with g 30, and
    // it must show tier 3 from gz, not its own 2, whatever q and r are.
    for (int q = 1; q <= 5; ++q)
        for (int r = 0; r <= 3; ++r)
            out.push_back({{{"n", fmt::format("К{}Р{}", q, r)},
                            {"t", 2},
                            {"gz", {{"g", 20 + 5 * r}, {"t", 3}, {"tn", ""}, {"q", q}, {"qn", "Q"}, {"r", r}}}},
                           3});
    return out;
}

Task<bool> BagSelfTest::run(PremiumBagTest& bench) {
    bool all = true;
    // A copy, so the references held across the waits below stay valid even if the bench's own
    // list changes.
    const std::vector<BagRec> bags = bench._bags;
    for (const BagRec& b : bags) {
        Control* node = b.node.get();
        Stub::Hero* hero = bench.hero.get();
        // A missing bag or hero fails the whole run, but the remaining bags are still tested.
        if (!node || !hero) {
            all = false;
            continue;
        }
        const std::string tag = b.real ? "настоящая" : "Premium";
        const bool phone = b.real ? T::is_phone(Screen::size(node)) : P::is_phone(Screen::size(node).x);

        // Wear from the selection.
        hero->log.clear();
        std::vector<BaseButton*> cs = PremiumBagTest::cells(b);
        if (!cs.empty()) {
            pick(node, cs[0]);
            // The wear control is looked up only after this wait, which gives the bag eight frames
            // to react to the selection.
            Task<void> w = PremiumBagTest::frames(8);
            co_await w;
            if (Button* on = wear_control(bench, node, phone)) on->pressed.emit();
            w = PremiumBagTest::frames(4);
            co_await w;
        }
        // Expects w1 in the first cell. With no cells nothing is pressed, the log stays empty and
        // the check fails.
        const bool wear = one(hero->log, "equipGearItem", json::array({"w1"}));

        hero->log.clear();
        Task<void> pressing = press_best(node);
        co_await pressing;
        Task<void> w = PremiumBagTest::frames(4);
        co_await w;
        const bool best = one(hero->log, "equipBestGo");

        if (phone) {
            log_info(fmt::format("BT selftest {}: надеть {} · лучшее {} (ПКМ на телефоне не используется)", tag,
                                 word(wear), word(best)));
            all = all && wear && best;
        } else {
            // Both start false, so a missing hud or fewer than three cells fails the check instead
            // of skipping it.
            bool right_wear = false, right_sell = false;
            Stub::Hud* hud = bench.hud();
            cs = PremiumBagTest::cells(b);
            if (hud && cs.size() >= 3) {
                // The same gesture has two meanings: with the shop closed it must wear the third
                // cell's item, with the shop open it must sell the first one's.
                hud->shop_open = false;
                hero->log.clear();
                Task<void> a = alt(node, cs[2]);
                co_await a;
                right_wear = one(hero->log, "equipGearItem");
                hero->log.clear();
                hud->shop_open = true;
                // Fetched again, since the bag may have rebuilt its cells after the wear action.
                cs = PremiumBagTest::cells(b);
                a = alt(node, cs[0]);
                co_await a;
                right_sell = one(hero->log, "sellItemGo");
                // Puts the flag back to the bench's option, so later steps and the next bag do not
                // run with the shop forced open.
                if (Stub::Hud* h = bench.hud()) h->shop_open = bench.options().shop;
            }
            log_info(fmt::format("BT selftest {}: надеть {} · лучшее {} · ПКМ надеть {} · ПКМ продать {}", tag,
                                 word(wear), word(best), word(right_wear), word(right_sell)));
            all = all && wear && best && right_wear && right_sell;
        }

        if (auto* bag = dynamic_cast<PBag*>(node)) {
            // a7: its own tier III, its power block's IV.
            bool a7 = false;
            if (PCell* c = premium_cell(bag, "a7")) {
                // TIER_COL counts from zero, so tier 4 has the colour at index 3.
                a7 = c->tier == 4 && P::tier_roman(4) == "IV" && P::tier_col(4) == P::TIER_COL[3] && c->quality == 3;
                hero->log.clear();
                pick(bag, c);
                w = PremiumBagTest::frames(8);
                co_await w;
                const PCard* card = phone ? bag->_top() : bag->_card();
                const std::string line = card->_tier()->text(), qual = card->_qual()->text();
                a7 = a7 && card->_cell()->tier == 4 && contains(line, "IV") && contains(line, "Королевское") &&
                     !contains(line, "III") && card->_gz()->text() == "Мощь 47" && contains(qual, "Добротное") &&
                     contains(qual, "рун: 1");
                card->_on()->pressed.emit();
                w = PremiumBagTest::frames(4);
                co_await w;
                a7 = a7 && one(hero->log, "equipGearItem", json::array({"a7"}));
            }
            log_info(fmt::format("BT selftest {}: Доспех Бездны (e.t=3, gz.t=4) → IV {}", tag, word(a7)));

            const PCell* x1 = premium_cell(bag, "x1");
            // Without a gz block the item's own t decides the tier, and quality stays 0.
            const bool no_gz = x1 && x1->tier == 5 && x1->quality == 0;
            log_info(fmt::format("BT selftest {}: вещь без gz, e.t=5 → V {}", tag, word(no_gz)));

            static constexpr std::pair<const char*, int> EXPECTED[] = {{"w5", 1}, {"w4", 2}, {"a1", 3},
                                                                       {"w1", 4}, {"w3", 5}, {"a7", 4}};
            std::string failed;
            // An id missing from the bag fails too. Failed ids gather with a leading space, so the
            // log line ends like "false w4 a7".
            for (const auto& [id, tier] : EXPECTED)
                if (!selection_holds(bench, premium_cell(bag, id), tier)) failed += std::string(" ") + id;
            log_info(fmt::format("BT selftest {}: выбор отсека — I–V и a7: тир и цвет прежние, признак выбора отдельный, "
                                 "hover слабее, снятие чистое {}{}",
                                 tag, word(failed.empty()), failed));

            auto* card = bench.screen()->add_child(std::make_unique<PCard>(false, "SelfTestCard"));
            card->hide();
            auto* tip = bench.screen()->add_child(std::make_unique<PTip>("SelfTestTip"));
            const std::vector<Case> list = cases();
            bool direct = true;
            // One card and one tip serve all the cases in turn, so leftovers show up: "Без полей"
            // (0) comes right after an item of tier 2 and must hide the tier line again.
            for (const Case& c : list) {
                card->show_item(c.e, D::art(), "");
                tip->show_tip(c.e, -1);
                const std::string roman(P::tier_roman(c.tier));
                const std::string card_line = card->_tier()->text(), tip_line = tip->_tier()->text();
                bool pass = card->_cell()->tier == c.tier && card->_tier()->is_visible() == (c.tier > 0) &&
                            tip->_tier()->is_visible() == (c.tier > 0);
                if (c.tier > 0) pass = pass && contains(card_line, roman.c_str()) && contains(tip_line, roman.c_str());
                if (!pass)
                    log_info(fmt::format("BT FAIL тир {} ожидался {} рамка {} текст «{}» / «{}»", escape_log(str(c.e, "n")),
                                         c.tier, card->_cell()->tier, card_line, tip_line));
                direct = direct && pass;
            }
            // Freed at once, so neither stays on the screen while the next bag is tested.
            bench.tree()->free_now(card);
            bench.tree()->free_now(tip);
            log_info(fmt::format("BT selftest {}: тир 0, некорректные данные, стопка, качество и руны ({} случаев) {}",
                                 tag, list.size(), word(direct)));
            all = all && a7 && no_gz && failed.empty() && direct;
        }

        // The resources tab.
        bool stacks = false;
        size_t count = 0;
        if (Tabs* tabs = tabs_of(node)) {
            // Tab 1 holds the resources; the cells are read only after six frames.
            tabs->_pick(1);
            w = PremiumBagTest::frames(6);
            co_await w;
            cs = PremiumBagTest::cells(b);
            count = cs.size();
            stacks = count == 3;
            // For the game's bag the number of cells is the whole check; the premium one must also
            // show 37 in the first and 999 in the third.
            if (auto* bag = dynamic_cast<PBag*>(node); bag && stacks) {
                PCell* first = bag->_cells()[0];
                stacks = first->count == 37 && bag->_cells()[2]->count == 999;
                // Selecting a stack must leave its count readable: still 37, with no overlap
                // inside the cell.
                first->set_pressed_no_signal(true);
                const PCell::Look look = first->look(0);
                stacks = stacks && look.selected && look.ring_light.a >= 1.0f &&
                         same_rgb(look.border, P::tier_col(first->tier)) && first->count == 37 && !first->overlap();
                first->set_pressed_no_signal(false);
            }
            // Returns to the first tab, so the bag is not left on the resources.
            tabs->_pick(0);
            w = PremiumBagTest::frames(6);
            co_await w;
        }
        log_info(fmt::format("BT selftest {}: вкладка «Ресурсы» отсеков {} стопки {}", tag, count, word(stacks)));
        all = all && stacks;
    }
    log_info(all ? "BT SELFTEST OK" : "BT SELFTEST FAIL");
    co_return all;
}

}  // namespace olg::ui
