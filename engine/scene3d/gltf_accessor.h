// GltfAccessor: reads one accessor of a parsed glTF model into plain arrays, after checking that it
// lies wholly inside its buffer view and buffer, has the expected shape and holds finite numbers.
// Internal to the glTF import; every failure is logged once with the accessor's index.
//
//   GltfAccessor a(model);
//   std::vector<glm::vec3> positions;
//   if (!a.read_vec3(prim.attributes.at("POSITION"), positions)) return fail();
#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tinygltf {
class Model;
}

namespace olg {

class GltfAccessor {
public:
    // Accessors above this many elements are refused, whatever their buffers hold.
    static constexpr size_t kMaxElements = size_t(1) << 24;

    explicit GltfAccessor(const tinygltf::Model& model) : model_(model) {}

    // Floating point or normalised integer data, turned into floats the way glTF defines it.
    bool read_floats(int accessor, std::vector<float>& out) const;  // SCALAR
    bool read_vec2(int accessor, std::vector<glm::vec2>& out) const;
    bool read_vec3(int accessor, std::vector<glm::vec3>& out) const;
    // VEC4, or VEC3 filled up with w = 1 (colours without alpha).
    bool read_vec4(int accessor, std::vector<glm::vec4>& out, bool accept_vec3 = false) const;
    bool read_mat4(int accessor, std::vector<glm::mat4>& out) const;
    // Unsigned integers (indices: SCALAR; joints: VEC4).
    bool read_indices(int accessor, std::vector<uint32_t>& out) const;
    bool read_joints(int accessor, std::vector<glm::u16vec4>& out) const;

    // Element count of an accessor, or 0 when the index is bad.
    size_t count(int accessor) const;

private:
    struct Span;
    bool locate(int accessor, int components, bool integers_only, Span& span) const;
    bool floats(int accessor, int components, std::vector<float>& out) const;

    const tinygltf::Model& model_;
};

}  // namespace olg
