// QualityParams: what one graphics-quality level costs: grass, post-processing tier, particles,
// heroes shown, and with the device class the render scale and shadow maps.
//
//   const QualityParams q = QualityParams::of(quality->lv(), Quality::mobile());
//   atmo->set_q(q);
//
// A level's row of LV, overwritten key by key by the same level's PHONE row on a phone, else by PC.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace olg::game {

struct QualityParams {
    struct LevelRow {
        std::string_view n;
        int grass;
        int pp;
        float px;
        int heroes;
    };
    struct DeviceRow {
        float scale;
        float sh;
        bool sh2;
        std::optional<int> grass;
    };

    static constexpr int LEVELS = 3;
    static constexpr std::array<LevelRow, LEVELS> LV{{
        {"Низкое", 0, 0, 0.0f, 15},
        {"Среднее", 7000, 1, 0.5f, 24},
        {"Высокое", 55000, 2, 1.0f, 30},
    }};
    static constexpr std::array<DeviceRow, LEVELS> PHONE{{
        {0.6f, 15.0f, false, std::nullopt},
        {0.7f, 20.0f, false, std::nullopt},
        {0.8f, 25.0f, false, 25000},
    }};
    static constexpr DeviceRow PC{1.0f, 35.0f, true, std::nullopt};

    std::string_view n = LV[1].n;
    int grass = LV[1].grass;
    int pp = LV[1].pp;
    float px = LV[1].px;
    int heroes = LV[1].heroes;
    float scale = PC.scale;
    float sh = PC.sh;
    bool sh2 = PC.sh2;

    // lv outside 0..2 is clamped.
    static QualityParams of(int lv, bool phone);
    static int clamp_level(int lv);
};

}  // namespace olg::game
