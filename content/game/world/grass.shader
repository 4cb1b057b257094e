// Grass tufts. The instance colour is the tuft's; its alpha (0.8 to 1.25) is how much light the
// tip catches: the root sits in the tuft's own shade and the blade brightens toward the tip by the
// alpha. UV.y runs from 0 at the root to 1 at the tip. The tips lean with the wind.
void vertex() {
    float phase = MODEL_MATRIX[3].x * 0.43 + MODEL_MATRIX[3].z * 0.71;
    VERTEX.x += sin(TIME * 2.1 + phase) * 0.12 * UV.y;
}

void fragment() {
    float lift = mix(0.55, INSTANCE_COLOUR.a, UV.y);
    ALBEDO = INSTANCE_COLOUR.rgb * lift;
    NORMAL = vec3(0.0, 1.0, 0.0);  // lit as the ground is, from either side of a blade
    ROUGHNESS = 1.0;
}
