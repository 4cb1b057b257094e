/*
 * Draws a world of 3D nodes into a framebuffer with OpenGL, sub-views first so that their pictures
 * are ready for the views showing them. For each view, render_view gathers a RenderList, sizes the
 * targets, fills one uniform block, runs the shadow and panorama passes, draws the opaque items,
 * the sky and the transparent items, and hands the picture to the post chain. The list, the shadow
 * atlas and the panorama are shared between views, so each view must be finished before the next
 * begins. Program and material changes are skipped by remembering the last ones used, so code that
 * binds another program must reset current_program.
 */
#include "engine/scene3d/renderer3d.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/gfx/buffer.h"
#include "engine/gfx/gl_caps.h"
#include "engine/gfx/gl_state.h"
#include "engine/scene3d/billboard_batch.h"
#include "engine/scene3d/camera3d.h"
#include "engine/scene3d/colour.h"
#include "engine/scene3d/environment.h"
#include "engine/scene3d/glsl_sources.h"
#include "engine/scene3d/gpu_common.h"
#include "engine/scene3d/gpu_upload.h"
#include "engine/scene3d/light3d.h"
#include "engine/scene3d/mesh_instance3d.h"
#include "engine/scene3d/multimesh_instance3d.h"
#include "engine/scene3d/frustum.h"
#include "engine/scene3d/post_chain.h"
#include "engine/scene3d/render_list.h"
#include "engine/scene3d/shader_material.h"
#include "engine/scene3d/shadow_fit.h"
#include "engine/scene3d/sub_view3d.h"
#include "engine/scene3d/surface_programs.h"
#include "engine/scene3d/view_gpu.h"

namespace olg {

namespace {

// Mirrors OlgScene in glsl_sources.cpp (std140: every member a vec4 or a mat4).
struct SceneBlock {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 inv_view{1.0f};
    glm::mat4 inv_projection{1.0f};
    // One matrix per cascade, filled by shadow_pass; two is the most this block has room for.
    glm::mat4 shadow_matrix[2] = {glm::mat4(1.0f), glm::mat4(1.0f)};
    // World position of the camera in xyz, the time handed to render_view in w.
    glm::vec4 camera{0.0f};
    glm::vec4 screen{0.0f};
    // Linear ambient light in rgb. w is 1 when the sky should be reflected, and draw_panorama sets
    // it back to 0 when there is no usable sky shader.
    glm::vec4 ambient{0.0f};
    // Linear colour in rgb and density in w; a density of 0 means no fog and also turns the fog
    // feature off.
    glm::vec4 fog{0.0f};
    // Number of directional lights, number of omni lights, index of the shadowed directional light
    // or -1, and number of shadow cascades.
    glm::vec4 counts{0.0f, 0.0f, -1.0f, 0.0f};
    // Opacity, blur, the far depth of the first cascade and the far depth of the last; the two
    // depths are equal when there is one cascade.
    glm::vec4 shadow{0.0f};
    // Depth bias of cascades 0 and 1 in x and y, their normal bias in z and w.
    glm::vec4 shadow_bias{0.0f};
    glm::vec4 shadow_rect[2] = {glm::vec4(0.0f), glm::vec4(0.0f)};
    glm::vec4 shadow_texel{0.0f};
    // Points back towards the light, along its +z axis; the light itself travels the other way.
    glm::vec4 dir_direction[RenderList::kMaxDirectional] = {};
    glm::vec4 dir_colour[RenderList::kMaxDirectional] = {};
    glm::vec4 omni_position[RenderList::kMaxOmni] = {};
    glm::vec4 omni_colour[RenderList::kMaxOmni] = {};
    // w stays 0 until a light marked sky_sun has been found.
    glm::vec4 sun_direction{0.0f};
    glm::vec4 sun_colour{0.0f};
    glm::vec4 post{1.0f, 0.0f, 0.0f, 0.0f};
};
// Six matrices (four plus two for shadows) and 37 vectors: 384 + 592 = 976 bytes. Changing a light
// limit or adding a member trips this, and the GLSL block has to change along with it.
static_assert(sizeof(SceneBlock) == 6 * 64 + 37 * 16, "OlgScene layout");

constexpr glm::ivec2 kPanoramaSize{128, 64};

// Energy multiplies after the sRGB decoding, so that doubling it doubles the light.
glm::vec3 linear_light(glm::vec4 srgb, float energy) { return srgb_to_linear(glm::vec3(srgb)) * energy; }

void apply_cull(CullMode mode) {
    if (mode == CullMode::none) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == CullMode::back ? GL_BACK : GL_FRONT);
}

void apply_depth_test(const bool on) {
    if (on) {
        glEnable(GL_DEPTH_TEST);
        // LEQUAL and not LESS: the sky lies on the far plane, at the very depth the buffer was
        // cleared to, and would fail a strict comparison.
        glDepthFunc(GL_LEQUAL);
    } else {
        // In OpenGL this also stops depth writes, whatever the depth mask says.
        glDisable(GL_DEPTH_TEST);
    }
}

}  // namespace

