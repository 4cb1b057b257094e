/*
 * Turns glTF accessors into plain vectors of floats, glm vectors, matrices or integers. Each read
 * first goes through locate, which checks the accessor, its buffer view and its buffer against
 * each other and yields a Span; the loops after it then walk raw bytes with no bounds checks of
 * their own. Float-based reads share floats, which converts each component type to float, while
 * indices and joints take the integer path. A failed read logs the reason and returns false.
 */
#include "engine/scene3d/gltf_accessor.h"

#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/scene3d/gltf_tinygltf.h"

namespace olg {

// A checked view of one accessor's bytes. It owns nothing: base points into the model's buffer
// data, so it holds only while that data stays in place. Element i starts at base + i * stride,
// which may be further apart than the element is wide when attributes are interleaved.
struct GltfAccessor::Span {
    const unsigned char* base = nullptr;
    size_t stride = 0;
    size_t count = 0;
    int components = 0;
    int component_type = 0;
    bool normalized = false;
};

namespace {

// Types not listed, such as MAT2 and MAT3, give 0. No reader asks locate for 0 components, so they
// fail there as the wrong type.
int components_of(const int type) {
    switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;
    }
}

// 0 marks a component type the readers cannot decode; locate refuses it before any size
// arithmetic.
size_t component_size(const int component_type) {
    switch (component_type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
    }
}

// Copies through memcpy because an address built from file offsets may not be aligned for T, and a
// cast pointer would then be undefined behaviour.
template <typename T>
T load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// One component as a float, normalised integers scaled as glTF says.
float component(const unsigned char* p, const int type, const bool normalized) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return load<float>(p);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
        const float v = load<uint8_t>(p);
        return normalized ? v / 255.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        const float v = load<uint16_t>(p);
        return normalized ? v / 65535.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const float v = load<int8_t>(p);
        // The signed range has one more negative step than positive: -128 / 127 is about -1.008,
        // so the clamp brings it back to -1. The 16-bit case below does the same for -32768.
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
        const float v = load<int16_t>(p);
        return normalized ? std::max(v / 32767.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return static_cast<float>(load<uint32_t>(p));
    default: return 0.0f;
    }
}

// Widens an unsigned component without scaling, whatever the normalized flag says. Signed and
// float types would read as 0, but locate turns them away when integers_only is set.
uint32_t integer(const unsigned char* p, const int type) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return load<uint8_t>(p);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return load<uint16_t>(p);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return load<uint32_t>(p);
    default: return 0;
    }
}

}  // namespace

// Gives the count as the file declares it, without the checks of locate, so a nonzero result does
// not mean that a read will succeed. An index out of range gives 0 and logs nothing.
size_t GltfAccessor::count(const int accessor) const {
    if (accessor < 0 || static_cast<size_t>(accessor) >= model_.accessors.size()) return 0;
    return model_.accessors[static_cast<size_t>(accessor)].count;
}

