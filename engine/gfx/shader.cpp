/*
 * Builds a GL program from a vertex and a fragment body and sets its uniforms by name. The
 * constructor puts a shared head before both bodies, compiles, links and stores program_ last, so
 * a failure leaves it 0 with the reason in error_. The setters look names up through a cache and
 * skip those the program lacks. They write to the program in use, so use() has to come first;
 * bind_uniform_block names its program and needs no such call.
 */
#include "engine/gfx/shader.h"

#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/gfx/gl_caps.h"

namespace olg {

namespace {

std::string info_log(GLuint object, bool is_program) {
    GLint length = 0;
    if (is_program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length counts the closing null character, so 1 is an empty log.
    if (length <= 1) return "(no message)";
    // Zero-filled with a spare byte, so the text is terminated even if the driver writes nothing.
    std::vector<char> text(size_t(length) + 1, '\0');
    if (is_program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    std::string out(text.data());
    while (!out.empty() && (out.back() == '\n' || out.back() == '\0')) out.pop_back();
    return out;
}

// On success the caller owns the returned shader; on failure it is already deleted, error holds
// the log and the result is 0.
GLuint compile_stage(GLenum stage, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    const GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = info_log(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Shader::Shader(std::string name, std::string_view vertex_body, std::string_view fragment_body,
               std::string_view defines)
    : name_(std::move(name)) {
    if (!gl_ready()) {
        error_ = "no GL context";
        logf_error("shader {}: no GL context", name_);
        return;
    }
    std::string head(gl_caps().glsl_prelude());
    // The defines follow the prelude and precede both bodies, so either stage can test them.
    head += defines;
    // Without the line break, defines ending in "#define A 1" would run into the stage's own
    // #define on the same line.
    if (!defines.empty() && defines.back() != '\n') head += '\n';
    const std::string vertex_source = head + "#define VERTEX 1\n" + std::string(vertex_body);
    const std::string fragment_source = head + "#define FRAGMENT 1\n" + std::string(fragment_body);

    const GLuint vertex = compile_stage(GL_VERTEX_SHADER, vertex_source, error_);
    if (!vertex) {
        logf_error("shader {}: vertex stage does not compile: {}", name_, error_);
        return;
    }
    const GLuint fragment = compile_stage(GL_FRAGMENT_SHADER, fragment_source, error_);
    if (!fragment) {
        logf_error("shader {}: fragment stage does not compile: {}", name_, error_);
        // The vertex stage did compile and is not attached to a program yet, so it is freed by
        // hand.
        glDeleteShader(vertex);
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL keeps an attached shader until its program goes, so both can be given up here whether or
    // not the link worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error_ = info_log(program, true);
        logf_error("shader {}: does not link: {}", name_, error_);
        // Not in program_ yet, so release() would not find it.
        glDeleteProgram(program);
        return;
    }
    program_ = program;
}

Shader::~Shader() { release(); }

Shader::Shader(Shader&& other) noexcept
    : name_(std::move(other.name_)),
      error_(std::move(other.error_)),
      program_(other.program_),
      locations_(std::move(other.locations_)) {
    // Leaves the moved-from shader without a program, so its destructor deletes nothing.
    other.program_ = 0;
}

Shader& Shader::operator=(Shader&& other) noexcept {
    if (this != &other) {
        // Frees this shader's own program before its id is overwritten.
        release();
        name_ = std::move(other.name_);
        error_ = std::move(other.error_);
        program_ = other.program_;
        locations_ = std::move(other.locations_);
        other.program_ = 0;
    }
    return *this;
}

void Shader::release() {
    if (program_ && gl_ready()) glDeleteProgram(program_);
    program_ = 0;
    // Locations hold for one program only, so the cache goes with it.
    locations_.clear();
}

// For a shader that failed to build this binds program 0, which is no program.
void Shader::use() const { glUseProgram(program_); }

int Shader::location(std::string_view uniform) const {
    if (!program_) return -1;
    if (const auto found = locations_.find(uniform); found != locations_.end()) return found->second;
    // GL wants a null-terminated name, which a string_view does not promise.
    const std::string key(uniform);
    const int where = glGetUniformLocation(program_, key.c_str());
    // A missing name is cached too, as -1, so GL is asked about it only once.
    locations_.emplace(key, where);
    return where;
}

// Serves samplers as well, where the value is the texture unit.
void Shader::set(std::string_view uniform, int value) const {
    if (const int where = location(uniform); where >= 0) glUniform1i(where, value);
}

void Shader::set(std::string_view uniform, float value) const {
    if (const int where = location(uniform); where >= 0) glUniform1f(where, value);
}

void Shader::set(std::string_view uniform, glm::vec2 value) const {
    if (const int where = location(uniform); where >= 0) glUniform2fv(where, 1, glm::value_ptr(value));
}

void Shader::set(std::string_view uniform, glm::vec3 value) const {
    if (const int where = location(uniform); where >= 0) glUniform3fv(where, 1, glm::value_ptr(value));
}

void Shader::set(std::string_view uniform, glm::vec4 value) const {
    if (const int where = location(uniform); where >= 0) glUniform4fv(where, 1, glm::value_ptr(value));
}

void Shader::set(std::string_view uniform, const glm::mat4& value) const {
    // glm stores matrices column by column as GL expects, so no transpose is asked for.
    if (const int where = location(uniform); where >= 0) glUniformMatrix4fv(where, 1, GL_FALSE, glm::value_ptr(value));
}

void Shader::bind_uniform_block(std::string_view block, uint32_t binding) const {
    if (!program_) return;
    const std::string key(block);
    const GLuint index = glGetUniformBlockIndex(program_, key.c_str());
    // Unlike a missing uniform, a missing block is logged.
    if (index == GL_INVALID_INDEX) {
        logf_error("shader {}: no uniform block {}", name_, key);
        return;
    }
    // The binding is kept in the program, so it need not be set again for each draw; the buffer
    // has to be bound to the same index.
    glUniformBlockBinding(program_, index, binding);
}

}  // namespace olg
