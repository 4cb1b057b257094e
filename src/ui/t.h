// T: the client's one table of design and tuning constants — colours, sizes, layout thresholds,
// motion timings, tier colours — with the two form-factor tests that choose every layout and the
// screen's safe-area insets.
//
//   if (T::is_land(view)) w = std::min(T::LAND_WIN_W, 0.62f * view.x);
//   label->set_font_color(T::tier_ink(item_tier));
//   const float top = T::TOAST_TOP + T::SAFE.top;
//
// Units: lengths are interface (logical) pixels, font sizes points, plain times seconds, names
// ending in _MS milliseconds. Everything is a constant except the ten palette colours (written
// again by `use`, which the main node calls once at start) and `SAFE` (written by the HUD on every
// one of its layouts, read by whoever lays itself out against the screen edges). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/style_box.h"

namespace olg::ui {

namespace t_detail {
// An opaque colour written as 0xRRGGBB.
constexpr Color rgb(const uint32_t v) { return Color::rgba8(int(v >> 16 & 0xff), int(v >> 8 & 0xff), int(v & 0xff)); }

// The one palette: the variables of T start with it and `use` copies it into them again.
struct Palette {
    Color ink, mu, gold, sel, shade, say_edge, mm_edge, cd_shade, ready, skin;
};
inline constexpr Palette PALETTE{rgb(0x3a2616),
                                 rgb(0x6b5236),
                                 rgb(0x8a5410),
                                 rgb(0xffc94d),
                                 Color(0.165f, 0.102f, 0.055f, 0.55f),
                                 Color(0.165f, 0.102f, 0.055f, 0.9f),
                                 Color(0.353f, 0.204f, 0.078f, 0.95f),
                                 Color(0.118f, 0.071f, 0.035f, 0.62f),
                                 Color(1.0f, 0.81f, 0.42f, 0.85f),
                                 Color(1.0f, 1.0f, 1.0f)};
}  // namespace t_detail

class T {
public:
    T() = delete;

    // ---- the palette (variables; `use` writes them) ----
    static inline Color INK = t_detail::PALETTE.ink;
    static inline Color MU = t_detail::PALETTE.mu;
    static inline Color GOLD = t_detail::PALETTE.gold;
    static inline Color SEL = t_detail::PALETTE.sel;
    static inline Color SHADE = t_detail::PALETTE.shade;
    static inline Color SAY_EDGE = t_detail::PALETTE.say_edge;
    static inline Color MM_EDGE = t_detail::PALETTE.mm_edge;
    static inline Color CD_SHADE = t_detail::PALETTE.cd_shade;
    static inline Color READY = t_detail::PALETTE.ready;
    static inline Color SKIN = t_detail::PALETTE.skin;

    // Copies the one palette into the ten variables; any name (or none) gives the same palette.
    static void use(std::string_view palette = "");

    // ---- fixed colours of the kit ----
    static constexpr Color INK_L = t_detail::rgb(0xfff1d6);
    static constexpr Color GOLD_L = t_detail::rgb(0xffd66b);
    static constexpr Color ART = Color(1.0f, 1.0f, 1.0f);
    static constexpr Color ERR = t_detail::rgb(0xff9a7a);
    static constexpr Color OK = t_detail::rgb(0x9fd27a);
    static constexpr Color HP_LOW = t_detail::rgb(0xff6a4a);
    static constexpr Color CROWN_GLOW = Color(1.0f, 0.86f, 0.45f, 0.95f);
    static constexpr Color QUEUED = Color(1.0f, 0.95f, 0.72f, 0.95f);
    static inline const std::map<std::string, Color, std::less<>> MARKS = {
        {"fire", t_detail::rgb(0xff8a3a)}, {"frost", t_detail::rgb(0x59c2ff)}, {"wind", t_detail::rgb(0xe8f4ff)},
        {"rock", t_detail::rgb(0xa8a39a)}, {"poison", t_detail::rgb(0x7ad04a)}, {"stun", t_detail::rgb(0xffd84a)}};
    static constexpr float DIM = 0.45f;
    // The toast colour of an error line.
    static constexpr Color TOAST_ERR = Color(1.0f, 0.62f, 0.5f);

