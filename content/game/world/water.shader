// The water plane: drawn only over water cells (mask_tex alpha, found from the world position, as
// the plane covers only part of the map), tinted between the water colour and the sky's
// reflection by the viewing angle, with slow ripples.
uniform sampler2D mask_tex;
uniform vec4 water : colour = vec4(0.23, 0.48, 0.54, 1.0);
uniform vec4 sky : colour = vec4(0.7, 0.8, 0.85, 1.0);

void fragment() {
    vec2 cell = WORLD_POSITION.xz;
    float wet = texture(mask_tex, cell / 64.0).a;
    if (wet < 0.3) discard;
    float ripple = sin(cell.x * 1.7 + TIME * 1.3) * sin(cell.y * 1.3 - TIME * 1.1) * 0.5
                 + sin((cell.x + cell.y) * 3.1 + TIME * 2.2) * 0.25;
    float facing = clamp(VIEW.y, 0.0, 1.0);
    float fresnel = 0.25 + 0.55 * pow(1.0 - facing, 3.0);
    vec3 col = mix(water.rgb, sky.rgb, clamp(fresnel + ripple * 0.06, 0.0, 1.0));
    ALBEDO = col;
    ALPHA = smoothstep(0.3, 0.7, wet) * 0.82;
    ROUGHNESS = 0.25;
    SPECULAR = 0.6;
}
