// P: the premium look's one table of design constants — the walnut-and-felt palette, tier colours,
// numerals and names, quality names, sizes, radii, spacings and its one motion time — with four
// lookups. Nothing here changes at run time; the game's own screens never read it.
//
//   cell_border = P::tier_col(PT::tier_of(item));     // tier 0 keeps its own faint brass
//   badge->set_text(P::tier_roman(tier));             // "" for an untiered item
//   box.bg_color = P::SURF.with_alpha(0.94f);
//
// Colours are straight-alpha RGBA; "#2A2019"-style values are 8-bit sRGB, opaque.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "engine/ui/canvas.h"
#include "ui/t.h"

namespace olg::ui {

class P {
public:
    P() = delete;

    // ---- palette ----
    static constexpr Color BG = t_detail::rgb(0x2A2019);
    static constexpr Color SURF = t_detail::rgb(0x382B21);
    static constexpr Color WELL = t_detail::rgb(0x1D1612);
    static constexpr Color BTN_HI = t_detail::rgb(0x4A392C);
    static constexpr Color BTN_DN = t_detail::rgb(0x33261C);
    static constexpr Color GOLD = t_detail::rgb(0xA47B47);
    static constexpr Color GOLD_HI = t_detail::rgb(0xCDAA6C);
    static constexpr Color GOLD_DK = t_detail::rgb(0x6E5230);
    static constexpr Color GOLD_SOFT = GOLD.with_alpha(0.38f);
    static constexpr Color CLOTH = t_detail::rgb(0x1F3326);
    static constexpr Color CLOTH_DK = t_detail::rgb(0x13211A);
    static constexpr Color CLOTH_HI = t_detail::rgb(0x1B2E23);
    static constexpr Color GREEN = t_detail::rgb(0x3A5A40);
    static constexpr Color GREEN_HI = t_detail::rgb(0x456B4C);
    static constexpr Color RIM = t_detail::rgb(0x41301F);
    static constexpr Color RIM_LIGHT = Color(1.0f, 0.92f, 0.78f, 0.22f);
    static constexpr Color RIM_DARK = Color(0.0f, 0.0f, 0.0f, 0.55f);
    static constexpr Color INK = t_detail::rgb(0xF3E7D1);
    static constexpr Color INK2 = t_detail::rgb(0xCDB99C);
    static constexpr Color MUTE = t_detail::rgb(0x94826D);
    static constexpr Color OUTLINE = Color(0.08f, 0.05f, 0.03f, 0.9f);
    static constexpr Color OK_HI = t_detail::rgb(0x86BC80);
    static constexpr Color ERR = t_detail::rgb(0xD9705F);
    static constexpr Color SEL = t_detail::rgb(0xE6C47E);
    static constexpr Color HP = t_detail::rgb(0xC84D4A);
    static constexpr Color HP_HI = t_detail::rgb(0xE0716B);
    static constexpr Color HP_LOW = t_detail::rgb(0xFF6A55);
    static constexpr Color ZD = t_detail::rgb(0xD6A34C);
    static constexpr Color ZD_HI = t_detail::rgb(0xF0C878);
    static constexpr Color ZD_FULL = t_detail::rgb(0xFFD983);
    static constexpr Color PW = t_detail::rgb(0xE6C47E);
    static constexpr Color XP = t_detail::rgb(0x83B8C4);

    // Dot colour of a hero statistic by its key.
    static inline const std::map<std::string, Color, std::less<>> STAT = {
        {"dmg", t_detail::rgb(0xE08A5C)}, {"hpMax", t_detail::rgb(0xC84D4A)}, {"def", t_detail::rgb(0xB9A27C)},
        {"ward", t_detail::rgb(0x9C8FD6)}, {"cdr", t_detail::rgb(0x83B8C4)},  {"zeal", t_detail::rgb(0xD6A34C)}};

    // ---- tiers and qualities, index 0 is tier (or quality) 1 ----
    // The same colours as the game's, so an item keeps its colour between the two looks.
    static constexpr std::array<Color, 5> TIER_COL = T::TIER;
    static constexpr std::array<std::string_view, 5> TIER_ROMAN = {"I", "II", "III", "IV", "V"};
    static constexpr std::array<std::string_view, 5> TIER_NAME = {"Деревенское", "Городское", "Мастерское",
                                                                  "Королевское", "Легендарное"};
    static constexpr std::array<std::string_view, 5> QUALITY = {"Кривое", "Сойдёт", "Добротное", "Отменное",
                                                                "Шедевр"};
    static constexpr Color TIER_NONE = Color(0.784f, 0.608f, 0.322f, 0.4f);

    // ---- numbers (interface pixels unless marked) ----
    static constexpr double HP_LOW_K = 0.3;
    static constexpr float RIM_W = 5;
    static constexpr float FS_BODY = 17;
    static constexpr float FS_NUM = 20;
    static constexpr float FS_BADGE = 13;
    static constexpr float SP_1 = 4, SP_2 = 8, SP_3 = 12, SP_4 = 16;
    static constexpr float PAD_WIN = 18;
    static constexpr float R_WIN = 16;
    static constexpr float R_SEC = 10;
    static constexpr float R_BTN = 10;
    static constexpr float R_CELL = 10;
    static constexpr float R_SM = 6;
    static constexpr float BW = 2;
    static constexpr float BW_THIN = 1;
    static constexpr float BTN_H = 48;
    static constexpr float TAP_MIN = 44;
    static constexpr float ICON = 24;
    static constexpr float ICON_BIG = 40;
    static constexpr float CELL = 74;
    static constexpr float CELL_PHONE = 64;
    static constexpr float CELL_GAP = 8;
    static constexpr float BAR_H = 22;
    static constexpr float BAR_H_SM = 14;
    static constexpr float ORB = 60;
    static constexpr float ORB_MAIN = 76;
    static constexpr float MEDAL = 64;
    static constexpr float WIN_X = 40;
    static constexpr float TIP_W = 300;
    static constexpr float MODAL_W = 420;
    static constexpr float PHONE_W = 900;  // narrower is a phone; the height plays no part
    static constexpr float WIN_COL = 470;
    static constexpr float ORN = 7;
    static constexpr float DIV_H = 14;
    static constexpr float T_ROLL = 0.35f;  // seconds

    // The tier's colour, the tier clamped to 1..5; TIER_NONE for 0 or less.
    static Color tier_col(int tier);
    // "I".."V" of the tier clamped to 1..5; "" for 0 or less. tier_name and quality_name alike.
    static std::string_view tier_roman(int tier);
    static std::string_view tier_name(int tier);
    static std::string_view quality_name(int quality);
    // The premium phone test: narrower than PHONE_W, whatever the height.
    static bool is_phone(float stage_width) { return stage_width < PHONE_W; }
};

}  // namespace olg::ui