    // ---- tiers ----
    static constexpr std::array<Color, 5> TIER = {t_detail::rgb(0xA3ACB8), t_detail::rgb(0x5B95E6),
                                                  t_detail::rgb(0xB07AEB), t_detail::rgb(0xE8B04A),
                                                  t_detail::rgb(0xEF5B4C)};
    // The tier's colour, the tier clamped to 1..5.
    static Color tier(int tier);
    // A darker, more saturated text colour of the tier (opaque).
    static Color tier_ink(int tier);

    // ---- form factor and safe area ----
    static constexpr float PHONE_W = 900.0f;
    static constexpr float PHONE_S = 600.0f;
    // Phone: narrower than PHONE_W, or the shorter side below PHONE_S.
    static bool is_phone(glm::vec2 viewport);
    // Landscape phone: a phone wider than 1.2 × its height.
    static bool is_land(glm::vec2 viewport);
    // Safe-area insets (left, top, right, bottom); zero until the HUD's first layout.
    static inline Margins SAFE{};

    // ---- spacing and control sizes ----
    static constexpr float GAP = 10.0f;
    static constexpr float BTN_H = 48.0f;
    static constexpr float FIELD_H = 44.0f;
    static constexpr float CHIP_H = 38.0f;
    static constexpr float TOUCH_MIN = 48.0f;
    static constexpr float ICON = 22.0f;
    static constexpr float PLUS_D = 24.0f;
    static constexpr float BADGE_D = 22.0f;
    static constexpr float DOT_D = 12.0f;
    static constexpr glm::vec2 HUD_BAR{150.0f, 14.0f};
    static constexpr float DOCK_H = 58.0f;
    static constexpr float DOCK_MID = 66.0f;
    static constexpr float LAND_RAIL_W = 36.0f;
    static constexpr float LAND_RAIL_H = 44.0f;
    static constexpr float LAND_DOCK_FS = 11.0f;
    static constexpr float TAB_FONT_PHONE = 15.0f;
    static constexpr int TAB_ROW_PHONE = 4;
    static constexpr float TAB_ICON_H = 40.0f;

    // ---- window and overlay geometry ----
    static constexpr float SHEET_H = 0.88f;
    static constexpr float CENTER_W = 0.7f;
    static constexpr float CENTER_MAX = 1100.0f;
    static constexpr float SIDE_W = 470.0f;
    static constexpr float SIDE_GAP = 12.0f;
    static constexpr float LAND_WIN_W = 340.0f;
    static constexpr float SCROLL_DEAD = 10.0f;
    static constexpr float SWIPE_CLOSE = 110.0f;
    static constexpr float TOAST_W = 520.0f;
    static constexpr float TOAST_TOP = 96.0f;
    static constexpr float TOAST_IMG = 40.0f;
    static constexpr int TOAST_MAX = 3;
    // How much of a dragged desktop window's head stays on screen across its width.
    static constexpr float WIN_KEEP = 160.0f;

