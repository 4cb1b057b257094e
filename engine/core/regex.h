// Regex: a pattern compiled once (PCRE2, UTF and Unicode properties on, so "(?i)" folds Cyrillic),
// matched against outside text safely: text that is not valid UTF-8 simply never matches.
//
//   static const Regex idle("(?i)idle|stand");
//   if (idle.search(clip_name)) ...
//
// A pattern that does not compile is logged once and matches nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace olg {

class Regex {
public:
    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    bool valid() const;
    // True when the pattern matches anywhere in text.
    bool search(std::string_view text) const;
    const std::string& pattern() const { return pattern_; }

private:
    struct Compiled;
    std::string pattern_;
    std::unique_ptr<Compiled> compiled_;
};

}  // namespace olg
