// The health bar over a character's head: a flat bar turned to the camera, filled from the left.
uniform float fill = 1.0;
uniform vec4 back : colour = vec4(0.12, 0.07, 0.03, 0.78);
uniform vec4 edge : colour = vec4(0.0, 0.0, 0.0, 1.0);
uniform vec4 col : colour = vec4(0.78, 0.31, 0.24, 1.0);

void vertex() {
    vec3 origin = MODEL_MATRIX[3].xyz;
    MODEL_MATRIX = mat4(INV_VIEW_MATRIX[0], INV_VIEW_MATRIX[1], INV_VIEW_MATRIX[2], vec4(origin, 1.0));
    VERTEX = vec3(VERTEX.x, -VERTEX.z, 0.0);
}

void fragment() {
    float border = step(UV.x, 0.015) + step(0.985, UV.x) + step(UV.y, 0.14) + step(0.86, UV.y);
    vec4 c = UV.x <= fill ? col : back;
    c = border > 0.0 ? edge : c;
    ALBEDO = c.rgb;
    ALPHA = c.a;
}