    // ---- item widgets ----
    static constexpr float CELL = 74.0f;
    static constexpr float CELL_PHONE = 64.0f;
    static constexpr float CELL_IN = 3.0f;
    static constexpr float CELL_PAD = 9.0f;
    static constexpr float CELL_POP = 1.13f;
    static constexpr float CELL_NUM_LEFT = 4.0f;
    static constexpr float CELL_NUM_RIGHT = 7.0f;
    static constexpr float CELL_NUM_BOTTOM = 3.0f;
    static constexpr float CELL_NUM_H = 19.0f;
    static constexpr float CELL_NUM_GAP = 5.0f;
    static constexpr float CELL_RUNE_GAP = 1.0f;
    static constexpr float CELL_RUNE_HALO = 2.8f;
    static constexpr glm::vec2 ICON_SH_OFF{0.03f, 0.05f};
    static constexpr float ICON_SH_A = 0.6f;
    static constexpr float ICON_SH_BLUR = 0.025f;
    static constexpr float ICON_GLOSS = 0.4f;
    static constexpr float CARD_IMG = 128.0f;
    static constexpr float LAND_CARD_IMG = 64.0f;
    static constexpr float COST_IC = 26.0f;
    static constexpr float SHOP_CELL = 56.0f;
    static constexpr float BELT_CELL = 54.0f;
    static constexpr float TIP_W = 300.0f;
    static constexpr float TIP_OFF = 18.0f;
    static constexpr float ITEM_DLG_W = 640.0f;
    static constexpr float ITEM_DLG_WIDE = 600.0f;
    static constexpr float ITEM_DLG_CELL = 92.0f;
    static constexpr float ITEM_DLG_BTN_W = 150.0f;
    static constexpr float ITEM_PR_D = 44.0f;
    static constexpr float ITEM_PR_LAB = 56.0f;
    static constexpr float ITEM_FS = 13.0f;
    static constexpr float ITEM_FS_NAME = 17.0f;
    static constexpr float ITEM_FS_LAB = 14.0f;
    static constexpr float ITEM_LAB_W = 78.0f;
    static constexpr float SWIPE_MIN = 70.0f;
    static constexpr float SWIPE_DEAD = 10.0f;
    static constexpr float SWIPE_FLY = 220.0f;
    static constexpr float HOLD_TIP_W = 210.0f;

    // ---- combat widgets ----
    static constexpr float ORB_FONT = 15.0f;
    static constexpr float SKILL_ORB = 52.0f;
    static constexpr float SKILL_CROWN = 64.0f;
    static constexpr float FIGHT_CARD_W = 300.0f;
    static constexpr float MARK_D = 26.0f;

    // ---- motion and feedback ----
    static constexpr double WIN_IN = 0.36;
    static constexpr double WIN_OUT = 0.2;
    static constexpr double PRESS = 0.08;
    static constexpr double SHAKE = 0.3;
    static constexpr double STAG = 0.025;
    static constexpr int STAG_MAX = 24;
    static constexpr double NUM_ROLL = 0.6;
    static constexpr double THUMB = 0.22;
    static constexpr double TOAST_SEC = 3.5;
    static constexpr double ASK_SEC = 4.0;
    static constexpr int VIBRATE_MS = 18;
    static constexpr int VIBRATE_ERR_MS = 60;

    // ---- labels, speech and bars over characters ----
    static constexpr Color SAY = t_detail::rgb(0xfff3d6);
    static constexpr Color NAME_ME = t_detail::rgb(0xffe6a8);
    static constexpr Color NAME_MON = t_detail::rgb(0xffb08a);
    static constexpr Color NAME_BOSS = t_detail::rgb(0xffcf6a);
    static constexpr Color NAME_OTH = t_detail::rgb(0xffffff);
    static constexpr Color NAME_PARTY = t_detail::rgb(0x8fe07a);
    static constexpr Color NAME_FOE = t_detail::rgb(0xff8a7a);
    // By arena rank colour 1..3 (entry 0 is never read: rank colour 0 takes NAME_OTH).
    static constexpr std::array<Color, 4> NAME_RIST = {t_detail::rgb(0xffffff), t_detail::rgb(0x7fd6ff),
                                                       t_detail::rgb(0xc79bff), t_detail::rgb(0xffd24a)};
    static constexpr Color NAME_SAGE = t_detail::rgb(0x9fd8ff);
    static constexpr float TAG_FS = 15.0f;
    static constexpr Color HP = t_detail::rgb(0xc8503c);
    static constexpr Color HPBAR_ME = t_detail::rgb(0x8ee06a);
    static constexpr glm::vec2 HPBAR{0.9f, 0.1f};
    static constexpr Color HPBAR_BACK = Color(0.12f, 0.07f, 0.03f, 0.78f);
    static constexpr Color THREAT = t_detail::rgb(0xff5a40);
    static constexpr float THREAT_ARROW = 22.0f;
    static constexpr float THREAT_PAD = 34.0f;

