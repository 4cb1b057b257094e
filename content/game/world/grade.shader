// The colour grade over the finished picture: saturation, contrast about mid grey, warmth (red up,
// blue down) and a vignette that darkens the corners.
uniform float sat = 1.0;
uniform float con = 1.03;
uniform float warm = 0.0;
uniform float vig = 0.3;

void post() {
    vec3 c = COLOUR.rgb;
    float lum = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(lum), c, sat);
    c = (c - 0.5) * con + 0.5;
    c += vec3(warm, warm * 0.35, -warm) * 0.12;
    float d = length((UV - 0.5) * vec2(1.0, 0.8)) * 1.6;
    c *= 1.0 - vig * smoothstep(0.35, 1.05, d);
    COLOUR = vec4(clamp(c, 0.0, 1.0), COLOUR.a);
}