struct Renderer3D::Impl {
    detail::GpuCommon common;
    detail::SurfacePrograms surfaces;
    Buffer scene_block{Buffer::Kind::uniform, Buffer::Usage::dynamic};
    Buffer bones_block{Buffer::Kind::uniform, Buffer::Usage::dynamic};
    RenderTarget shadow_atlas;
    RenderTarget panorama;
    // Constructed from common, so common must stay declared above it: members are built in
    // declaration order.
    detail::PostChain post{common};
    Shader billboard;
    // Records that a build was tried, not that it worked, so a shader that fails is not compiled
    // again for each label.
    bool billboard_built = false;
    std::unordered_map<uint64_t, std::unique_ptr<Shader>> sky_programs;
    std::unordered_map<uint64_t, std::unique_ptr<Shader>> panorama_programs;
    detail::BillboardBatch billboards;
    detail::ViewGpu main_view;
    RenderList list;
    bool bones_warned = false;
    std::vector<glm::mat4> bone_scratch = std::vector<glm::mat4>(size_t(glsl::kMaxBones), glm::mat4(1.0f));

    // Per-draw state, reset at the start of each pass.
    const Shader* current_program = nullptr;
    detail::SceneFeatures features;  // the colour pass's lights, shadow map and fog this frame
    // Holds only while current_program stays the same, since uniform values belong to a program.
    const Material* current_material = nullptr;

    const Shader* billboard_program() {
        if (!billboard_built) {
            billboard_built = true;
            billboard = Shader("billboard", glsl::scene_stage(glsl::billboard_vertex),
                               glsl::scene_stage(glsl::billboard_fragment));
            if (billboard.valid()) {
                billboard.bind_uniform_block("OlgScene", glsl::kSceneBlockBinding);
                // A uniform can only be set on the program in use, but it keeps its value, so
                // naming texture unit 0 once is enough.
                billboard.use();
                billboard.set("olg_texture", 0);
            }
        }
        return billboard.valid() ? &billboard : nullptr;
    }

    // The passes every frame needs; the others are built when first used (and skipped, logged,
    // should they not build).
    bool valid() const { return common.white.valid() && post.valid() && surfaces_ok; }
    bool surfaces_ok = true;

    const Shader* sky_program(const Environment* env, bool panorama_pass, int tonemap = -1) {
        // Callers take a null result as no sky to draw, whether the sky is unset, its shader is
        // broken, or the shader is of another kind.
        if (!env || !env->sky || !env->sky->shader()) return nullptr;
        const Shader3D& s = *env->sky->shader();
        if (!s.ok() || s.kind() != ShaderKind::sky) return nullptr;
        auto& cache = panorama_pass ? panorama_programs : sky_programs;
        // The low three bits hold the tone map plus one, so that -1 (none) becomes 0: shader id 5
        // with tone map 2 gives 40 + 3 = 43. Tone map values above 6 would run into the id.
        const uint64_t key = (uint64_t(s.id()) << 3) | uint64_t(tonemap + 1);
        auto found = cache.find(key);
        // Whatever snippet_program returns is stored, a null included, so a failed build is not
        // repeated each frame.
        if (found == cache.end()) found = cache.emplace(key, detail::snippet_program(s, panorama_pass, tonemap)).first;
        return found->second.get();
    }