    // ---- marks and texts of the fight on the map ----
    static constexpr Color MARK = Color(1.0f, 0.81f, 0.42f, 0.9f);
    static constexpr Color TGT_RING = Color(1.0f, 0.88f, 0.54f, 0.8f);
    static constexpr Color REACH_OK = Color(0.62f, 0.91f, 0.48f, 0.6f);
    static constexpr Color REACH_FAR = Color(0.72f, 0.69f, 0.63f, 0.35f);
    static constexpr Color HEAVY_RING = Color(1.0f, 0.35f, 0.24f, 0.85f);
    static constexpr Color SHAPE_FX = Color(1.0f, 0.78f, 0.3f, 0.55f);
    static constexpr Color AIM_MARK = Color(0.62f, 0.91f, 0.48f, 0.5f);
    static constexpr Color WARN = t_detail::rgb(0xff7a4a);
    static constexpr Color DMG_HIT = t_detail::rgb(0xffd27a);
    static constexpr Color DMG_CRIT = t_detail::rgb(0xffef9a);
    static constexpr Color DMG_HURT = t_detail::rgb(0xff6a4a);
    static constexpr Color DMG_HEAL = t_detail::rgb(0x8ee06a);
    static constexpr Color LOOT_FLOAT = t_detail::rgb(0xe6c7ff);
    static constexpr float DMG_RISE = 1.1f;
    static constexpr double DMG_SEC = 0.9;
    static constexpr float DMG_Y = 1.45f;
    static constexpr float SAY_FS = 14.0f;
    static constexpr float NOTE_FS = 13.0f;

    // ---- things in the world ----
    static constexpr Color BUSH = t_detail::rgb(0x6aa040);
    static constexpr Color BERRY = t_detail::rgb(0xd8344a);
    static constexpr Color SACK = t_detail::rgb(0xa07a48);
    static constexpr Color SACK_TIE = t_detail::rgb(0x5a3f22);
    static constexpr Color TOMATO = Color(0.86f, 0.16f, 0.12f);
    static inline const std::map<std::string, Color, std::less<>> RUNE_COL = {
        {"shield", Color(0.55f, 0.8f, 1.0f)}, {"zeal", Color(1.0f, 0.72f, 0.25f)}, {"speed", Color(0.7f, 1.0f, 0.6f)}};
    static inline const std::map<std::string, std::string, std::less<>> RUNE_NAME = {
        {"shield", "Руна щита"}, {"zeal", "Руна Задора"}, {"speed", "Руна скорости"}};
    static constexpr std::array<Color, 2> FLAG_COL = {Color(0.96f, 0.72f, 0.2f), Color(0.35f, 0.66f, 0.96f)};
    static constexpr Color DUMMY_WOOD = t_detail::rgb(0x6b4a2b);
    static constexpr Color DUMMY_SACK = t_detail::rgb(0xb08a55);
    static constexpr Color DUMMY_HEAD = t_detail::rgb(0xc9a868);
    static constexpr Color DUMMY_HAT = t_detail::rgb(0x5a3a22);
    static constexpr Color DUMMY_STRAW = t_detail::rgb(0xe2c35a);
    static constexpr Color DUMMY_BOARD = t_detail::rgb(0xfff1c9);
    static constexpr Color DUMMY_SAY = t_detail::rgb(0xffd98a);
    static constexpr float DUMMY_FS = 15.0f;
    static constexpr float DUMMY_UP = 1.8f;
    static constexpr float SAGE_H = 1.75f;

