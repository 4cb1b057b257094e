// The level's ground: per-cell colours from mask_tex, and with the fuller path the splat layers
// (road, rock, moss, fallen leaves), from level 1 over tileable pictures whose reference colours
// keep each layer's mean at its tint. HI (level 1 and up) is a constant the level puts ahead of
// this code, one compiled shader per value. info_tex carries the painted shadows (r) and the
// roads (g) at four pixels a cell. Texture coordinates come from the world position: one cell is
// one unit.
uniform sampler2D mask_tex;
uniform sampler2D splat_tex;
uniform sampler2D info_tex;
uniform sampler2D t_grass;
uniform sampler2D t_sand;
uniform sampler2D t_path;
uniform sampler2D t_cobble;
uniform sampler2D t_moss;
uniform sampler2D t_leaves;
uniform vec3 m_grass = vec3(0.0882, 0.2687, 0.0236);
uniform vec3 m_sand = vec3(0.8893, 0.3946, 0.1015);
uniform vec3 m_path = vec3(0.3258, 0.153, 0.0557);
uniform vec3 m_cobble = vec3(0.215, 0.208, 0.1267);
uniform vec3 m_moss = vec3(0.1109, 0.1632, 0.0226);
uniform vec3 m_leaves = vec3(0.1315, 0.0457, 0.0164);
uniform vec4 stone : colour = vec4(0.7, 0.66, 0.58, 1.0);
uniform vec4 moss : colour = vec4(0.22, 0.36, 0.16, 1.0);
uniform vec4 rock : colour = vec4(0.5, 0.48, 0.44, 1.0);
uniform bool layers = false;
uniform bool dry = false;
uniform bool city = false;
uniform float shade = -1.0;
uniform float tm_lin : global = 1.0;

// mask_tex holds sRGB bytes; the colour passes work in linear light unless the renderer does not.
vec3 lin(vec3 c) { return tm_lin > 0.5 ? c * (c * (c * 0.305306 + 0.682171) + 0.012523) : c; }

// A picture's variation around its mean: 1 on average.
vec3 detail(sampler2D t, vec3 mean, vec2 uv) { return texture(t, uv).rgb / max(mean, vec3(0.004)); }

void fragment() {
    vec2 cell = WORLD_POSITION.xz;
    vec2 uv = cell / 64.0;
    vec3 base = lin(texture(mask_tex, uv).rgb);
    vec2 info = texture(info_tex, uv).rg;
    vec3 col = base;
    float road = info.g;
    if (layers) {
        vec4 w = texture(splat_tex, uv);
        road = max(road, w.r);
        if (HI) {
            vec2 tuv = cell * 0.35;
            vec3 soil = dry ? detail(t_sand, m_sand, tuv) : detail(t_grass, m_grass, tuv);
            col = base * soil;
            col = mix(col, moss.rgb * detail(t_moss, m_moss, tuv * 0.7), w.b * 0.55);
            col = mix(col, rock.rgb * mix(vec3(1.0), detail(t_cobble, m_cobble, tuv * 0.5), 0.7), w.g * 0.75);
            col = mix(col, base * detail(t_leaves, m_leaves, tuv * 1.3) * 1.1, w.a * 0.8);
            vec3 paving = city ? stone.rgb * detail(t_cobble, m_cobble, cell * 0.5)
                               : base * detail(t_path, m_path, cell * 0.4);
            col = mix(col, paving, road);
        } else {
            // Below level 1 the layers keep their tints without the pictures, each a texture
            // lookup per pixel that software renderers pay dearly for; a picture's mean is 1.
            col = mix(col, moss.rgb, w.b * 0.55);
            col = mix(col, rock.rgb, w.g * 0.75);
            col = mix(col, base * 1.1, w.a * 0.8);
            col = mix(col, city ? stone.rgb : base, road);
        }
    } else {
        col = mix(col, mix(base, stone.rgb, 0.25), road * 0.6);
    }
    float strength = shade >= 0.0 ? shade : 0.42;
    col *= 1.0 - info.r * strength;
    ALBEDO = col;
    ROUGHNESS = 0.95;
}
