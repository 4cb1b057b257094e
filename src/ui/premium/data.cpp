/*
 * Builds the demo hero's JSON from the bottom up: gz makes a power block, item wraps it in a gear
 * record, and view gathers the records into a bag, worn pieces and stacks. Records depart from the
 * defaults through item's extra argument, or by edits after item returns, as with a7, x1 and the
 * worn pieces. Actions are stored as [name, arguments], and their arguments repeat the record's id
 * or slot, so the two must be changed together.
 */
#include "ui/premium/data.h"

#include "ui/premium/p.h"

namespace olg::ui {

using nlohmann::json;

namespace {

// [[a, b], ...]: written out, since a braced list of pairs would become a JSON object.
json pairs(std::initializer_list<std::pair<const char*, const char*>> list) {
    // Starting from an explicit array makes an empty list come out as [] and not null.
    json out = json::array();
    for (const auto& [a, b] : list) out.push_back(json::array({a, b}));
    return out;
}


json stack(const char* n, const char* img, const int t, const int k, const char* fx) {
    json s = {{"n", n}, {"img", img}, {"k", k}, {"fx", fx}};
    // An untiered stack has no "t" at all: the potion, passed 0, gets no such key, so readers need
    // a default.
    if (t > 0) s["t"] = t;
    return s;
}

}  // namespace

json Data::gz(const int g, const int t, const int q, const int r) {
    const std::string tn = std::string(P::tier_name(t)) + " " + std::string(P::tier_roman(t));
    // The numbers are stored as given, while the names come from P's clamped lookups: t = 4 gives
    // "Королевское IV", but t = 7 would keep 7 beside "Легендарное V".
    return {{"g", g}, {"t", t}, {"tn", tn}, {"q", q}, {"qn", P::quality_name(q)}, {"r", r}};
}

json Data::item(const std::string& id, const std::string& n, const std::string& s, const std::string& img, const int t,
                const int g, const int q, json p, const json& extra) {
    // A missing or non-integer "r" counts as 0.
    const int r = extra.contains("r") && extra["r"].is_number_integer() ? extra["r"].get<int>() : 0;
    json e = {{"id", id},
              {"kind", "gear"},
              {"n", n},
              {"s", s},
              {"img", img},
              {"t", t},
              {"gz", gz(g, t, q, r)},
              {"d", extra.contains("d") ? extra["d"] : json("100 / 100")},
              {"p", std::move(p)},
              {"on", {"equipGearItem", {id}}},
              {"off", nullptr}};
    // Runs after the defaults so that extra wins: w4 replaces the usual "on" with its equipOffhand
    // action. "r" and "d" were already used above; copying "r" here would leave a stray field
    // outside the power block.
    for (const auto& [key, value] : extra.items())
        if (key != "r" && key != "d") e[key] = value;
    return e;
}

json Data::a7() {
    // The "r" given here is lost when the whole block is replaced below, which is why gz gets the
    // 1 again, along with the same 47 and quality 3.
    json e = item("a7", "Доспех Бездны", "armor", "demo_armor", 3, 47, 3, pairs({{"Защита", "31"}, {"Здоровье", "+60"}}),
                  {{"r", 1}, {"d", "70 / 100"}});
    e["gz"] = gz(47, 4, 3, 1);  // the power block says IV where the record's own tier says III
    return e;
}

json Data::view() {
    json bag = json::array({
        item("w1", "Колун-Ворчун", "weapon", "demo_axe", 4, 43, 4, pairs({{"Урон", "38–52"}, {"Пыл", "+4"}}),
             {{"r", 2}, {"d", "88 / 100"}, {"up", true}, {"sell", {"sellItemGo", {"w1"}}}, {"sp", 340}}),
        item("w2", "Лук-Скрипун", "weapon", "demo_bow", 4, 41, 2, pairs({{"Урон", "30–44"}, {"Сноровка", "+6"}})),
        item("w3", "Посох-Стекляшка", "weapon", "demo_staff", 5, 55, 5,
             pairs({{"Урон", "44–60"}, {"Пыл", "+9"}, {"Сноровка", "+3"}}),
             {{"r", 3}, {"up", true}, {"sell", {"sellItemGo", {"w3"}}}, {"sp", 1250}}),
        item("w4", "Ножик-Шептун", "offhand", "demo_dagger", 2, 18, 3, pairs({{"Урон", "9–14"}}),
             {{"on", {"equipOffhand", {"w", "w4"}}}}),
        item("a1", "Латы Казённые", "armor", "demo_armor", 3, 28, 3, pairs({{"Защита", "22"}}),
             {{"d", "64 / 80"}, {"sell", {"sellItemGo", {"a1"}}}, {"sp", 210}}),
        item("h1", "Миска-шлем", "helmet", "demo_helmet", 1, 10, 2, pairs({{"Защита", "5"}})),
        item("b1", "Сапоги-Топотуны", "boots", "demo_boots", 1, 10, 1, pairs({{"Сноровка", "+2"}}), {{"up", true}}),
        item("s1", "Щит-Дверь", "offhand", "demo_shield", 5, 55, 4, pairs({{"Блок", "24 %"}, {"Защита", "30"}}),
             {{"on", {"equipOffhand", {"s", "s1"}}}}),
        item("h2", "Шлем Городской", "helmet", "demo_helmet", 2, 18, 3, pairs({{"Защита", "9"}})),
        item("b2", "Сапоги Мастерские", "boots", "demo_boots", 3, 28, 4, pairs({{"Сноровка", "+5"}})),
        item("w5", "Колун Деревенский", "weapon", "demo_axe", 1, 10, 1, pairs({{"Урон", "8–12"}})),
        item("a2", "Латы Королевские", "armor", "demo_armor", 4, 40, 4, pairs({{"Защита", "34"}, {"Здоровье", "+40"}})),
        a7(),
    });
    json x1 = item("x1", "Шлем без Мощи", "helmet", "demo_helmet", 5, 0, 1, pairs({{"Защита", "12"}}));
    // item always adds a power block, so it has to be removed afterwards. The key is then absent,
    // not null.
    x1.erase("gz");
    bag.push_back(std::move(x1));

    // An empty slot is null, but its key stays, so each name listed in "slots" can be looked up
    // here.
    json worn = {{"weapon", item("ww", "Палка Походная", "weapon", "demo_staff", 1, 12, 2, pairs({{"Урон", "6–10"}}))},
                 {"armor", item("wa", "Куртка Стёганая", "armor", "demo_armor", 2, 20, 3, pairs({{"Защита", "14"}}))},
                 {"helmet", nullptr},
                 {"offhand", nullptr},
                 {"boots", nullptr},
                 {"cloak", nullptr}};
    // Worn pieces reverse the bag's actions: "off" gets a real action, which names the slot and
    // not the id, and "on" is erased.
    worn["weapon"]["off"] = {"unequipGo", {"weapon"}};
    worn["armor"]["off"] = {"unequipGo", {"armor"}};
    worn["weapon"].erase("on");
    worn["armor"].erase("on");

    // Counted before the bag is moved into the result, because a moved-from json is null and its
    // size would be 0. The twelve listed items, a7 and x1 give 14; stacks aren't counted.
    const int used = int(bag.size());
    // "stackCats" and "slots" are arrays of pairs because a json object sorts its keys and would
    // put "armor" ahead of "weapon". Each category also needs its entry in "stacks", an empty
    // array when it holds nothing.
    return {{"name", "Демо-герой"},
            {"gz", 146},
            {"gold", 2480},
            {"bag", std::move(bag)},
            {"bagUsed", used},
            {"bagCap", 40},
            {"stackCats", pairs({{"resource", "Ресурсы"}, {"rune", "Руны"}, {"scroll", "Свитки"}, {"potion", "Зелья"}})},
            {"stacks",
             {{"resource",
               {stack("Железная руда", "demo_ore", 1, 37, "Для ковки в Кузне"),
                stack("Дубовые доски", "demo_wood", 2, 120, "Для луков и посохов"),
                stack("Шкура вепря", "demo_hide", 3, 999, "Для доспехов и сапог")}},
              {"rune", json::array()},
              {"scroll", json::array()},
              {"potion", {stack("Зелье лечения", "demo_potion", 0, 5, "Восстанавливает 120 здоровья")}}}},
            {"worn", std::move(worn)},
            {"slots", pairs({{"weapon", "Оружие"}, {"offhand", "Вторая рука"}, {"armor", "Доспех"}, {"helmet", "Шлем"},
                             {"boots", "Сапоги"}, {"cloak", "Плащ"}})},
            {"svod", {{"bag", {"world", "bag"}}}}};
}

}  // namespace olg::ui
