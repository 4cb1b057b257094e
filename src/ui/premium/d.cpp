/*
 * Keeps the demo records as JSON and turns picture keys into textures. Both tex and the source
 * made by art pass the same key check before a content path is built, and both end in PArt::get,
 * whose cache serves repeated requests. Records hold bare keys in "img", so that field goes
 * straight to tex. The records are filled during static initialisation, so another file's static
 * initialiser can't count on them.
 */
#include "ui/premium/d.h"

#include <string>

#include "engine/core/log.h"
#include "ui/premium/p_art.h"

namespace olg::ui {

namespace {

// The key is taken by value because a coroutine keeps its own copy of such a parameter; a view
// could dangle if the task ran after the caller's string had died.
Task<std::shared_ptr<CanvasTexture>> at_once(std::string key) { co_return D::tex(key); }

using nlohmann::json;

json prop(const char* label, const char* value) { return json::array({label, value}); }

}  // namespace

// Braces around [string, value] pairs make an nlohmann object, which is wanted for a record but
// not for "props": without json::array the axe's three props would become one object with its keys
// sorted. The records are const, so operator[] on an absent key is undefined; read optional fields
// such as "q" or "sel" with value() or contains().
const json D::ITEMS = json::array({
    {{"n", "Колун-Ворчун"}, {"img", "demo_axe"}, {"t", 4}, {"q", 4}, {"sel", true}, {"line", "Двуручный топор"},
     {"pw", 128}, {"cmp", 14}, {"props", json::array({prop("Урон", "38–52"), prop("Скорость", "1,1"), prop("Оглушение", "6 %")})}},
    {{"n", "Ясеневый лук"}, {"img", "demo_bow"}, {"t", 2}, {"q", 3}, {"line", "Лук"},
     {"pw", 64}, {"cmp", -6}, {"props", json::array({prop("Урон", "18–26"), prop("Дальность", "22 м")})}},
    {{"n", "Посох Зари"}, {"img", "demo_staff"}, {"t", 5}, {"q", 5}, {"dis", true}, {"line", "Посох · нужна Мощь 150"},
     {"pw", 210}, {"cmp", 82}, {"props", json::array({prop("Урон", "60–84"), prop("Задор", "+12")})}},
    {{"n", "Кинжал Шёпот"}, {"img", "demo_dagger"}, {"t", 1}, {"q", 2}, {"line", "Кинжал"},
     {"pw", 22}, {"cmp", -40}, {"props", json::array({prop("Урон", "8–11")})}},
    {{"n", "Кольчуга стража"}, {"img", "demo_armor"}, {"t", 3}, {"q", 3}, {"line", "Доспех"},
     {"pw", 96}, {"cmp", 8}, {"props", json::array({prop("Защита", "44"), prop("Здоровье", "+60")})}},
    {{"n", "Шелом витязя"}, {"img", "demo_helmet"}, {"t", 3}, {"q", 1}, {"line", "Шлем"},
     {"pw", 54}, {"cmp", 0}, {"props", json::array({prop("Защита", "21")})}},
    {{"n", "Сапоги бродяги"}, {"img", "demo_boots"}, {"t", 1}, {"q", 1}, {"line", "Сапоги"},
     {"pw", 18}, {"cmp", 3}, {"props", json::array({prop("Защита", "6"), prop("Скорость бега", "+4 %")})}},
    {{"n", "Дубовый щит"}, {"img", "demo_shield"}, {"t", 2}, {"q", 5}, {"line", "Щит"},
     {"pw", 70}, {"cmp", -2}, {"props", json::array({prop("Защита", "30"), prop("Оберег", "+5 %")})}},
    {{"n", "Железная руда"}, {"img", "demo_ore"}, {"t", 2}, {"k", 40}, {"line", "Ресурс"}, {"props", json::array()}},
    {{"n", "Хворост"}, {"img", "demo_wood"}, {"t", 0}, {"k", 999}, {"line", "Ресурс"}, {"props", json::array()}},
    {{"n", "Волчья шкура"}, {"img", "demo_hide"}, {"t", 3}, {"k", 7}, {"line", "Ресурс"}, {"props", json::array()}},
    {{"n", "Зелье здоровья"}, {"img", "demo_potion"}, {"t", 1}, {"k", 12}, {"line", "Зелье"}, {"props", json::array()}},
});

// Each "stats" row is [key, label, text], and its key must exist in P::STAT to find a dot colour.
// The texts repeat other fields by hand: "560" goes with hp_max, "38–52" with the selected axe.
const json D::HERO = {
    {"name", "Ратибор"}, {"title", "Страж Северных врат"}, {"hp", 412}, {"hp_max", 560}, {"zd", 64}, {"zd_max", 100},
    {"pw", 128}, {"xp", 128450},
    {"stats", json::array({json::array({"dmg", "Урон", "38–52"}), json::array({"hpMax", "Здоровье", "560"}),
                           json::array({"def", "Защита", "74"}), json::array({"ward", "Оберег", "18 %"}),
                           json::array({"cdr", "Перезарядка", "12 %"}), json::array({"zeal", "Задор", "+6 в сек."})})},
};

const json D::ORBS = json::array({
    {{"n", "Удар"}, {"key", "1"}, {"main", true}},
    {{"n", "Рывок"}, {"key", "2"}, {"cd", 0.62}},
    {{"n", "Вихрь"}, {"key", "3"}, {"cd", 0.25}},
    {{"n", "Клич"}, {"key", "4"}},
    {{"n", "Щит"}, {"key", "5"}},
    {{"n", "Венец"}, {"key", "R"}, {"zd", true}},
});

bool D::valid_key(const std::string_view key) {
    if (key.empty()) return false;
    // Plain ASCII ranges don't depend on the locale and are well defined for negative chars, so a
    // Cyrillic byte simply fails. Neither "/" nor "." passes: "../x" is refused at its first
    // character.
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

std::shared_ptr<CanvasTexture> D::tex(const std::string_view key) {
    if (!valid_key(key)) {
        // An empty key is a quiet "no picture"; other bad keys are logged on each call, since they
        // never reach the cache.
        if (!key.empty()) logf("D: not a picture key \"{}\"", escape_log(key));
        return nullptr;
    }
    static constexpr TextureOptions SAMPLING{.mipmaps = true};
    return PArt::get(std::string(DIR) + "/" + std::string(key) + ".webp", SAMPLING);
}

ItemArt D::art() {
    // A path with a slash or an extension fails the key check and yields null.
    return ItemArt([](std::string path) { return at_once(std::move(path)); });
}

}  // namespace olg::ui