    // Sub-views bring their own settings, so they are clamped here rather than only in set_settings.
    void ensure_targets(detail::ViewGpu& v, glm::ivec2 output_size, const RenderSettings& wanted) {
        const RenderSettings settings = clamped(wanted);
        const int max_side = gl_caps().max_texture_size;
        // An output of 1280 x 720 at scale 0.6 gives 768 x 432. The clamp keeps a tiny view at one
        // pixel or more and a large one within the texture limit of the device.
        const glm::ivec2 scene_size = glm::clamp(glm::ivec2(glm::round(glm::vec2(output_size) * settings.scale)),
                                                 glm::ivec2(1), glm::ivec2(max_side));
        // A changed scale shows up through scene_size. Sharpness and shadow map size do not touch
        // these targets, so they are stored below without a rebuild. The old settings have to be
        // compared before they are overwritten.
        const bool rebuild = !v.display.valid() || v.scene_size != scene_size || v.output_size != output_size ||
                             v.settings.msaa != settings.msaa || v.settings.hdr != settings.hdr ||
                             v.settings.upscale != settings.upscale;
        v.settings = settings;
        if (!rebuild) return;
        v.scene_size = scene_size;
        v.output_size = output_size;
        // The colour pass's targets are made when a frame first draws into them.
        v.scene = RenderTarget();
        v.folded = RenderTarget();
        // Made at once, because its validity is what tells the next call that the targets exist.
        // The others are emptied so that none of the old size stays in use.
        v.display = RenderTarget::create(scene_size.x, scene_size.y, {.depth = false});
        v.graded = RenderTarget();
        v.upscaled = RenderTarget();
        v.glow.clear();
    }

    void fill_lights(SceneBlock& block, const RenderList& list) {
        int shadowed = -1;
        const LightItem* shadow_light = list.shadow_light();
        for (size_t i = 0; i < list.directional_lights().size(); ++i) {
            const LightItem& l = list.directional_lights()[i];
            const glm::vec3 back = glm::normalize(glm::vec3(l.world[2]));
            block.dir_direction[i] = glm::vec4(back, 0.0f);
            block.dir_colour[i] = glm::vec4(linear_light(l.directional->colour, l.directional->energy), 0.0f);
            // Comparing addresses works because shadow_light returns an element of this same
            // vector.
            if (&l == shadow_light) shadowed = int(i);
            // The first light marked sky_sun is taken; w turns to 1 with it and shuts out the
            // later ones.
            if (l.directional->sky_sun && block.sun_direction.w == 0.0f) {
                block.sun_direction = glm::vec4(back, 1.0f);
                block.sun_colour = block.dir_colour[i];
            }
        }
        for (size_t i = 0; i < list.omni_lights().size(); ++i) {
            const LightItem& l = list.omni_lights()[i];
            block.omni_position[i] = glm::vec4(glm::vec3(l.world[3]), std::max(l.omni->range, 0.001f));
            block.omni_colour[i] =
                glm::vec4(linear_light(l.omni->colour, l.omni->energy), std::max(l.omni->attenuation, 0.0f));
        }
        // The shadow index is provisional: render_view withdraws it and puts it back only after a
        // shadow map has been drawn. shadow_pass fills in w, the cascade count.
        block.counts = glm::vec4(float(list.directional_lights().size()), float(list.omni_lights().size()),
                                 float(shadowed), 0.0f);
    }

    void upload_block(const SceneBlock& block) {
        scene_block.upload(&block, sizeof block);
        scene_block.bind_base(glsl::kSceneBlockBinding);
    }

