// Material: how a surface is drawn. Two kinds: StandardMaterial (fixed parameters, lit by the
// renderer) and ShaderMaterial (a Shader3D snippet with parameters). Both share the render state
// below.
//
// Materials are shared by identity: meshes, instances and overrides hold a shared_ptr, and a change
// shows on every surface that uses the material. To change one user only, copy first:
//
//   auto mine = std::static_pointer_cast<StandardMaterial>(shared->copy_material());
//   mine->albedo = {1, 0, 0, 1};
//   instance->set_material_override(mine);
//
// Which material a surface draws with (first that is set): the instance's whole-node override,
// the instance's override for that surface, the mesh surface's own material, the renderer's
// default (white, rough).
#pragma once

#include <memory>

namespace olg {

enum class Transparency { opaque, alpha_scissor, alpha_blend };
enum class BlendMode3D { mix, add };
enum class CullMode { back, front, none };
enum class DepthDraw { opaque_only, always, never };
enum class SamplerFilter { nearest, linear, linear_mipmaps };
enum class SamplerWrap { repeat, clamp, mirror };

class Material {
public:
    enum class Kind { standard, shader };

    virtual ~Material() = default;
    virtual Kind kind() const = 0;
    // A new material with the same settings (textures and shaders shared).
    virtual std::shared_ptr<Material> copy_material() const = 0;

    // Drawn in the transparent pass, back to front, after every opaque surface.
    bool is_transparent() const { return transparency == Transparency::alpha_blend || blend == BlendMode3D::add; }
    // Writes depth in the pass it is drawn in.
    bool writes_depth() const {
        return depth_draw == DepthDraw::always || (depth_draw == DepthDraw::opaque_only && !is_transparent());
    }

    Transparency transparency = Transparency::opaque;
    float alpha_scissor_threshold = 0.5f;  // alpha_scissor: fragments below are dropped
    BlendMode3D blend = BlendMode3D::mix;  // add: colour added to what is behind (transparent pass)
    CullMode cull = CullMode::back;
    bool depth_test = true;                // false: drawn over everything (still in pass order)
    DepthDraw depth_draw = DepthDraw::opaque_only;
    int render_priority = 0;               // transparent pass: higher draws later, over lower
    bool unshaded = false;                 // no lights, shadows or ambient: the albedo as it is
    bool receive_shadows = true;
    bool fog = true;
    SamplerFilter filter = SamplerFilter::linear_mipmaps;
    SamplerWrap wrap = SamplerWrap::repeat;

protected:
    Material() = default;
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
};

}  // namespace olg
