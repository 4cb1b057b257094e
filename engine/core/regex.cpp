/*
 * Wraps a compiled PCRE2 pattern and the match block its searches reuse; a failed compile leaves
 * an object that reports itself invalid.
 */
#include "engine/core/regex.h"

// Must precede the include: it maps the unsuffixed PCRE2 names to the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "engine/core/log.h"

namespace olg {

struct Regex::Compiled {
    pcre2_code* code = nullptr;
    pcre2_match_data* match = nullptr;
    ~Compiled() {
        if (match) pcre2_match_data_free(match);
        if (code) pcre2_code_free(code);
    }
};

Regex::Regex(std::string_view pattern) : pattern_(pattern), compiled_(std::make_unique<Compiled>()) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    // PCRE2_MATCH_INVALID_UTF lets text with broken UTF-8 be searched; a match can't span the bad
    // bytes.
    compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(),
                                    PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
    if (!compiled_->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        logf_error("regex {} does not compile at {}: {}", escape_log(pattern_), offset,
                   reinterpret_cast<const char*>(message));
        return;
    }
    compiled_->match = pcre2_match_data_create_from_pattern(compiled_->code, nullptr);
}

// Defaulted here, where Compiled is a complete type.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

// compiled_ is null after a move.
bool Regex::valid() const { return compiled_ && compiled_->code && compiled_->match; }

// Each search writes to the shared match block, so one object must not be searched by two threads
// at once.
bool Regex::search(std::string_view text) const {
    if (!valid()) return false;
    const int rc = pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                               compiled_->match, nullptr);
    return rc >= 0;
}

}  // namespace olg
