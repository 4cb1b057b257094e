// The item picture of a cell: a soft drop shadow under it and a gloss over its upper part.
// Offsets and blur are fractions of the picture; straight-alpha colours in and out.
uniform vec2 sh_off;
uniform float sh_a;
uniform float sh_blur;
uniform float gloss;

float alpha_at(vec2 p) {
    if (p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 0.0;
    return texture(TEXTURE, p).a;
}

vec4 fragment(vec4 colour, vec2 uv) {
    vec4 pic = texture_straight(uv);

    // The shadow: the picture's outline moved down and right, blurred by a 3 x 3 tent.
    vec2 at = uv - sh_off;
    float d = sh_blur;
    float blur = 4.0 * alpha_at(at)
        + 2.0 * (alpha_at(at + vec2(d, 0.0)) + alpha_at(at - vec2(d, 0.0)) +
                 alpha_at(at + vec2(0.0, d)) + alpha_at(at - vec2(0.0, d)))
        + alpha_at(at + vec2(d, d)) + alpha_at(at - vec2(d, d)) +
          alpha_at(at + vec2(d, -d)) + alpha_at(at + vec2(-d, d));
    float shadow = sh_a * blur / 16.0;

    // The gloss: light falling from the upper left, strongest at the top, gone below the middle.
    float sheen = gloss * 0.6 * (1.0 - smoothstep(0.0, 0.62, uv.y + 0.25 * uv.x));
    vec3 lit = mix(pic.rgb, vec3(1.0), sheen);

    float a = pic.a + shadow * (1.0 - pic.a);
    vec3 rgb = a > 0.0 ? lit * pic.a / a : vec3(0.0);
    return vec4(rgb, a) * colour;
}
