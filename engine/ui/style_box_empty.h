// The empty style box: draws nothing, keeps only its content margins. Kind "empty".
//   {"kind": "empty", "margins": [4, 4, 4, 4]}
#pragma once

#include "engine/ui/style_box.h"

namespace olg {

class StyleBoxEmpty final : public StyleBox {
public:
    static constexpr std::string_view kind_name = "empty";

    StyleBoxEmpty() = default;
    static std::shared_ptr<StyleBoxEmpty> from_json(const nlohmann::json& record);

    std::string_view kind() const override { return kind_name; }
    void draw(Canvas&, const Rect2&) const override {}
    std::shared_ptr<StyleBox> clone() const override { return std::make_shared<StyleBoxEmpty>(*this); }
};

}  // namespace olg
