/*
 * Builds the JSON screens of the town's buildings and sections, and carries out the few actions
 * that belong to them. view picks a builder by venue name; the builders read the hero, the
 * catalogue and the client's selection and change none of them. Their buttons carry action arrays,
 * and those named in kActions are served by apply, which changes the hero and the per-hero record
 * in state_. The arena and journal screens read that record back, so a reward taken through apply
 * is gone from the next journal view.
 */
#include "tools/standin/venue_views.h"

#include <algorithm>

#include <fmt/format.h>

#include "tools/standin/hero_view.h"

namespace olg::standin {
namespace {

// The names handles() accepts. apply treats whatever is not one of the other two as buyGo, so a
// name added here needs its own branch there.
constexpr const char* kActions[] = {"buyGo", "repairGo", "journalTakeGo"};
// Upper limit of one purchase; it bounds both the cost product and the giving loop in apply.
constexpr int64_t kBuyMax = 20;

// The compendium's pages by tab: key, title, text.
struct Page {
    const char* tab;
    const char* key;
    const char* title;
    const char* text;
};
// The order here is the order of the buttons in svod. Each tab value has to equal one of svod's
// tab keys, or the page is never listed.
constexpr Page kPages[] = {
    {"world", "beasts", "Звери", "Звери бродят в землях за воротами. Сильные ходят стаями."},
    {"world", "plants", "Травы", "Кусты ягод и трав растут у дорог; собранное вырастает снова."},
    {"items", "sumka", "Котомка", "В Котомке тридцать мест. Лучшее надевается одной кнопкой."},
    {"items", "shop", "Лавка", "Купец продаёт оружие, доспехи и зелья; дорогое спросит дважды."},
    {"hero", "geroi", "Герой", "Мощь складывается из надетых вещей и уровня."},
};

// The key comes first because pick_tab reads element 0 as the name to match.
Json tab(const char* key, const char* label, const char* phone) { return Json::array({key, label, phone}); }

// The action array a is sent as data: its first element is the action name, its second the
// arguments. Callers pass an empty k for a button without the gold look.
Json button(const std::string& n, const Json& a, const std::string& k = "gold") {
    return Json{{"n", n}, {"k", k}, {"a", a}};
}

// Reads one selection value leniently, since it comes from the client: 3 gives "3", while an empty
// string, true or a list gives def.
std::string sel_text(const Json& sel, const char* key, const std::string& def) {
    const Json& v = jat(sel, key);
    if (v.is_string() && !v.get<std::string>().empty()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return def;
}

// The tab the selection names when it is one of these, else the first.
std::string pick_tab(const Json& sel, const Json& tabs) {
    const std::string want = sel_text(sel, "tab", "");
    for (const Json& t : tabs)
        if (t[0].get<std::string>() == want) return want;
    // Needs at least one tab; an unknown or absent choice ends here.
    return tabs[0][0].get<std::string>();
}

}  // namespace

// A hero without a record gets one shared default, so looking at a screen adds no entry to state_.
// Only apply creates entries.
const VenueViews::HeroVenue& VenueViews::state(const std::string& hero) const {
    static const HeroVenue none;
    const auto it = state_.find(hero);
    return it == state_.end() ? none : it->second;
}

Json VenueViews::view(const HeroState& hero, const std::string& venue, const Json& sel, std::string& error) const {
    // A selection that is not an object becomes an empty one, so the builders can look up keys
    // without checking the type again.
    const Json s = sel.is_object() ? sel : Json::object();
    if (venue == "shop") return shop(hero, s);
    if (venue == "forge") return forge(hero);
    if (venue == "market") return market(hero, s);
    if (venue == "dungeons") return dungeons();
    if (venue == "arena") return arena(hero);
    if (venue == "guild") return guild(hero);
    if (venue == "journal") return journal(hero, s);
    if (venue == "book") return book(hero);
    if (venue == "news") return news();
    if (venue == "svod") return svod(s);
    // The one place where view sets error; the null result goes with it.
    error = "unknown_venue";
    return nullptr;
}

// ---- the buildings ----

Json VenueViews::ware_tile(const Ware& w) const {
    const ItemBook& items = catalogue_.items();
    // "$q" stands where the count goes. apply accepts only an integer there, so it has to be
    // replaced by a number before the action arrives.
    Json buy = button("Купить", Json::array({"buyGo", Json::array({w.key, "$q"})}));
    // The question appears from DEAR upwards, that price included.
    if (w.price >= DEAR) buy["ask"] = "Точно?";
    if (w.stack) {
        const StackTemplate* s = items.stack(w.key);
        // A ware the catalogue does not know gives a null tile, which shop leaves out.
        if (!s) return nullptr;
        Json e{{"id", std::string("shop:") + w.key}, {"n", s->name}, {"img", s->img}, {"t", s->tier},
               {"txt", s->fx}, {"pr", w.price}, {"cn", std::to_string(w.price)}};
        // Bread is the inn's to give: shown, not for sale here.
        if (w.price > 0) e["btns"] = Json::array({buy});
        else e["cn"] = "нет";
        return e;
    }
    const ItemTemplate* t = items.item(w.key);
    if (!t) return nullptr;
    // Unlike a stack, gear also shows its slot, power block and properties, and gets its buy
    // button whatever the price.
    return Json{{"id", std::string("shop:") + w.key},
                {"n", t->name},
                {"img", t->img},
                {"t", t->tier},
                {"s", t->slot},
                {"gz", HeroView::power_block(*t, items)},
                {"p", t->props},
                {"txt", t->text},
                {"pr", w.price},
                {"cn", std::to_string(w.price)},
                {"btns", Json::array({buy})}};
}

Json VenueViews::shop(const HeroState& hero, const Json& sel) const {
    const Json tabs = Json::array({tab("buy", "Купить", "Купить"), tab("sell", "Продать", "Продать")});
    const std::string cur = pick_tab(sel, tabs);
    Json v{{"tabs", tabs},
           {"tab", cur},
           {"help", Json::array({"items", "shop"})},
           {"npc", {{"img", "trader"}, {"n", "Купец Аким"}, {"say", "Заходи, добрый молодец! Товар свежий."}}},
           {"hint", "Правый щелчок по вещи в Котомке продаёт её."}};
    if (cur == "sell") {
        Json list = Json::array();
        for (const ItemInstance& it : hero.bag) {
            // An item with no record is skipped, so the list may be shorter than the bag.
            Json r = HeroView::item_record(hero, it, catalogue_.items(), "");
            if (r.is_null()) continue;
            const int64_t price = jnum(r, "sp", 0);
            r["pr"] = price;
            r["cn"] = std::to_string(price);
            // The sale action comes ready-made in the record under "sell"; apply has no branch for
            // selling.
            r["btns"] = Json::array({button(fmt::format("Продать за {}", price), r["sell"])});
            list.push_back(std::move(r));
        }
        v["groups"] = Json::array({Json{{"h", "Ваши вещи"}, {"note", fmt::format("Золото: {}", hero.gold)},
                                        {"items", list}, {"empty", "Продавать нечего."}}});
        return v;
    }
    // Not checked against the three choices. Each test below drops only the opposite group, so
    // "pot" leaves the potions, "gear" the equipment, and any other word shows both.
    const std::string kind = sel_text(sel, "kind", "all");
    v["bars"] = Json::array({Json{{"k", "kind"},
                                  {"cur", kind},
                                  {"items", Json::array({Json::array({"all", "Всё"}), Json::array({"gear", "Снаряжение"}),
                                                         Json::array({"pot", "Зелья"})})}}});
    Json gear = Json::array(), pots = Json::array();
    // One pass splits the wares into two lists, each keeping the order of WARES.
    for (const Ware& w : WARES) {
        Json tile = ware_tile(w);
        if (tile.is_null()) continue;
        (w.stack ? pots : gear).push_back(std::move(tile));
    }
    Json groups = Json::array();
    if (kind != "pot")
        groups.push_back(Json{{"h", "Снаряжение"}, {"note", fmt::format("Золото: {}", hero.gold)}, {"items", gear}});
    if (kind != "gear")
        groups.push_back(Json{{"h", "Зелья и снедь"}, {"txt", "Зелья лечат в бою; хлеб пекут в Корчме."}, {"items", pots}});
    v["groups"] = groups;
    return v;
}

Json VenueViews::forge(const HeroState& hero) const {
    // Only zero or not matters: with nothing worn, the repair button gives way to an entry that
    // has a reason under "off" and no action.
    const int worn = static_cast<int>(hero.worn.size());
    return Json{{"sub", "Кузнец чинит и куёт."},
                {"npc", {{"img", "kuznets"}, {"n", "Кузнец Микула"}, {"say", "Железо любит терпение."}}},
                {"groups", Json::array({Json{{"h", "Мастерство"},
                                             {"note", "ур. 1"},
                                             {"txt", "Каждая починка прибавляет мастерства."},
                                             {"bar", Json::array({3, 10})},
                                             {"acts", Json::array({worn > 0
                                                                       ? button("Починить всё", Json::array({"repairGo", Json::array()}))
                                                                       : Json{{"n", "Починить всё"}, {"off", "Нечего чинить"}}})}},
                                        Json{{"h", "Ремесло"}, {"items", Json::array()}, {"empty", "Рецептов пока нет."}}})}};
}

Json VenueViews::market(const HeroState& hero, const Json& sel) const {
    const Json tabs = Json::array({tab("lots", "Лоты", "Лоты"), tab("mine", "Мои лоты", "Мои")});
    const std::string cur = pick_tab(sel, tabs);
    Json v{{"tabs", tabs}, {"tab", cur}, {"sub", fmt::format("Золото: {}", hero.gold)}};
    // The list is empty on both tabs, so the tab decides only which "empty" text is shown.
    v["groups"] = Json::array();
    v["empty"] = cur == "mine" ? "Вы ещё ничего не выставили." : "Лотов пока нет.";
    return v;
}

Json VenueViews::dungeons() const {
    Json groups = Json::array();
    // Kept in a named value because items() refers to the object it walks, which must outlive the
    // loop.
    const Json caves = jobj(catalogue_.client_json(false), "caves");
    // The cave's key doubles as its title when it has no name, and goes into the "@cave" action as
    // the cave to enter.
    for (const auto& [kind, cave] : caves.items())
        groups.push_back(Json{{"h", jstr(cave, "name", kind)},
                              {"note", "поход"},
                              {"txt", "Стражи пещеры стерегут печать; за ней — хозяин подземелья."},
                              {"acts", Json::array({button("Войти", Json::array({"@cave", Json::array({kind, "", 0})}))})}});
    return Json{{"groups", groups}, {"hint", "В пещере сумка забега своя."}};
}

Json VenueViews::arena(const HeroState& hero) const {
    // The flag turns the first button around: a queued hero is offered "@rq" with 0 to leave,
    // others "@rq" with 1, 1, 0 to join.
    const bool queued = state(hero.id).queued;
    Json acts = Json::array();
    acts.push_back(queued ? button("Покинуть очередь", Json::array({"@rq", Json::array({0})}), "")
                          : button("В очередь 1 на 1", Json::array({"@rq", Json::array({1, 1, 0})})));
    acts.push_back(button("Смотреть бой", Json::array({"@watch", Json::array()}), ""));
    acts.push_back(button("Бой с тенью", Json::array({"@fight", Json::array({"arena"})})));
    return Json{{"sub", "Ристалище"},
                {"poll", ARENA_POLL_S},
                {"acts", Json::array({Json{{"n", "Турнир"}, {"off", "Турнир в субботу"}}})},
                {"groups", Json::array({Json{{"h", "Очередь"}, {"note", queued ? "вы в очереди" : "вне очереди"}, {"acts", acts}}})}};
}

Json VenueViews::guild(const HeroState& hero) const {
    // Membership decides the whole screen: a member can only leave, a hero with no guild sees only
    // the founding form.
    if (!hero.guild.empty()) {
        return Json{{"sub", "Гильдия"},
                    {"groups", Json::array({Json{{"h", "Ваша гильдия"},
                                                 {"txt", "Вы состоите в гильдии."},
                                                 {"acts", Json::array({Json{{"n", "Покинуть гильдию"},
                                                                            {"k", ""},
                                                                            {"ask", "Точно покинуть?"},
                                                                            {"a", Json::array({"@guild", Json::array({"leave", Json::object()})})}}})}}})}};
    }
    // "$t" marks the place of the typed name inside the action.
    Json inp{{"l", "Название гильдии"}, {"max", 24}, {"n", "Основать"},
             {"a", Json::array({"@guild", Json::array({"create", Json{{"name", "$t"}}})})}};
    // Exactly GUILD_COST is enough. With less gold the form stays visible and "off" tells the
    // price.
    if (hero.gold < GUILD_COST) inp["off"] = fmt::format("Нужно {} золота", GUILD_COST);
    return Json{{"groups", Json::array({Json{{"h", "Основать гильдию"},
                                             {"note", fmt::format("{} золота", GUILD_COST)},
                                             {"txt", "Придумайте название: его увидят все."},
                                             {"inp", inp}}})}};
}

// ---- the sections ----

Json VenueViews::journal(const HeroState& hero, const Json& sel) const {
    const Json tabs = Json::array({tab("deeds", "Подвиги", "Подвиги"), tab("prizes", "Награды", "Награды")});
    const std::string cur = pick_tab(sel, tabs);
    Json v{{"tabs", tabs}, {"tab", cur}};
    if (cur == "prizes") {
        Json groups = Json::array();
        // Once apply has set reward_taken the group is left out, the list is empty and the "empty"
        // text below has its use.
        if (!state(hero.id).reward_taken)
            groups.push_back(Json{{"h", "Первый поход"},
                                  {"txt", fmt::format("Награда ждёт: {} золота", JOURNAL_GOLD)},
                                  {"acts", Json::array({button("Забрать", Json::array({"journalTakeGo", Json::array({"first"})}))})}});
        v["groups"] = groups;
        v["empty"] = "Все награды получены.";
        return v;
    }
    v["groups"] = Json::array({Json{{"h", "Ясноречье"}, {"note", "подвигов: 1"}, {"txt", "Вы пришли в город."}}});
    return v;
}

Json VenueViews::book(const HeroState& hero) const {
    const Json goal = HeroView::goal_record(hero, catalogue_);
    // Leaving here keeps hero.goal from being used as an index below when there is no goal record.
    if (goal.is_null()) return Json{{"groups", Json::array()}, {"empty", "Судьба пока молчит."}};
    const Json& goals = catalogue_.goals();
    // At least 1, so the bar never gets a zero or negative total: a goal with need 0 is shown as 0
    // of 1.
    const int64_t need = std::max<int64_t>(1, jnum(goals[static_cast<size_t>(hero.goal)], "need", 1));
    return Json{{"groups", Json::array({Json{{"h", "Цель"}, {"txt", jstr(goal, "txt", "")},
                                             {"bar", Json::array({hero.goal_count, need})}}})}};
}

Json VenueViews::news() const {
    return Json{{"groups", Json::array({Json{{"h", "Ярмарка"}, {"note", "сегодня"}, {"txt", "На Торжище съехались купцы."}},
                                        Json{{"h", "Ристалище"}, {"note", "вчера"}, {"txt", "Турнир перенесён на субботу."}}})}};
}

// A page button sends "@sel" with the page's key under "pg", the same key this method reads from
// the selection to choose the text to show.
Json VenueViews::svod(const Json& sel) const {
    const Json tabs = Json::array({tab("world", "Мир", "Мир"), tab("items", "Вещи", "Вещи"), tab("hero", "Герой", "Герой")});
    const std::string cur = pick_tab(sel, tabs);
    const std::string pg = sel_text(sel, "pg", "");
    Json acts = Json::array();
    Json shown = nullptr;
    for (const Page& p : kPages) {
        // This also guards the chosen page: with tab "items" and pg "plants" no text is shown,
        // because "plants" belongs to "world".
        if (cur != p.tab) continue;
        acts.push_back(button(p.title, Json::array({"@sel", Json::array({Json{{"pg", p.key}}})}), ""));
        if (pg == p.key) shown = Json{{"h", p.title}, {"txt", p.text}};
    }
    Json groups = Json::array({Json{{"h", "Страницы"}, {"acts", acts}}});
    if (!shown.is_null()) groups.push_back(shown);
    return Json{{"tabs", tabs}, {"tab", cur}, {"groups", groups}, {"hint", "Выберите страницу."}};
}

// ---- actions ----

bool VenueViews::handles(const std::string& action) const {
    return std::find(std::begin(kActions), std::end(kActions), action) != std::end(kActions);
}

// A refusal returns a status and a short word and leaves the hero's gold and bag as they were,
// because every check comes before the first change. Success returns a default result with a toast
// added.
ActResult VenueViews::apply(HeroState& hero, const std::string& action, const Json& args) {
    ActResult r;
    if (action == "journalTakeGo") {
        // Creates the hero's record on first use. It must be a reference, or the flag set below
        // would be lost and the reward could be taken again.
        HeroVenue& s = state_[hero.id];
        if (s.reward_taken) return ActResult{409, "taken", {}};
        s.reward_taken = true;
        hero.gold += JOURNAL_GOLD;
        r.toasts.push_back(fmt::format("Награда: +{} золота", JOURNAL_GOLD));
        return r;
    }
    if (action == "repairGo") {
        r.toasts.push_back("Всё починено");
        return r;
    }
    // buyGo [ware, count]
    if (!args.is_array() || args.size() < 2 || !args[0].is_string() || !args[1].is_number_integer())
        return ActResult{400, "bad_args", {}};
    const std::string key = args[0].get<std::string>();
    const int64_t count = args[1].get<int64_t>();
    const auto ware = std::find_if(std::begin(WARES), std::end(WARES), [&](const Ware& w) { return key == w.key; });
    // Wares priced at zero are shown without a button, but the action can still arrive, so they
    // are refused here too.
    if (ware == std::end(WARES) || ware->price <= 0) return ActResult{404, "no_item", {}};
    // Checked before the multiplication, so a negative count cannot produce a negative cost and
    // add gold.
    if (count < 1 || count > kBuyMax) return ActResult{400, "bad_args", {}};
    // With 60 gold, three pieces at 25 cost 75 and are refused as a whole; there is no partial
    // purchase.
    const int64_t cost = ware->price * count;
    if (hero.gold < cost) return ActResult{409, "no_gold", {}};
    // Each piece of gear takes a place of its own: one place short of kBagCap, a count of 1 passes
    // and 2 is refused. Stacked wares skip this test.
    if (!ware->stack && static_cast<int64_t>(hero.bag.size()) + count > HeroState::kBagCap)
        return ActResult{409, "bag_full", {}};
    for (int64_t i = 0; i < count; ++i) {
        if (ware->stack)
            actions_.add_stack(hero, key, 1);
        else
            actions_.give_item(hero, key);
    }
    // The price is taken once for the whole count, after the goods are handed over.
    hero.gold -= cost;
    r.toasts.push_back(fmt::format("Куплено за {}", cost));
    return r;
}

}  // namespace olg::standin
