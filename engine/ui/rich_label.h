// RichLabel: a text of runs, some bold, some coloured, wrapped at spaces to its width.
//
//   auto* line = chat->make_child<RichLabel>();
//   line->set_markup("[b]Система:[/b] [color=#7fd65c]+120 золота[/color]");
//   line->append_text(player_name, {.bold = true, .color = Color::hex("#ffe6a8")});  // never parsed
//
// Markup: [b]…[/b] and [color=#rrggbb]…[/color] (any colour Color::parse reads), nested freely;
// [lb] is a literal "[". A tag it does not know, or a stray closing tag, is kept as plain text.
// Text from outside (names, chat) goes through append_text() or escape(), so it can never
// style itself. "\n" always breaks a line.
//
// Theme "RichLabel": colour "font_color"; font "bold" of the theme for bold runs (without one,
// the regular font drawn with a thin outline of its own colour); constant "line_spacing" (0).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/control.h"

namespace olg {

class Font;

// The look of one run of a RichLabel.
struct RichStyle {
    bool bold = false;
    std::optional<Color> color;  // none: the theme's font colour

    bool operator==(const RichStyle&) const = default;
};

class RichLabel : public Control {
public:
    using Style = RichStyle;
    struct Run {
        std::string text;
        Style style;
    };

    explicit RichLabel(std::string name = "RichLabel");

    std::string_view theme_type() const override { return "RichLabel"; }

    // Replaces the text with the parsed markup.
    void set_markup(std::string_view markup);
    // Adds plain text (no markup read) in one style.
    void append_text(std::string_view text, const RichStyle& style = RichStyle());
    void clear();
    const std::vector<Run>& runs() const { return runs_; }
    // The text without styles.
    std::string plain_text() const;
    // The text as markup that shows it literally.
    static std::string escape(std::string_view text);

    void set_autowrap(bool on);
    bool autowrap() const { return wrap_; }

    // One laid-out piece: a run's text on one line (tests and custom drawing).
    struct Piece {
        size_t line = 0;
        float x = 0.0f;
        float width = 0.0f;
        std::string text;
        Style style;
    };
    const std::vector<Piece>& pieces() const;
    size_t line_count() const;

    glm::vec2 minimum_size() const override;

protected:
    void draw(Canvas& canvas) override;
    float height_for_width(float width) const override;
    void size_changed() override;
    void theme_changed() override;

private:
    const Font* font_for(const Style& style) const;
    std::vector<Piece> lay_out(float width) const;
    // Lines taken by laid-out pieces: an empty text still takes one.
    static size_t lines_of(const std::vector<Piece>& pieces);
    float line_height() const;
    void changed();

    std::vector<Run> runs_;
    bool wrap_ = true;
    mutable std::vector<Piece> pieces_;
    mutable float pieces_width_ = -1.0f;
    mutable bool pieces_valid_ = false;
};

}  // namespace olg