    // Draws one mesh or multimesh item with the program of its material for the pass.
    void draw_surface(const RenderItem& item, detail::SurfacePass pass, const glm::mat4& view_projection,
                      RenderStats& stats) {
        const Mesh* source = item.mesh;
        if (pass == detail::SurfacePass::depth && item.kind == RenderItem::Kind::mesh && source->shadow_mesh())
            source = source->shadow_mesh();
        const detail::GpuMesh& mesh = detail::upload(*source);
        // Items are made per surface of the full mesh, while the shadow mesh may have fewer: with
        // three surfaces against one, items 1 and 2 draw nothing in the depth pass.
        if (item.surface >= mesh.surfaces.size()) return;
        const detail::GpuSurface& surface = mesh.surfaces[item.surface];
        const MeshInstance3D* instance =
            item.kind == RenderItem::Kind::mesh ? static_cast<const MeshInstance3D*>(item.node) : nullptr;
        // All three are needed: skin data in the surface, a mesh instance, and a pose. Without a
        // pose the mesh is drawn rigid.
        const bool skinned = surface.skinned && instance && !instance->skin_pose().empty();
        const detail::SurfaceProgram chosen = surfaces.get(item.material, pass, skinned, features);
        const Shader* program = chosen.program;
        if (!program) return;
        // item.material is null for the default material, so from here on the one that came with
        // the program is read.
        const Material& m = *chosen.material;
        if (program != current_program) {
            program->use();
            program->set("olg_pass_view_projection", view_projection);
            current_program = program;
            // The new program has not been given this material's values, even if the material was
            // the last one drawn.
            current_material = nullptr;
        }
        if (current_material != &m) {
            surfaces.apply(*program, m, common);
            current_material = &m;
        }
        apply_cull(m.cull);
        apply_depth_test(m.depth_test);
        // In the depth pass the write mask and blending stay as shadow_pass set them for all its
        // casters.
        if (pass == detail::SurfacePass::colour) {
            glDepthMask(m.writes_depth() ? GL_TRUE : GL_FALSE);
            // Additive is asked first, so that such a material is not drawn with straight alpha
            // because it also counts as transparent.
            apply_blend(m.blend == BlendMode3D::add ? BlendMode::additive
                        : m.is_transparent()        ? BlendMode::straight
                                                    : BlendMode::none);
        }
        program->set("olg_model", item.world);
        if (skinned) upload_bones(instance->skin_pose());

        if (item.kind == RenderItem::Kind::multimesh) {
            const detail::GpuMultiMesh& mm = detail::upload(*item.multimesh, mesh);
            if (item.surface >= mm.surfaces.size()) return;
            if (!mm.clusters.empty()) {
                draw_clusters(mm, item, surface.index_count, view_projection, pass, stats);
                return;
            }
            detail::point_instances(mm, item.surface, 0);
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(surface.index_count), GL_UNSIGNED_INT, nullptr,
                                    GLsizei(item.multimesh->drawn_count()));
            stats.instances += item.multimesh->drawn_count();
        } else {
            surface.vertex_array.bind();
            detail::set_identity_instance();
            glDrawElements(GL_TRIANGLES, GLsizei(surface.index_count), GL_UNSIGNED_INT, nullptr);
        }
        ++stats.draw_calls;
        if (pass == detail::SurfacePass::depth) ++stats.shadow_draw_calls;
    }

    // A big multimesh draws only the cells of instances that the pass's view volume reaches, each
    // run of neighbouring cells in one call.
    void draw_clusters(const detail::GpuMultiMesh& mm, const RenderItem& item, const size_t index_count,
                       const glm::mat4& view_projection, const detail::SurfacePass pass, RenderStats& stats) {
        // Multiplying by the item's world matrix puts the frustum in the item's local space, so
        // the cell boxes are tested as they are, with no transform for each.
        const Frustum frustum = Frustum::from_matrix(view_projection * item.world);
        size_t run_first = 0, run_count = 0;
        auto flush = [&] {
            if (run_count == 0) return;
            detail::point_instances(mm, item.surface, run_first);
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(index_count), GL_UNSIGNED_INT, nullptr, GLsizei(run_count));
            stats.instances += run_count;
            ++stats.draw_calls;
            if (pass == detail::SurfacePass::depth) ++stats.shadow_draw_calls;
            run_count = 0;
        };
        // Cells of 10, 20, 5 and 8 instances with the third out of view give one call for 30, 5
        // counted as culled, and one call for 8. Adding up counts is right only while neighbouring
        // cells lie one after the other in the instance buffer.
        for (const detail::InstanceCluster& c : mm.clusters) {
            if (!frustum.intersects(c.box)) {
                flush();
                stats.instances_culled += c.count;
                continue;
            }
            if (run_count == 0) run_first = c.first;
            run_count += c.count;
        }
        // A run that reaches the last cell has met no culled cell to end it.
        flush();
    }

    void upload_bones(const std::vector<glm::mat4>& pose) {
        size_t count = pose.size();
        if (count > size_t(glsl::kMaxBones)) {
            if (!bones_warned) logf_error("renderer: skin of {} joints, only {} are drawn", count, glsl::kMaxBones);
            // Set for the renderer as a whole, so the message appears once and not on each draw.
            bones_warned = true;
            count = size_t(glsl::kMaxBones);
        }
        // The block is always uploaded whole: the shader's array has kMaxBones entries.
        std::copy_n(pose.begin(), count, bone_scratch.begin());
        // Without this, joints beyond the end of a short pose would keep matrices from the skin
        // uploaded before.
        std::fill(bone_scratch.begin() + std::ptrdiff_t(count), bone_scratch.end(), glm::mat4(1.0f));
        bones_block.upload(bone_scratch.data(), bone_scratch.size() * sizeof(glm::mat4));
        bones_block.bind_base(glsl::kBonesBlockBinding);
    }

    void shadow_pass(const RenderList& list, const Camera3D& camera, const RenderSettings& settings, SceneBlock& block,
                     RenderStats& stats) {
        const LightItem* light = list.shadow_light();
        // This and the other early returns leave block.counts.w at 0, which render_view reads as
        // no shadow this frame.
        if (!light || list.shadow_casters().empty()) return;
        const DirectionalShadow& s = light->directional->shadow;
        // Half the texture limit, since two cascades lie side by side: a size of 2048 needs an
        // atlas of 4096 x 2048.
        const int size = std::clamp(settings.shadow_map_size, 64, gl_caps().max_texture_size / 2);
        std::vector<Aabb> boxes;
        boxes.reserve(list.shadow_casters().size());
        for (const RenderItem& item : list.shadow_casters()) boxes.push_back(item.world_box);
        const glm::vec3 direction = -glm::normalize(glm::vec3(light->world[2]));
        // What the view sees bounds where shadows can fall.
        std::optional<Aabb> seen;
        for (const auto* items : {&list.opaque(), &list.transparent()}) {
            for (const RenderItem& item : *items) {
                if (item.kind != RenderItem::Kind::mesh && item.kind != RenderItem::Kind::multimesh) continue;
                seen = seen ? seen->merged(item.world_box) : item.world_box;
            }
        }
        // Null for seen means that no mesh or multimesh is in view to narrow the fit.
        const ShadowFit fit = fit_shadow(camera, direction, s, size, boxes, seen ? &*seen : nullptr);
        if (fit.cascades == 0) return;
        const glm::ivec2 atlas_size(size * fit.cascades, size);
        // One atlas serves all views, so it is made again when the map size or cascade count
        // differs from the view before.
        if (!shadow_atlas.valid() || shadow_atlas.size() != atlas_size) {
            shadow_atlas = RenderTarget::create(atlas_size.x, atlas_size.y, {.colour = false, .depth = true});
            if (!shadow_atlas.valid()) return;
            detail::set_depth_compare(shadow_atlas.depth());
            // These calls act on the texture bound to the active unit, so they rely on the depth
            // texture still being bound after set_depth_compare.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        shadow_atlas.bind();
        // glClear obeys the depth mask: with writes off the old depths would stay.
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths slightly away from the light, against surfaces shadowing
        // themselves. It is switched off after the loop so that the colour pass keeps true depths.
        glPolygonOffset(1.1f, 2.0f);
        apply_blend(BlendMode::none);
        for (int c = 0; c < fit.cascades; ++c) {
            const ShadowCascade& cascade = fit.cascade[c];
            set_viewport({c * size, 0, size, size});
            // draw_surface sets the view projection only when the program changes. Without this
            // reset, the second cascade would be drawn with the matrix of the first.
            current_program = nullptr;
            const glm::mat4 vp = cascade.projection * cascade.view;
            for (const RenderItem& item : list.shadow_casters()) {
                // A caster reaching into both cascades is drawn once for each.
                if (cascade.covers(item.world_box)) draw_surface(item, detail::SurfacePass::depth, vp, stats);
            }
            block.shadow_matrix[c] = cascade.sample;
            block.shadow_rect[c] = cascade.rect;
            // Turns a bias counted in texels into a fraction of the cascade's depth range: bias 1
            // with texels of 0.02 units over a range of 100 gives 0.0002. The normal bias stays in
            // world units.
            block.shadow_bias[c] = s.bias * cascade.texel_world / std::max(cascade.depth_range, 1e-3f);
            block.shadow_bias[c + 2] = s.normal_bias * cascade.texel_world;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        const float max_depth = fit.cascade[fit.cascades - 1].far_depth;
        // Written only once the maps are drawn; a count above 0 is the sign of success for
        // render_view.
        block.counts.w = float(fit.cascades);
        block.shadow = glm::vec4(std::clamp(s.opacity, 0.0f, 1.0f), std::max(s.blur, 0.0f),
                                 fit.cascades > 1 ? fit.cascade[0].far_depth : max_depth, max_depth);
        block.shadow_texel = glm::vec4(1.0f / float(atlas_size.x), 1.0f / float(atlas_size.y), max_depth * 0.9f, 0.0f);
    }

    void draw_panorama(const Environment* env, SceneBlock& block) {
        const Shader* program = sky_program(env, true);
        if (!program) {
            block.ambient.w = 0.0f;
            return;
        }
        if (!panorama.valid()) {
            panorama = RenderTarget::create(kPanoramaSize.x, kPanoramaSize.y, {.depth = false, .hdr = true});
            if (!panorama.valid()) return;
        }
        // The panorama's shader needs the block now, before the exposure is settled; render_view
        // uploads it again for the colour pass.
        upload_block(block);
        panorama.bind();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        apply_blend(BlendMode::none);
        program->use();
        detail::apply_shader_values(*program, *env->sky, common, 0);
        detail::draw_fullscreen(common);
        // The render target's texture has one level; the mipmaps blur the sky for rough surfaces.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, panorama.colour().id());
        // Needed after each drawing, since only the top level has been drawn and the smaller ones
        // would still show the sky of before.
        glGenerateMipmap(GL_TEXTURE_2D);
    }

    void draw_billboards(const RenderItem& item, const Camera3D& camera, RenderStats& stats) {
        const Shader* program = billboard_program();
        if (!program) return;
        const size_t quads = billboards.build(item, camera);
        if (quads == 0) return;
        // The program is changed behind draw_surface's back, so the next mesh must bind its own
        // again.
        current_program = nullptr;
        program->use();
        const detail::BillboardStyle& style = billboards.style();
        const Texture& texture = style.texture && style.texture->valid() ? *style.texture : common.white;
        common.samplers.bind(0, texture, SamplerFilter::linear, SamplerWrap::clamp);
        program->set("olg_fixed_size", style.fixed_size ? 1.0f : 0.0f);
        program->set("olg_coverage_only", style.coverage_only ? 1.0f : 0.0f);
        program->set("olg_add", style.additive ? 1.0f : 0.0f);
        program->set("olg_use_fog", style.fog ? 1.0f : 0.0f);
        glDisable(GL_CULL_FACE);
        apply_depth_test(style.depth_test);
        // Billboards are tested against the scene but write no depth, so that a quad's see-through
        // parts hide nothing drawn later.
        glDepthMask(GL_FALSE);
        apply_blend(style.additive ? BlendMode::additive : BlendMode::straight);
        billboards.draw();
        ++stats.draw_calls;
    }

    void draw_item(const RenderItem& item, const Camera3D& camera, const glm::mat4& vp, RenderStats& stats) {
        ++stats.items;
        if (item.kind == RenderItem::Kind::label || item.kind == RenderItem::Kind::particles) {
            draw_billboards(item, camera, stats);
        } else {
            draw_surface(item, detail::SurfacePass::colour, vp, stats);
        }
    }

    void draw_sky(const Environment* env) {
        // Uses the tone map of the colour pass, so that sky and surfaces match when tone mapping
        // is folded into it.
        const Shader* program = sky_program(env, false, features.tonemap);
        if (!program) return;
        apply_depth_test(true);
        // The sky covers pixels still at the cleared depth and has no depth of its own to add.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        apply_blend(BlendMode::none);
        program->use();
        current_program = nullptr;
        detail::apply_shader_values(*program, *env->sky, common, 0);
        detail::draw_fullscreen(common);
    }

    glm::vec4 clear_colour_for(const Environment* env, bool transparent) const {
        // A plain colour background wins even in a transparent view. With a sky background the
        // colour is still the clear colour, and it shows where no sky can be drawn.
        if (env && env->background == Background::colour) return {srgb_to_linear(glm::vec3(env->background_colour)), 1.0f};
        if (transparent) return glm::vec4(0.0f);
        if (env) return {srgb_to_linear(glm::vec3(env->background_colour)), 1.0f};
        return {0.0f, 0.0f, 0.0f, 1.0f};
    }

    void render_view(const Node& world, detail::ViewGpu& v, uint32_t output, glm::ivec2 output_size, bool flip,
                     bool transparent, const RenderSettings& settings, double time, RenderStats& stats) {
        Camera3D* camera = RenderList::find_camera(world);
        if (!camera) {
            detail::bind_output(output, output_size);
            clear_colour(transparent ? glm::vec4(0.0f) : glm::vec4(0, 0, 0, 1));
            return;
        }
        // Must come before the list is built, since the camera's frustum depends on the viewport.
        // The output size is used, not the scaled one.
        camera->set_viewport_size(output_size);
        list.build(world, *camera);
        stats.culled += list.culled();
        stats.instances_in_culled_sets += list.culled_instances();
        ensure_targets(v, output_size, settings);
        if (!v.display.valid()) return;
        const Environment* env = list.environment();

        SceneBlock block;
        block.view = camera->view_matrix();
        block.projection = camera->projection_matrix();
        // Mirrors the picture top to bottom. That also reverses the winding of triangles, which
        // the glFrontFace call below makes up for, and the inverse is taken afterwards so that it
        // matches.
        if (flip) block.projection = glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1)) * block.projection;
        block.inv_view = glm::inverse(block.view);
        block.inv_projection = glm::inverse(block.projection);
        block.camera = glm::vec4(camera->global_position(), float(time));
        block.screen = glm::vec4(glm::vec2(v.scene_size), 1.0f / glm::vec2(v.scene_size));
        if (env) {
            block.ambient = glm::vec4(linear_light(env->ambient_colour, env->ambient_energy), env->sky_reflections ? 1.0f : 0.0f);
            if (env->fog.enabled && env->fog.density > 0.0f) {
                block.fog = glm::vec4(srgb_to_linear(glm::vec3(env->fog.colour)), env->fog.density);
            }
        }
        fill_lights(block, list);
        const int shadowed_light = int(block.counts.z);
        // Withdrawn until shadow_pass reports at least one cascade, so that no shader samples a
        // map that was not drawn.
        block.counts.z = -1.0f;
        if (shadowed_light >= 0) {
            shadow_pass(list, *camera, settings, block, stats);
            if (block.counts.w > 0.0f) block.counts.z = float(shadowed_light);
        }
        if (block.ambient.w > 0.0f) draw_panorama(env, block);
        const bool fold = folds_tonemap(env, list, transparent);
        block.post.x = env ? env->exposure : 1.0f;
        // The last upload for this view: a change to the block after this line would not reach the
        // colour pass.
        upload_block(block);

        const bool shadows = block.counts.z >= 0.0f;
        // Read for each surface when its program is chosen, so it has to be filled before the
        // first draw.
        features = {.directional = int(block.counts.x), .omni = int(block.counts.y), .shadow_light = int(block.counts.z),
                    .cascades = shadows ? int(block.counts.w) : 0, .fog = block.fog.w > 0.0f,
                    .tonemap = fold ? int(env ? env->tonemap : ToneMap::linear) : -1};
        glActiveTexture(GL_TEXTURE0 + glsl::kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadow_atlas.depth().id() : common.shadow_placeholder.id());
        // No sampler object, so that the filtering and depth comparison set on the texture itself
        // apply.
        glBindSampler(glsl::kShadowUnit, 0);
        const bool reflects = block.ambient.w > 0.0f && panorama.valid();
        (reflects ? panorama.colour() : common.white).bind(glsl::kReflectionUnit);
        glBindSampler(glsl::kReflectionUnit, common.samplers.get(SamplerFilter::linear_mipmaps, SamplerWrap::repeat, reflects));
        // Textures uploaded while drawing bind on the active unit: keep it off the reserved ones.
        glActiveTexture(GL_TEXTURE0);

        // Only the target in use is created. The folded one needs no float format, as its colours
        // are already tone-mapped.
        RenderTarget& target = fold ? v.folded : v.scene;
        if (!target.valid()) {
            target = RenderTarget::create(v.scene_size.x, v.scene_size.y,
                                          {.hdr = !fold && v.settings.hdr, .samples = v.settings.msaa});
            if (!target.valid()) return;
        }
        glm::vec4 clear = clear_colour_for(env, transparent);
        if (fold) {
            // The post chain gets a folded picture with tone mapping done, so the clear colour has
            // to go through exposure and tone map here.
            clear = {detail::display_colour(glm::vec3(clear), env ? env->tonemap : ToneMap::linear, block.post.x), 1.0f};
            ++stats.folded_views;
        }
        target.bind();
        clear_colour_depth(clear, 1.0f);
        glFrontFace(flip ? GL_CW : GL_CCW);

        const glm::mat4 vp = block.projection * block.view;
        // The shadow and panorama passes used other programs and matrices, so nothing remembered
        // from them holds.
        current_program = nullptr;
        for (const RenderItem& item : list.opaque()) draw_item(item, *camera, vp, stats);
        // Last of the opaque things, on the far plane: only the pixels nothing covers run its shader.
        if (env && env->background == Background::sky) draw_sky(env);
        for (const RenderItem& item : list.transparent()) {
            // draw_billboards may bind its program while first building it and then return early
            // for want of quads, so the reset cannot be left to it.
            if (item.kind != RenderItem::Kind::mesh && item.kind != RenderItem::Kind::multimesh) current_program = nullptr;
            draw_item(item, *camera, vp, stats);
        }
        glFrontFace(GL_CCW);
        glDepthMask(GL_TRUE);
        // Must follow the last draw, since the post chain reads the resolved texture.
        target.resolve();
        post.run(v, env, output, output_size, time, fold ? &v.folded.colour() : nullptr);
    }

    // The tone map moves into the colour pass when nothing after it needs the light itself: no
    // glow and no colour adjustment read it, and no surface blends over another, since blending
    // tone-mapped colours is not the tone map of the blended light. A transparent view keeps its
    // premultiplied alpha through the tone-map pass.
    static bool folds_tonemap(const Environment* env, const RenderList& list, const bool transparent_view) {
        if (transparent_view || !list.transparent().empty()) return false;
        if (!env) return true;
        // Glow that is on at zero intensity spreads nothing and does not prevent folding.
        return !(env->glow.enabled && env->glow.intensity > 0.0f) && !env->adjustment.enabled;
    }

    // What the 2D pass expects: no samplers, program or vertex array bound, depth, culling and
    // blending off.
    void restore_state() {
        // A bound sampler object overrides the filtering and wrapping of whatever texture is put
        // on its unit, so one left here would change later drawing.
        for (uint32_t unit = 0; unit < 16; ++unit) glBindSampler(unit, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        apply_blend(BlendMode::none);
        current_program = nullptr;
    }
};