    // ---- minimap and big map ----
    static inline const std::map<std::string, Color, std::less<>> MM = {
        {".", t_detail::rgb(0x5f7a44)}, {"=", t_detail::rgb(0xa89470)}, {"#", t_detail::rgb(0x3a3430)},
        {"~", t_detail::rgb(0x3a6a7a)}, {"T", t_detail::rgb(0x3f5a30)}};
    static constexpr Color MM_EXIT = t_detail::rgb(0xffcf6a);
    static constexpr Color MM_PLANT = t_detail::rgb(0x9fe07a);
    static constexpr Color MM_MON = t_detail::rgb(0xff5a4a);
    static constexpr Color MM_OTH = t_detail::rgb(0xffffff);
    static constexpr float MINI_BIG = 0.86f;
    static constexpr float MINI_EDGE = 3.0f;
    static constexpr float MM_FONT = 13.0f;
    static constexpr float PC_MINI = 150.0f;
    static constexpr float PHONE_MINI = 104.0f;
    static constexpr float LAND_MINI = 84.0f;

    // ---- movement, fight and timing tuning ----
    static constexpr float WALK_V = 1.95f;
    static constexpr float RUN_V = 6.0f;
    static constexpr float RUN_AT = 3.2f;
    static constexpr glm::vec2 ANIM_K{0.7f, 1.4f};
    static constexpr int STAND_MS = 450;
    static constexpr int DASH_MS = 180;
    static constexpr int DASH_WAIT = 700;
    static constexpr float DASH_STEP = 0.2f;
    static constexpr int COMBAT_MS = 10000;
    static constexpr float MNT_GONE = 25.0f;
    static constexpr float TGT_LOSE = 30.0f;
    static constexpr float ATK_GIVE_UP = 25.0f;
    static constexpr float RUNE_HASTE_K = 1.3f;
    static constexpr float FLAG_SLOW = 0.8f;
    static constexpr double FT_NO_SEC = 8.0;
    static constexpr int LONG_MS = 500;
    static constexpr int MHOLD_MS = 200;
    static constexpr float JOY_R = 70.0f;
    static constexpr float ACT_R = 5.0f;
    static constexpr int IDLE_CD_MIN = 400;
    static constexpr double REWARD_SEC = 2.4;
    static constexpr double FT_GO_SEC = 300.0;
    static constexpr int CHAT_MAX = 40;
    static constexpr int CHAT_LOG = 30;
    static constexpr int NET_TRIES = 3;
    static constexpr double NET_RETRY_SEC = 1.5;

