// UiGallery: the development screen "Витрина частей" with one of each interface-kit part, filled
// from the live hero where it can, to judge the kit's look in the game's theme on desktop and
// phones. It only builds itself; its parts react as anywhere and nothing is sent. The window
// manager opens it only from "--ui=gallery" or the launch string's "#u=gallery".
//
// Line for the input driver: "L11a gallery paper bag=%d stacks=%d".
#pragma once

#include <nlohmann/json.hpp>

#include "engine/ui/box_container.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/scroll_container.h"

namespace olg::game {

class UiGallery : public VBoxContainer {
public:
    static constexpr int BAG_CELLS = 6;
    static constexpr int GEMS = 120;

    UiGallery();

    // Every stack of the hero's "stacks", all categories in order.
    static nlohmann::json all_stacks(const nlohmann::json& view);
    // The shop row's copy of an item: "sub" "Тир %d" (1 without a tier) and the price.
    static nlohmann::json shop_copy(const nlohmann::json& item, int price, const char* why = nullptr);

protected:
    void ready() override;

private:
    void heading(const char* text);
    FlowContainer* row(const char* name);

    VBoxContainer* list_ = nullptr;
};

}  // namespace olg::game