Renderer3D::Renderer3D() {
    // Without a context impl_ stays null; valid() then reports false and the render calls return
    // at once.
    if (!gl_ready()) {
        log_error("renderer 3d: no GL context");
        return;
    }
    impl_ = std::make_unique<Impl>();
    // A null material asks for the default one, so the most basic surface program is built here
    // and a failure is known before the first frame.
    impl_->surfaces_ok = impl_->surfaces.get(nullptr, detail::SurfacePass::colour, false).program != nullptr;
    if (!impl_->valid()) log_error("renderer 3d: its own programs do not build");
}

// Defined here because the unique_ptr needs the complete Impl to destroy it.
Renderer3D::~Renderer3D() = default;

bool Renderer3D::valid() const { return impl_ && impl_->valid(); }

void Renderer3D::set_settings(const RenderSettings& settings) {
    settings_ = clamped(settings);
}

void Renderer3D::render_sub_view(SubView3D& view) {
    if (!valid() || view.update == SubView3D::Update::disabled) return;
    detail::ViewGpu& v = view.gpu();
    if (!v.output.valid() || v.output.size() != view.size()) {
        v.output = RenderTarget::create(view.size().x, view.size().y, {.depth = false});
        if (!v.output.valid()) return;
    }
    // The sub-view is itself the root of the world drawn, which is why the walks let a root
    // SubView3D through.
    impl_->render_view(view, v, v.output.framebuffer_id(), view.size(), true, view.transparent_background,
                       view.settings, time_, stats_);
    // The early returns above leave once in place, so a view whose target could not be made is
    // tried again next frame.
    if (view.update == SubView3D::Update::once) view.update = SubView3D::Update::disabled;
    impl_->restore_state();
}

