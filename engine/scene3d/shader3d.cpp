/*
 * Splits a snippet into pieces without a full GLSL parser. The constructor runs parse(), which
 * blanks the comments, cuts the text into top-level items by bracket depth and sorts each into
 * uniforms, an entry body or shared code. Uniform lines go on to parse_uniform(), which reads them
 * token by token and checks a default value against the declared type. The first error ends the
 * parse and the constructor logs it, leaving the pieces gathered so far in place.
 */
#include "engine/scene3d/shader3d.h"

#include <atomic>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace olg {

namespace {

// Starts at 1, so the 0 that id_ defaults to is not handed out first. Being atomic, it gives
// shaders constructed on different threads different ids.
std::atomic<uint64_t> g_next_id{1};

// The result is a view into the caller's text, which must outlive it. The casts are needed because
// std::isspace is undefined for a negative char, as a UTF-8 byte can be.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool is_identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Takes the next identifier or punctuation character off the front.
std::string_view next_token(std::string_view& s) {
    s = trim(s);
    if (s.empty()) return {};
    // Punctuation comes off one character at a time and identifiers whole: "amp = 0.5" yields
    // "amp", then "=". An empty token means the text has run out.
    size_t n = 1;
    if (is_identifier_char(s[0])) {
        while (n < s.size() && is_identifier_char(s[n])) ++n;
    }
    const std::string_view token = s.substr(0, n);
    s.remove_prefix(n);
    return token;
}

// Comments become spaces, line feeds stay, so the rest keeps its shape.
std::string strip_comments(std::string_view code) {
    std::string out(code);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '/' && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out[i] == '/' && out[i + 1] == '*') {
            size_t j = i;
            while (j + 1 < out.size() && !(out[j] == '*' && out[j + 1] == '/')) {
                if (out[j] != '\n') out[j] = ' ';
                ++j;
            }
            // Blanks the closing pair. For a comment that is never closed, j stops on the last
            // character and the min keeps the loop inside the string.
            for (size_t k = j; k < std::min(j + 2, out.size()); ++k) out[k] = ' ';
            // Leaves i on the closing slash, which the loop's own ++i then steps past.
            i = j + 1;
        }
    }
    return out;
}

std::optional<UniformType> type_of(std::string_view word) {
    if (word == "float") return UniformType::float_;
    if (word == "int") return UniformType::int_;
    if (word == "bool") return UniformType::bool_;
    if (word == "vec2") return UniformType::vec2;
    if (word == "vec3") return UniformType::vec3;
    if (word == "vec4") return UniformType::vec4;
    if (word == "mat4") return UniformType::mat4;
    if (word == "sampler2D") return UniformType::sampler2d;
    return std::nullopt;
}

std::optional<float> parse_float(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.back() == 'f') text.remove_suffix(1);
    float value = 0.0f;
    const char* begin = text.data();
    // std::from_chars accepts a minus sign but no leading plus, so the plus is skipped by hand.
    if (!text.empty() && text.front() == '+') ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // The number must use up the whole text, so "1.0 2" is refused instead of being read as 1.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// "0.5", "2", "true", "vec3(1.0, 0.5, 0.0)", "vec4(1.0)".
std::optional<ShaderValue> parse_default(std::string_view text, UniformType type) {
    text = trim(text);
    if (type == UniformType::bool_) {
        if (text == "true") return true;
        if (text == "false") return false;
        return std::nullopt;
    }
    if (type == UniformType::float_ || type == UniformType::int_) {
        const auto v = parse_float(text);
        if (!v) return std::nullopt;
        // Ints are read as floats and lose their fraction: "2.7" gives 2.
        if (type == UniformType::int_) return int(*v);
        return *v;
    }
    const int size = type == UniformType::vec2 ? 2 : type == UniformType::vec3 ? 3 : type == UniformType::vec4 ? 4 : 0;
    // mat4 and sampler2D end here, so writing a default for either is an error.
    if (size == 0) return std::nullopt;
    const std::string prefix = fmt::format("vec{}", size);
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    text.remove_prefix(prefix.size());
    text = trim(text);
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::vector<float> values;
    while (true) {
        const size_t comma = text.find(',');
        const auto v = parse_float(text.substr(0, comma));
        if (!v) return std::nullopt;
        values.push_back(*v);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // One number fills every component, as in GLSL: vec4(1.0) becomes four ones. Otherwise the
    // count must match, so vec3(1.0, 0.5) is refused.
    if (values.size() == 1) values.assign(size_t(size), values[0]);
    if (int(values.size()) != size) return std::nullopt;
    if (size == 2) return glm::vec2(values[0], values[1]);
    if (size == 3) return glm::vec3(values[0], values[1], values[2]);
    return glm::vec4(values[0], values[1], values[2], values[3]);
}

std::string_view entry_name(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::sky: return "sky";
        case ShaderKind::post: return "post";
        case ShaderKind::surface: break;
    }
    return "fragment";
}

}  // namespace

Shader3D::Shader3D(std::string name, std::string_view code, ShaderKind kind)
    : name_(std::move(name)), kind_(kind), id_(g_next_id++) {
    parse(code);
    if (!error_.empty()) logf_error("shader {}: {}", name_, error_);
}

const UniformDecl* Shader3D::uniform(std::string_view name) const {
    // The pointer leads into uniforms_, which parse_uniform() may reallocate while parsing, so it
    // is only steady once the constructor is done.
    for (const UniformDecl& u : uniforms_)
        if (u.name == name) return &u;
    return nullptr;
}