    // ---- HUD layout ----
    static constexpr Color NET_ON = t_detail::rgb(0x7fc46a);
    static constexpr Color NET_OFF = t_detail::rgb(0xc8503c);
    static inline const std::map<std::string, Color, std::less<>> ZONE = {
        {"blue", t_detail::rgb(0x7fc46a)}, {"yellow", t_detail::rgb(0xe0944a)},
        {"red", t_detail::rgb(0xd0503c)}, {"black", t_detail::rgb(0xa08ab8)}};
    static constexpr Color ZONE_NONE = t_detail::rgb(0xe8d4a8);
    static constexpr float HEAD_AVA = 46.0f;
    static constexpr glm::vec2 HEAD_BAR{0.0f, 12.0f};
    static constexpr float GOAL_W = 190.0f;
    static constexpr float SIDE_BTN = 48.0f;
    static constexpr float ACT_D = 52.0f;
    static constexpr float ACT_FS = 11.0f;
    static constexpr float PARTY_W = 210.0f;
    static constexpr float FT_W = 320.0f;
    static constexpr float SEC_BTN = 50.0f;
    static constexpr int SEC_COLS = 4;
    static constexpr int MENU_COLS = 3;
    static constexpr float MENU_CARD_H = 88.0f;
    static constexpr float LAND_WIN_BAG = 520.0f;
    static constexpr float CHAT_W = 360.0f;
    static constexpr float CHAT_H = 200.0f;
    static constexpr glm::vec2 CHAT_MIN{240.0f, 96.0f};
    static constexpr glm::vec2 CHAT_BIG{640.0f, 520.0f};
    static constexpr float CHAT_GRIP = 18.0f;
    static constexpr glm::vec2 CHAT_POP{320.0f, 190.0f};
    static constexpr float PORT_HEAD_W = 170.0f;
    static constexpr float PORT_TOP_K = 0.4f;
    static constexpr float LAND_HEAD_W = 200.0f;
    static constexpr float LAND_AVA = 44.0f;
    static constexpr float LAND_HP_H = 14.0f;
    static constexpr float LAND_HP_FS = 10.0f;
    static constexpr float LAND_HEAD_FS = 13.0f;
    static constexpr float LAND_HEAD_TOP = 8.0f;
    static constexpr glm::vec2 LAND_HEAD_PAD{6.0f, 4.0f};
    static constexpr float LAND_RAIL_GAP = 24.0f;
    static constexpr float LAND_RAIL_MIN = 40.0f;
    static constexpr float LAND_PAD = 0.0f;
    static constexpr float LAND_SAFE_K = 0.4f;
    static constexpr float LAND_FAINT = 0.28f;
    static constexpr float LAND_CHAT_ALPHA = 0.7f;
    static constexpr double LAND_CHAT_SEC = 0.18;
    static constexpr glm::vec2 LAND_JOY{110.0f, 100.0f};

    // ---- fight interface layout (triples: centre x, centre y, diameter) ----
    static constexpr float FIGHT_CARD_PH = 1.2f;
    static constexpr float MOB_W = 132.0f;
    static constexpr glm::vec2 FIGHT_SIDE{48.0f, 48.0f};
    static constexpr float CAST_W = 200.0f;
    static constexpr float CAST_HPX = 18.0f;
    static constexpr float CAST_H = 2.6f;
    static constexpr glm::vec2 LAND_R_BOX{184.0f, 158.0f};
    static constexpr glm::vec2 LAND_L_BOX{100.0f, 48.0f};
    static constexpr float LAND_JOIN = -4.0f;
    static constexpr glm::vec3 LAND_CROWN{108.0f, 108.0f, 92.0f};
    static constexpr std::array<glm::vec3, 5> LAND_ARC = {glm::vec3{24, 108, 44}, glm::vec3{37, 63, 42},
                                                          glm::vec3{71, 33, 42}, glm::vec3{117, 25, 42},
                                                          glm::vec3{160, 42, 42}};
    static constexpr float LAND_ARC_TOP = 21.0f;
    static constexpr float LAND_RAISE = 10.0f;
    static constexpr glm::vec3 LAND_POT{24.0f, 24.0f, 44.0f};
    static constexpr glm::vec3 LAND_FOOD{76.0f, 24.0f, 44.0f};
    static constexpr Color LAND_DASH_TINT = Color(1.18f, 1.06f, 0.78f);
    static constexpr glm::vec2 LAND_SIDE{36.0f, 36.0f};
    static constexpr float LAND_ACT_D = 46.0f;
    static constexpr float LAND_MOUNT_DX = 22.0f;
    static constexpr glm::vec2 RING_R_BOX{196.0f, 196.0f};
    static constexpr glm::vec2 RING_L_BOX{150.0f, 150.0f};
    static constexpr float RING_JOIN = 6.0f;
    static constexpr glm::vec3 ORB_CROWN{150.0f, 150.0f, 64.0f};
    static constexpr std::array<glm::vec3, 4> ORB_ARC = {glm::vec3{52, 150, 48}, glm::vec3{65, 101, 48},
                                                         glm::vec3{101, 65, 48}, glm::vec3{150, 52, 48}};
    static constexpr glm::vec3 ORB_DASH{40.0f, 110.0f, 52.0f};
    static constexpr glm::vec3 ORB_POT{112.0f, 112.0f, 48.0f};
    static constexpr glm::vec3 ORB_FOOD{42.0f, 38.0f, 48.0f};
    static constexpr glm::vec3 ORB_ACT{112.0f, 38.0f, 52.0f};

