/*
 * Reads a JSON theme document into maps of types and fonts, answers lookups from them, and writes
 * them back as JSON. A load goes through the text reader and the JSON parser to assign(), which
 * empties the maps, loads the fonts and hands each type record to read_type(). Lookups that honour
 * inheritance share one walk from a type through its bases; nothing is flattened at load, so an
 * edit to a base shows at the next lookup in the types under it. The setters change one entry and
 * emit changed, while own_style_box() hands out a box for editing and emits nothing.
 */
#include "engine/ui/theme.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/io/content_fs.h"
#include "engine/io/json_read.h"
#include "engine/ui/style_box_empty.h"
#include "engine/ui/style_box_flat.h"
#include "engine/ui/style_box_registry.h"

namespace olg {

namespace {

std::optional<std::string> read_content_text(const std::string_view path) { return ContentFs::read_text(path); }

// A function-local static is made on first use, so load() works even from another file's static
// initialiser. It is returned by reference because set_text_reader() replaces it in place, for
// every later load.
Theme::TextReader& reader() {
    static Theme::TextReader r = read_content_text;
    return r;
}

// Type chains longer than this are taken as a mistake in the file.
constexpr size_t kMaxChain = 32;

// The type and its bases, nearest first, cycles and over-long chains cut: `visit(name, record)`
// for each name, the record null for a name the theme does not hold (the walk ends there).
template <typename Types, typename Visit>
void walk_chain(const Types& types, const std::string_view type, const Visit& visit) {
    // Holds views into the caller's string and the records' base strings, so a visitor must not
    // change the types during the walk.
    std::set<std::string_view> seen;
    std::string_view name = type;
    // The insert comes last and fails on a name already seen, which ends a cycle: with A based on
    // B and B on A, the walk visits A, then B, and stops at the second A.
    for (size_t steps = 0; !name.empty() && steps < kMaxChain && seen.insert(name).second; ++steps) {
        const auto it = types.find(name);
        visit(name, it == types.end() ? nullptr : &it->second);
        if (it == types.end()) break;
        name = it->second.base;
    }
}

// Checks the value as a double before narrowing it: 2e7 or an infinity gives nullopt. The limit
// also keeps a constant read from a document well within int for the rounding in constant_or().
std::optional<float> finite(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = as_num(v, 0.0);
    if (!std::isfinite(d) || std::fabs(d) > 1e7) return std::nullopt;
    return static_cast<float>(d);
}

}  // namespace

void Theme::set_text_reader(TextReader r) {
    // An empty function restores the default reader; calling an empty std::function in load()
    // would throw.
    reader() = r ? std::move(r) : TextReader(read_content_text);
}

std::shared_ptr<Theme> Theme::load(const std::string_view content_path) {
    const auto text = reader()(content_path);
    if (!text) {
        log_error(fmt::format("theme: cannot read \"{}\"", content_path));
        return nullptr;
    }
    const auto doc = parse_json(*text);
    // assign() refuses a non-object as well, but only this place knows the path to put in the log.
    if (!doc || !doc->is_object()) {
        log_error(fmt::format("theme: \"{}\" is not a JSON object", content_path));
        return nullptr;
    }
    return from_json(*doc);
}

// Null only when the document is not an object; a document with some bad entries still gives a
// theme.
std::shared_ptr<Theme> Theme::from_json(const nlohmann::json& document) {
    auto theme = std::make_shared<Theme>();
    if (!theme->assign(document)) return nullptr;
    return theme;
}

std::shared_ptr<Theme> Theme::fallback() {
    // Every caller gets this one object, so an edit through any of the pointers is seen by all of
    // them.
    static const std::shared_ptr<Theme> theme = [] {
        // In these nested braces, a list made up wholly of pairs that start with a string becomes
        // a JSON object, and other lists, such as the four margins, become arrays.
        const nlohmann::json doc = {
            {"fonts", {{"default", {{"file", "fonts/PTS55F.ttf"}, {"fallback", {"fonts/DejaVuSans.ttf"}}}},
                       {"bold", {{"file", "fonts/PTS75F.ttf"}, {"fallback", {"fonts/DejaVuSans.ttf"}}}}}},
            {"default_font_size", 16},
            {"types",
             {{"Panel", {{"styles", {{"panel", {{"kind", "flat"}, {"bg", "#2b2b2b"}, {"radius", 4}}}}}}},
              {"PanelContainer", {{"base", "Panel"}}},
              {"Label", {{"colors", {{"font_color", "#e6e6e6"}, {"font_outline_color", "#000000"}}},
                         {"constants", {{"outline_size", 0}, {"line_spacing", 0}}}}},
              {"Button",
               {{"styles",
                 {{"normal", {{"kind", "flat"}, {"bg", "#4a4a4a"}, {"radius", 4}, {"margins", {10, 6, 10, 6}}}},
                  {"hover", {{"kind", "flat"}, {"bg", "#5a5a5a"}, {"radius", 4}, {"margins", {10, 6, 10, 6}}}},
                  {"pressed", {{"kind", "flat"}, {"bg", "#3a3a3a"}, {"radius", 4}, {"margins", {10, 6, 10, 6}}}},
                  {"disabled", {{"kind", "flat"}, {"bg", "#3a3a3a80"}, {"radius", 4}, {"margins", {10, 6, 10, 6}}}},
                  {"focus", {{"kind", "empty"}}}}},
                {"colors", {{"font_color", "#e6e6e6"}, {"font_disabled_color", "#e6e6e680"}}},
                {"constants", {{"h_separation", 4}, {"icon_max_width", 0}}}}},
              {"LineEdit",
               {{"styles",
                 {{"normal", {{"kind", "flat"}, {"bg", "#1e1e1e"}, {"border", 1}, {"border_color", "#5a5a5a"},
                              {"radius", 3}, {"margins", {8, 4, 8, 4}}}},
                  {"focus", {{"kind", "flat"}, {"draw_center", false}, {"border", 1}, {"border_color", "#c8962e"},
                             {"radius", 3}}}}},
                {"colors", {{"font_color", "#e6e6e6"}, {"font_placeholder_color", "#e6e6e666"},
                            {"caret_color", "#ffffff"}, {"selection_color", "#c8962e66"}}}}},
              {"ProgressBar",
               {{"styles", {{"background", {{"kind", "flat"}, {"bg", "#1e1e1e"}, {"radius", 3}}},
                            {"fill", {{"kind", "flat"}, {"bg", "#c8962e"}, {"radius", 3}}}}},
                {"colors", {{"font_color", "#e6e6e6"}}}}},
              {"ScrollContainer", {{"styles", {{"panel", {{"kind", "empty"}}}}}}},
              {"HSeparator", {{"styles", {{"separator", {{"kind", "line"}, {"color", "#5a5a5a"}}}}},
                              {"constants", {{"separation", 4}}}}},
              {"VSeparator", {{"styles", {{"separator", {{"kind", "line"}, {"color", "#5a5a5a"}, {"vertical", true}}}}},
                              {"constants", {{"separation", 4}}}}},
              {"BoxContainer", {{"constants", {{"separation", 4}}}}},
              {"HBoxContainer", {{"base", "BoxContainer"}}},
              {"VBoxContainer", {{"base", "BoxContainer"}}},
              {"GridContainer", {{"constants", {{"h_separation", 4}, {"v_separation", 4}}}}},
              {"FlowContainer", {{"constants", {{"h_separation", 4}, {"v_separation", 4}}}}},
              {"MarginContainer",
               {{"constants", {{"margin_left", 0}, {"margin_top", 0}, {"margin_right", 0}, {"margin_bottom", 0}}}}}}}};
        auto t = std::make_shared<Theme>();
        t->assign(doc);
        return t;
    }();
    return theme;
}

bool Theme::assign(const nlohmann::json& document) {
    // Checked before anything is cleared, so a refused document leaves the old content in place
    // and emits no signal.
    if (!document.is_object()) {
        log_error("theme: the document is not an object");
        return false;
    }
    // Clearing drops the theme's hold on its boxes and fonts: raw pointers from earlier lookups
    // may dangle after this, while shared pointers keep theirs alive.
    types_.clear();
    fonts_.clear();
    extra_ = nlohmann::json::object();
    // The names excluded here must match the keys read below. A key that is both read and kept in
    // extra_ would have its old value written over the current one by to_json().
    for (const auto& [key, value] : document.items())
        if (key != "fonts" && key != "default_font_size" && key != "types") extra_[key] = value;
    // Sizes outside the range are pulled to its ends: 0 becomes 1 and 1000 becomes 512.
    default_font_size_ = std::clamp(num(document, "default_font_size", 16.0f), 1.0f, 512.0f);
    for (const auto& [name, entry] : obj(document, "fonts").items()) {
        const std::string file = str(entry, "file", "");
        if (file.empty()) {
            log_error(fmt::format("theme: font \"{}\" names no file", name));
            continue;
        }
        // The main face stays first and the fallbacks follow in order; to_json() relies on this to
        // split the list into "file" and "fallback" again.
        std::vector<std::string> files{file};
        for (const auto& f : arr(entry, "fallback"))
            if (f.is_string()) files.push_back(f.get<std::string>());
        auto font = Font::load(file, std::vector<std::string>(files.begin() + 1, files.end()));
        // The entry is stored whatever the load returned, so its paths are written back even if
        // the font pointer is null.
        fonts_[name] = FontEntry{std::move(font), std::move(files)};
    }
    for (const auto& [name, record] : obj(document, "types").items()) {
        if (!record.is_object()) {
            log_error(fmt::format("theme: type \"{}\" is not an object", name));
            continue;
        }
        // A base may come later in the document than the types that name it, since bases are
        // looked up by name only when a lookup walks the chain.
        read_type(name, record);
    }
    // Emitted once, after fonts and types are both in, so listeners never look things up in a
    // half-filled theme.
    changed.emit();
    return true;
}

void Theme::read_type(const std::string_view name, const nlohmann::json& record) {
    // The entry is made even for an empty record, so has_type() is true for it.
    Type& t = types_[std::string(name)];
    // Must list each key read below. One left out would also land in extra, and to_json() writes
    // extra last, over the typed value.
    static const std::set<std::string_view> known = {"base", "styles", "colors", "constants", "font", "font_size"};
    for (const auto& [key, value] : record.items())
        if (!known.contains(key)) t.extra[key] = value;
    t.base = str(record, "base", "");
    // Only a type based directly on itself is dropped here; longer cycles are stored as they are
    // and cut during the walk.
    if (t.base == name) t.base.clear();
    for (const auto& [state, box_record] : obj(record, "styles").items()) {
        // A box that cannot be made leaves no entry for the state, so a lookup goes on to the
        // base's box.
        if (auto box = StyleBoxRegistry::create(box_record))
            t.styles[state] = std::move(box);
        else
            log_error(fmt::format("theme: {} style \"{}\" skipped", name, state));
    }
    for (const auto& [key, value] : obj(record, "colors").items()) {
        // The string test must come first, because get_ref throws on a value of another type.
        const auto c = value.is_string() ? Color::parse(value.get_ref<const std::string&>()) : std::nullopt;
        if (c)
            t.colors[key] = *c;
        else
            log_error(fmt::format("theme: {} colour \"{}\" is not a colour", name, key));
    }
    for (const auto& [key, value] : obj(record, "constants").items()) {
        if (const auto v = finite(value))
            t.constants[key] = *v;
        else
            log_error(fmt::format("theme: {} constant \"{}\" is not a number", name, key));
    }
    // The name is not checked against the fonts here; font() resolves it at each lookup.
    t.font = str(record, "font", "");
    if (record.contains("font_size")) {
        // 600 is cut to 512, while 0 or a negative size is logged and left unset, so font_size()
        // goes on to the base.
        if (const auto v = finite(record["font_size"]); v && *v > 0.0f)
            t.font_size = std::min(*v, 512.0f);
        else
            log_error(fmt::format("theme: {} font_size is not a size", name));
    }
}

// Only a type's own values are written, never inherited ones, so loading the result keeps the
// inheritance. The ordered JSON keeps the order of insertion: "base" first in a record, unread
// keys last, and types and fonts sorted by name as their maps are.
nlohmann::ordered_json Theme::to_json() const {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    nlohmann::ordered_json fonts = nlohmann::ordered_json::object();
    for (const auto& [name, entry] : fonts_) {
        // A font given to set_font() without files has no path to write, so it is left out.
        if (entry.files.empty()) continue;
        nlohmann::ordered_json f = {{"file", entry.files.front()}};
        if (entry.files.size() > 1) f["fallback"] = std::vector<std::string>(entry.files.begin() + 1, entry.files.end());
        fonts[name] = std::move(f);
    }
    doc["fonts"] = std::move(fonts);
    doc["default_font_size"] = default_font_size_;
    nlohmann::ordered_json types = nlohmann::ordered_json::object();
    for (const auto& [name, t] : types_) {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        if (!t.base.empty()) record["base"] = t.base;
        if (!t.styles.empty()) {
            nlohmann::ordered_json styles = nlohmann::ordered_json::object();
            // Going through text turns the box's JSON into the ordered kind used for this
            // document.
            for (const auto& [state, box] : t.styles) styles[state] = nlohmann::ordered_json::parse(box->to_json().dump());
            record["styles"] = std::move(styles);
        }
        if (!t.colors.empty()) {
            nlohmann::ordered_json colors = nlohmann::ordered_json::object();
            for (const auto& [key, c] : t.colors) colors[key] = c.to_hex();
            record["colors"] = std::move(colors);
        }
        if (!t.constants.empty()) {
            nlohmann::ordered_json constants = nlohmann::ordered_json::object();
            for (const auto& [key, v] : t.constants) constants[key] = v;
            record["constants"] = std::move(constants);
        }
        if (!t.font.empty()) record["font"] = t.font;
        if (t.font_size) record["font_size"] = *t.font_size;
        for (const auto& [key, value] : t.extra.items()) record[key] = nlohmann::ordered_json::parse(value.dump());
        types[name] = std::move(record);
    }
    doc["types"] = std::move(types);
    for (const auto& [key, value] : extra_.items()) doc[key] = nlohmann::ordered_json::parse(value.dump());
    return doc;
}

// Keeps just the records that exist, so an unknown type gives an empty list and its lookups end in
// their fallbacks. The pointers refer to map nodes: adding other types leaves them valid, assign()
// does not.
std::vector<const Theme::Type*> Theme::chain(const std::string_view type) const {
    std::vector<const Type*> out;
    walk_chain(types_, type, [&out](std::string_view, const Type* t) {
        if (t) out.push_back(t);
    });
    return out;
}

const StyleBox* Theme::style_box(const std::string_view type, const std::string_view name) const {
    // The temporary shared pointer dies here, but the theme's own reference keeps the box alive
    // until that box is replaced or removed. Use style_box_shared() to hold a box longer.
    return style_box_shared(type, name).get();
}

std::shared_ptr<const StyleBox> Theme::style_box_shared(const std::string_view type, const std::string_view name) const {
    const auto types = chain(type);
    // The state is the outer loop, so the whole chain is searched for the exact state before its
    // fallback. If GoldButton has only "pressed" and its base Button has "hover_pressed", asking
    // GoldButton for "hover_pressed" gives Button's box.
    for (std::string_view state = name; !state.empty(); state = state_fallback(state)) {
        for (const Type* t : types)
            if (const auto it = t->styles.find(state); it != t->styles.end()) return it->second;
    }
    return nullptr;
}

const StyleBox& Theme::style_box_or_empty(const std::string_view type, const std::string_view name) const {
    static const StyleBoxEmpty empty;
    const StyleBox* box = style_box(type, name);
    return box ? *box : empty;
}

Margins Theme::content_margins(const std::string_view type, const std::string_view name) const {
    const StyleBox* box = style_box(type, name);
    return box ? box->content_margins() : Margins();
}

std::optional<Color> Theme::color(const std::string_view type, const std::string_view name) const {
    for (const Type* t : chain(type))
        if (const auto it = t->colors.find(name); it != t->colors.end()) return it->second;
    return std::nullopt;
}

Color Theme::color_or(const std::string_view type, const std::string_view name, const Color fallback) const {
    return color(type, name).value_or(fallback);
}

std::optional<float> Theme::constant(const std::string_view type, const std::string_view name) const {
    for (const Type* t : chain(type))
        if (const auto it = t->constants.find(name); it != t->constants.end()) return it->second;
    return std::nullopt;
}

// Rounds to the nearest integer with halves away from zero: 3.5 gives 4 and -2.5 gives -3. The
// type of the fallback picks the overload, 4 for this one and 4.0f for the float one; a double is
// ambiguous and does not compile.
int Theme::constant_or(const std::string_view type, const std::string_view name, const int fallback) const {
    const auto v = constant(type, name);
    return v ? static_cast<int>(std::lround(*v)) : fallback;
}

float Theme::constant_or(const std::string_view type, const std::string_view name, const float fallback) const {
    return constant(type, name).value_or(fallback);
}

std::shared_ptr<Font> Theme::font_named(const std::string_view name) const {
    const auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : it->second.font;
}

std::shared_ptr<Font> Theme::font(const std::string_view type) const {
    for (const Type* t : chain(type))
        if (!t->font.empty()) {
            // The nearest type that names a font decides. If that name gives no font, the search
            // goes straight to the default font and does not try the bases' fonts.
            if (auto f = font_named(t->font)) return f;
            break;
        }
    return default_font();
}

float Theme::font_size(const std::string_view type) const {
    for (const Type* t : chain(type))
        if (t->font_size) return *t->font_size;
    return default_font_size_;
}

bool Theme::has_type(const std::string_view type) const { return types_.contains(type); }

// Returns the stored name, which need not be a type this theme holds.
std::string Theme::base_of(const std::string_view type) const {
    const auto it = types_.find(type);
    return it == types_.end() ? std::string() : it->second.base;
}

std::vector<std::string> Theme::type_chain(const std::string_view type) const {
    std::vector<std::string> out;
    // Unlike chain(), this keeps a name the theme does not hold: an unknown "Foo" gives a list
    // with just "Foo".
    walk_chain(types_, type, [&out](const std::string_view name, const Type*) { out.emplace_back(name); });
    return out;
}

std::vector<std::string> Theme::type_names() const {
    std::vector<std::string> out;
    for (const auto& [name, t] : types_) out.push_back(name);
    return out;
}

// style_box_shared() repeats this until it returns an empty view and has no guard against cycles,
// so fallbacks must never lead back to an earlier state. The views point at literals and stay
// valid.
std::string_view Theme::state_fallback(const std::string_view state) {
    if (state == "hover_pressed") return "pressed";
    return {};
}

// Adds the type when it is missing, so setting a value on an unknown name creates it.
Theme::Type& Theme::type_for_edit(const std::string_view type) { return types_[std::string(type)]; }

// A null box removes the type's own entry, which lets the base's box show through again.
void Theme::set_style_box(const std::string_view type, const std::string_view name, std::shared_ptr<StyleBox> box) {
    if (box)
        type_for_edit(type).styles[std::string(name)] = std::move(box);
    else
        type_for_edit(type).styles.erase(std::string(name));
    changed.emit();
}

// Null also when the box is only inherited, so an edit cannot reach a base by accident. Changes to
// the box do show in types that inherit it and for holders of a shared pointer to it.
StyleBox* Theme::own_style_box(const std::string_view type, const std::string_view name) {
    const auto t = types_.find(type);
    if (t == types_.end()) return nullptr;
    const auto it = t->second.styles.find(name);
    return it == t->second.styles.end() ? nullptr : it->second.get();
}

void Theme::set_color(const std::string_view type, const std::string_view name, const Color color) {
    type_for_edit(type).colors[std::string(name)] = color;
    changed.emit();
}

void Theme::set_constant(const std::string_view type, const std::string_view name, const float value) {
    type_for_edit(type).constants[std::string(name)] = value;
    changed.emit();
}

void Theme::set_font_size(const std::string_view type, const float size) {
    type_for_edit(type).font_size = std::clamp(size, 1.0f, 512.0f);
    changed.emit();
}

void Theme::set_type_font(const std::string_view type, const std::string_view font_name) {
    // An empty name clears the type's own choice, and font() then asks the bases.
    type_for_edit(type).font = std::string(font_name);
    changed.emit();
}

void Theme::set_base(const std::string_view type, const std::string_view base) {
    // A type set as its own base gets none, as in read_type().
    type_for_edit(type).base = base == type ? std::string() : std::string(base);
    changed.emit();
}

void Theme::set_font(const std::string_view name, std::shared_ptr<Font> font, std::vector<std::string> files) {
    // Replaces the whole entry: leaving out the files drops the old paths, and to_json() then
    // skips the font.
    fonts_[std::string(name)] = FontEntry{std::move(font), std::move(files)};
    changed.emit();
}

void Theme::set_default_font_size(const float size) {
    default_font_size_ = std::clamp(size, 1.0f, 512.0f);
    changed.emit();
}

}  // namespace olg