// Takes one declaration without its semicolon. On success it appends to both uniforms_ and
// uniform_glsl_; on failure it sets error_ and adds nothing.
bool Shader3D::parse_uniform(std::string_view statement) {
    std::string_view rest = statement;
    next_token(rest);  // "uniform"
    std::string_view word = next_token(rest);
    while (word == "lowp" || word == "mediump" || word == "highp") word = next_token(rest);
    const std::optional<UniformType> type = type_of(word);
    if (!type) {
        error_ = fmt::format("uniform of unknown type '{}'", word);
        return false;
    }
    UniformDecl decl;
    decl.type = *type;
    decl.name = std::string(next_token(rest));
    // next_token() may have returned punctuation or a number, so the first character must be a
    // letter; a leading underscore is refused too. rfind with position 0 tests only the start of
    // the name.
    if (decl.name.empty() || !std::isalpha(static_cast<unsigned char>(decl.name[0])) ||
        decl.name.rfind("olg_", 0) == 0 || decl.name.rfind("gl_", 0) == 0) {
        error_ = fmt::format("uniform with a bad name '{}'", decl.name);
        return false;
    }
    if (uniform(decl.name)) {
        error_ = fmt::format("uniform '{}' declared twice", decl.name);
        return false;
    }
    rest = trim(rest);
    // What is left is ": hints = default", both parts optional. Without an equals sign, substr(0,
    // npos) takes everything as hints, so an array size or a second name after a comma is reported
    // as unexpected.
    const size_t equals = rest.find('=');
    std::string_view hints = trim(rest.substr(0, equals));
    if (!hints.empty()) {
        if (hints.front() != ':') {
            error_ = fmt::format("uniform '{}': unexpected '{}'", decl.name, hints);
            return false;
        }
        hints.remove_prefix(1);
        while (!trim(hints).empty()) {
            const size_t comma = hints.find(',');
            const std::string_view hint = trim(hints.substr(0, comma));
            if (hint == "colour" && (decl.type == UniformType::vec3 || decl.type == UniformType::vec4)) {
                decl.colour = true;
            } else if (hint == "global") {
                decl.global = true;
            } else {
                error_ = fmt::format("uniform '{}': unknown hint '{}'", decl.name, hint);
                return false;
            }
            if (comma == std::string_view::npos) break;
            hints.remove_prefix(comma + 1);
        }
    }
    if (equals != std::string_view::npos) {
        decl.default_value = parse_default(rest.substr(equals + 1), decl.type);
        if (!decl.default_value) {
            error_ = fmt::format("uniform '{}': default value '{}' does not fit its type", decl.name,
                                 trim(rest.substr(equals + 1)));
            return false;
        }
    }
    // Only type and name reach the GLSL. GLES 3.0 allows no initialisers on uniforms, so the
    // default stays in the UniformDecl.
    uniform_glsl_ += fmt::format("uniform {} {};\n", uniform_type_name(decl.type), decl.name);
    uniforms_.push_back(std::move(decl));
    return true;
}

void Shader3D::parse(std::string_view code) {
    const std::string text = strip_comments(code);
    const std::string_view main_name = entry_name(kind_);
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        bool item_ends = false;
        // Braces and parentheses share one depth, so semicolons in a struct body or a for header
        // do not end an item, and the ")" of a parameter list does not cut a function from its
        // body.
        if (c == '{' || c == '(') {
            ++depth;
        } else if (c == '}' || c == ')') {
            if (--depth < 0) {
                error_ = "unbalanced braces";
                return;
            }
            item_ends = depth == 0 && c == '}';
        } else if (c == ';' && depth == 0) {
            item_ends = true;
        }
        // The last character also closes an item at depth 0, so a final uniform without its
        // semicolon is still read.
        if (!item_ends && i + 1 < text.size()) continue;
        if (!item_ends && depth != 0) break;  // the text ends inside braces
        const std::string_view item = trim(std::string_view(text).substr(start, i + 1 - start));
        start = i + 1;
        if (item.empty()) continue;
        std::string_view head = item;
        const std::string_view first = next_token(head);
        if (first == "uniform") {
            std::string_view statement = item;
            if (statement.back() == ';') statement.remove_suffix(1);
            if (!parse_uniform(statement)) return;
            continue;
        }
        if (first == "void") {
            const std::string_view fname = next_token(head);
            // In a sky or post shader, vertex() is an ordinary helper and goes to the shared code.
            const bool is_vertex = fname == "vertex" && kind_ == ShaderKind::surface;
            if (is_vertex || fname == main_name) {
                const size_t open = item.find('{');
                const size_t close = item.rfind('}');
                if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
                    error_ = fmt::format("function {} has no body", fname);
                    return;
                }
                // Only the text between the outer braces is kept; the signature is dropped. If an
                // entry function is defined twice, the later body replaces the earlier one.
                std::string body(item.substr(open + 1, close - open - 1));
                if (is_vertex) {
                    vertex_body_ = std::move(body);
                    has_vertex_ = true;
                } else {
                    main_body_ = std::move(body);
                }
                continue;
            }
        }
        // A struct was already stored at its closing brace, followed by a line feed. The lone
        // semicolon overwrites that line feed, turning "}" into "};".
        if (item == ";" && !shared_code_.empty()) {
            shared_code_.back() = ';';  // the end of a struct declaration
            shared_code_ += '\n';
            continue;
        }
        shared_code_ += std::string(item);
        shared_code_ += '\n';
    }
    if (depth != 0) error_ = "unbalanced braces";
}

}  // namespace olg
