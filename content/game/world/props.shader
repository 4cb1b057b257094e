// Ground props: the mesh's vertex colours times the instance colour (white on the untinted part),
// matte. amp bends a prop sideways more the higher its vertex stands; the bend is worked in the
// prop's own space so that no matrix has to be inverted per vertex.
uniform float amp = 0.0;

void vertex() {
    if (amp > 0.0) {
        float phase = MODEL_MATRIX[3].x * 0.37 + MODEL_MATRIX[3].z * 0.61;
        float up = VERTEX.y * VERTEX.y;
        VERTEX.x += sin(TIME * 1.7 + phase) * amp * up;
        VERTEX.z += 0.6 * sin(TIME * 1.2 + phase * 1.3) * amp * up;
    }
}

void fragment() {
    ALBEDO = COLOUR.rgb * INSTANCE_COLOUR.rgb;
    ROUGHNESS = 0.9;
}