void Renderer3D::draw_frame(const Node& root, const uint32_t framebuffer, const glm::ivec2 size) {
    // Reset once per frame and not per view: the sub-views and the main view add to the same
    // totals.
    stats_ = {};
    std::vector<SubView3D*> views;
    RenderList::collect_sub_views(root, views);
    for (SubView3D* view : views) render_sub_view(*view);
    impl_->render_view(root, impl_->main_view, framebuffer, size, false, false, settings_, time_, stats_);
    impl_->restore_state();
    frame_rate_.tick();
}

void Renderer3D::render(const Node& root, glm::ivec2 drawable_size) {
    if (!valid()) return;
    // A minimized window can report a size of 0, which would give empty targets and a division by
    // zero in the block's screen values.
    drawable_size = glm::max(drawable_size, glm::ivec2(1));
    draw_frame(root, screen_framebuffer(), drawable_size);
    RenderTarget::bind_default(drawable_size);
}

void Renderer3D::render_to(const Node& root, RenderTarget& target) {
    if (!valid() || !target.valid()) return;
    draw_frame(root, target.framebuffer_id(), target.size());
    target.bind();
}

void Renderer3D::install(SceneTree& tree, std::function<glm::ivec2()> drawable_size, int order) {
    // The stage keeps this and the tree by reference, so both must outlive it. The size is asked
    // for on each run, so a resized window is picked up by itself.
    tree.add_stage(order, [this, &tree, drawable_size = std::move(drawable_size)] {
        set_time(tree.game_time());
        render(*tree.root(), drawable_size());
    });
}

std::string Renderer3D::gpu_name() { return gl_caps().renderer; }

bool Renderer3D::compatibility() { return gl_ready() && !gl_caps().hdr_targets(); }

}  // namespace olg