    // ---- windows ----
    static constexpr float CARD_W = 330.0f;
    static constexpr float RING = 60.0f;
    static constexpr float EQ_COL_W = 186.0f;
    static constexpr float EQ_CELL = 56.0f;
    static constexpr float EQ_BEST_D = 52.0f;
    static constexpr Color BEST_ON = Color(0.62f, 1.0f, 0.55f);
    static constexpr Color BEST_OFF = Color(0.7f, 0.7f, 0.7f, 0.75f);
    static constexpr float LAND_BTN_H = 34.0f;
    static constexpr int BAG_COLS = 5;
    static constexpr float BAG_TOP_CELL = 84.0f;
    static constexpr glm::vec2 BODY{336.0f, 350.0f};
    static constexpr float BODY_CELL = 58.0f;
    // By slot key: the cell's place on the figure (x, y) and the figure point its dashed line joins.
    static inline const std::map<std::string, glm::vec4, std::less<>> BODY_SLOTS = {
        {"helmet", {236, 14, 185, 50}}, {"cloak", {236, 104, 200, 95}}, {"offhand", {262, 196, 222, 166}},
        {"armor", {40, 104, 152, 124}}, {"weapon", {14, 196, 114, 166}}, {"boots", {40, 284, 152, 282}}};
    static inline const std::map<std::string, Color, std::less<>> FIG = {
        {"skin", t_detail::rgb(0xf0c49a)}, {"hat", t_detail::rgb(0x9aa3ad)}, {"body", t_detail::rgb(0x8f99a4)},
        {"arm", t_detail::rgb(0x8a5a33)},  {"leg", t_detail::rgb(0x5b3a22)}, {"boot", t_detail::rgb(0x3a2414)},
        {"glow", Color(1.0f, 0.79f, 0.3f, 0.45f)}};
    static constexpr float NPC_FACE = 80.0f;
    static constexpr float PICK_W_MIN = 300.0f;
    static constexpr float PICK_W_MAX = 380.0f;
    static constexpr float PICK_PORT_H = 0.4f;
    static constexpr float PICK_AVA = 76.0f;
    static constexpr float PICK_BTN_W = 280.0f;
    static constexpr float PICK_BTN_H = 64.0f;
    static constexpr float PICK_BTN_FS = 24.0f;
    static constexpr Color PICK_BG_TOP = Color(0.16f, 0.11f, 0.07f);
    static constexpr Color PICK_BG_BOT = Color(0.07f, 0.1f, 0.07f);
    static constexpr float PICK_CAM_FOV = 30.0f;
    static constexpr float PICK_CAM_Z = 5.4f;
    static constexpr float PICK_SPIN = 0.012f;
    static constexpr float SWITCH_W = 98.0f;
    static constexpr float SWITCH_H = 32.0f;

    // ---- lookups of the keyed tables, with their stated fallbacks ----
    // A target-frame mark's colour; kinds without an entry take INK.
    static Color mark(std::string_view kind);
    // A minimap pixel by mask character; characters without an entry take ".".
    static Color mm(std::string_view cell);
    // An arena rune's colour (white for unknown kinds) and name ("Руна", or "руна" inside a sentence).
    static Color rune_col(std::string_view kind);
    static std::string rune_name(std::string_view kind, bool in_sentence = false);
    // A name tag's colour by arena rank colour: 1..3 read NAME_RIST, anything else NAME_OTH.
    static Color name_rist(int rank_colour);
    // The zone caption's colour; unknown keys take ZONE_NONE.
    static Color zone(std::string_view key);
};

}  // namespace olg::ui