// The order of the checks matters: each one makes the next lookup or sum valid. The span is
// written only after the last check, so on failure it keeps its defaults.
bool GltfAccessor::locate(const int index, const int components, const bool integers_only, Span& span) const {
    const auto fail = [index](const char* why) {
        logf_error("glTF: accessor {} {}", index, why);
        return false;
    };
    if (index < 0 || static_cast<size_t>(index) >= model_.accessors.size()) return fail("does not exist");
    const tinygltf::Accessor& a = model_.accessors[static_cast<size_t>(index)];
    // A sparse accessor replaces some elements with values stored elsewhere, so reading the base
    // data alone would give wrong numbers.
    if (a.sparse.isSparse) return fail("is sparse, which is not supported");
    if (components_of(a.type) != components) return fail("has the wrong type");
    const size_t csize = component_size(a.componentType);
    if (csize == 0) return fail("has an unknown component type");
    if (integers_only && (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT || a.componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
                          a.componentType == TINYGLTF_COMPONENT_TYPE_SHORT))
        return fail("is not unsigned integers");
    // Refusing 0 keeps count - 1 below from wrapping round; an empty accessor is therefore an
    // error, not an empty result. The upper limit, with the one on stride, bounds the product in
    // span_bytes.
    if (a.count == 0 || a.count > kMaxElements) return fail("has a count out of range");
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model_.bufferViews.size())
        return fail("has no buffer view");
    const tinygltf::BufferView& v = model_.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= model_.buffers.size()) return fail("has no buffer");
    const size_t buffer_size = model_.buffers[static_cast<size_t>(v.buffer)].data.size();
    const size_t element = csize * static_cast<size_t>(components);
    // A stride of 0 means tightly packed elements, so three floats give 12 bytes.
    const size_t stride = v.byteStride ? v.byteStride : element;
    // Every size here came from the file: compare before adding so nothing wraps round.
    if (stride < element || stride > 4096) return fail("has a bad stride");
    // The first test makes the subtraction in the second one valid. With a 100-byte buffer and
    // offset 40, a length of 60 passes and 61 fails.
    if (v.byteOffset > buffer_size || v.byteLength > buffer_size - v.byteOffset)
        return fail("has a buffer view outside its buffer");
    // The last element needs only its own bytes, not a full stride. Three 12-byte elements at
    // stride 32 take 32 * 2 + 12 = 76 bytes, so an interleaved view may end right after the last
    // one.
    const size_t span_bytes = stride * (a.count - 1) + element;
    if (a.byteOffset > v.byteLength || span_bytes > v.byteLength - a.byteOffset)
        return fail("runs past its buffer view");
    span.base = model_.buffers[static_cast<size_t>(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
    span.stride = stride;
    span.count = a.count;
    span.components = components;
    span.component_type = a.componentType;
    span.normalized = a.normalized;
    return true;
}

// Fills out with count * components floats in element order. It is resized before decoding, so a
// non-finite value leaves it partly written; the vector and matrix readers pass a local buffer and
// touch their own output only after success, while read_floats passes the caller's vector straight
// through.
bool GltfAccessor::floats(const int accessor, const int components, std::vector<float>& out) const {
    Span s;
    if (!locate(accessor, components, false, s)) return false;
    const size_t csize = component_size(s.component_type);
    out.resize(s.count * static_cast<size_t>(components));
    for (size_t i = 0; i < s.count; ++i) {
        const unsigned char* e = s.base + i * s.stride;
        for (int c = 0; c < components; ++c) {
            const float f = component(e + static_cast<size_t>(c) * csize, s.component_type, s.normalized);
            // Only float components can fail here, since converted integers are finite. Stopping
            // NaN and infinity at this point keeps them out of everything computed from the data.
            if (!std::isfinite(f)) {
                logf_error("glTF: accessor {} holds a number that is not finite", accessor);
                return false;
            }
            out[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = f;
        }
    }
    return true;
}

bool GltfAccessor::read_floats(const int accessor, std::vector<float>& out) const { return floats(accessor, 1, out); }

bool GltfAccessor::read_vec2(const int accessor, std::vector<glm::vec2>& out) const {
    std::vector<float> f;
    if (!floats(accessor, 2, f)) return false;
    out.resize(f.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = {f[2 * i], f[2 * i + 1]};
    return true;
}

bool GltfAccessor::read_vec3(const int accessor, std::vector<glm::vec3>& out) const {
    std::vector<float> f;
    if (!floats(accessor, 3, f)) return false;
    out.resize(f.size() / 3);
    for (size_t i = 0; i < out.size(); ++i) out[i] = {f[3 * i], f[3 * i + 1], f[3 * i + 2]};
    return true;
}

bool GltfAccessor::read_vec4(const int accessor, std::vector<glm::vec4>& out, const bool accept_vec3) const {
    // The type is looked at before locate has run, so the index needs its own range check. A bad
    // index falls through to floats, which logs it.
    if (accept_vec3 && accessor >= 0 && static_cast<size_t>(accessor) < model_.accessors.size() &&
        model_.accessors[static_cast<size_t>(accessor)].type == TINYGLTF_TYPE_VEC3) {
        std::vector<glm::vec3> v3;
        if (!read_vec3(accessor, v3)) return false;
        out.resize(v3.size());
        // The missing fourth component becomes 1, so (0.2, 0.4, 0.6) reads as (0.2, 0.4, 0.6, 1).
        for (size_t i = 0; i < v3.size(); ++i) out[i] = glm::vec4(v3[i], 1.0f);
        return true;
    }
    std::vector<float> f;
    if (!floats(accessor, 4, f)) return false;
    out.resize(f.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) out[i] = {f[4 * i], f[4 * i + 1], f[4 * i + 2], f[4 * i + 3]};
    return true;
}

bool GltfAccessor::read_mat4(const int accessor, std::vector<glm::mat4>& out) const {
    std::vector<float> f;
    if (!floats(accessor, 16, f)) return false;
    out.resize(f.size() / 16);
    // glTF and glm both store matrices by column, so no transpose is needed: float 12 of a matrix
    // lands in column 3, row 0, the x translation.
    for (size_t i = 0; i < out.size(); ++i)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) out[i][c][r] = f[16 * i + static_cast<size_t>(4 * c + r)];
    return true;
}

// Widens 8, 16 and 32-bit indices to one type. The values are not compared with a vertex count,
// which is not known here.
bool GltfAccessor::read_indices(const int accessor, std::vector<uint32_t>& out) const {
    Span s;
    if (!locate(accessor, 1, true, s)) return false;
    out.resize(s.count);
    for (size_t i = 0; i < s.count; ++i) out[i] = integer(s.base + i * s.stride, s.component_type);
    return true;
}

bool GltfAccessor::read_joints(const int accessor, std::vector<glm::u16vec4>& out) const {
    Span s;
    if (!locate(accessor, 4, true, s)) return false;
    // The cast below would silently cut wider values, turning joint 65537 into 1, so the whole
    // accessor is refused whatever values it holds.
    if (s.component_type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        logf_error("glTF: accessor {} holds joints wider than 16 bits", accessor);
        return false;
    }
    const size_t csize = component_size(s.component_type);
    out.resize(s.count);
    for (size_t i = 0; i < s.count; ++i) {
        const unsigned char* e = s.base + i * s.stride;
        for (int c = 0; c < 4; ++c)
            out[i][c] = static_cast<uint16_t>(integer(e + static_cast<size_t>(c) * csize, s.component_type));
    }
    return true;
}

}  // namespace olg
