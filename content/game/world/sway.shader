// Scenery that sways in the wind: the standard material it replaces (albedo, picture, vertex
// colours, roughness), bent sideways more the higher a vertex stands (h: the height at which the
// bend reaches amp). facet: flat-shaded faces for models that come without normals.
uniform vec4 albedo : colour = vec4(1.0);
uniform sampler2D tex;
uniform bool use_tex = false;
uniform bool use_vcol = false;
uniform float rough = 0.85;
uniform bool facet = false;
uniform float amp = 0.0;
uniform float h = 1.0;

void vertex() {
    if (amp > 0.0) {
        vec3 world = (MODEL_MATRIX * vec4(VERTEX, 1.0)).xyz;
        float up = clamp((world.y - MODEL_MATRIX[3].y) / h, 0.0, 1.5);
        float phase = MODEL_MATRIX[3].x * 0.37 + MODEL_MATRIX[3].z * 0.61;
        vec3 push = vec3(sin(TIME * 1.6 + phase), 0.0, 0.6 * sin(TIME * 1.1 + phase * 1.3)) * amp * up * up;
        VERTEX += inverse(mat3(MODEL_MATRIX)) * push;
    }
}

void fragment() {
    vec3 col = albedo.rgb;
    if (use_tex) {
        vec4 t = texture(tex, UV);
        if (t.a < 0.5) discard;
        col *= t.rgb;
    }
    if (use_vcol) col *= COLOUR.rgb;
    if (facet) {
        vec3 n = normalize(cross(dFdx(WORLD_POSITION), dFdy(WORLD_POSITION)));
        NORMAL = dot(n, VIEW) < 0.0 ? -n : n;
    }
    ALBEDO = col;
    ROUGHNESS = rough;
}
