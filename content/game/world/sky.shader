// The sky: top colour overhead, the horizon colour at the horizon, the bottom colour below it, and
// a soft sun disc where the sun stands (sun_k 0: none, as in a cave).
uniform vec4 top : colour = vec4(0.56, 0.71, 0.85, 1.0);
uniform vec4 hz : colour = vec4(0.85, 0.86, 0.81, 1.0);
uniform vec4 bot : colour = vec4(0.37, 0.54, 0.23, 1.0);
uniform float sun_k = 1.0;

void sky() {
    float y = EYEDIR.y;
    vec3 col = y >= 0.0 ? mix(hz.rgb, top.rgb, pow(clamp(y, 0.0, 1.0), 0.55))
                        : mix(hz.rgb, bot.rgb, pow(clamp(-y, 0.0, 1.0), 0.35));
    float d = max(dot(EYEDIR, SUN_DIRECTION), 0.0);
    float disc = smoothstep(0.9993, 0.9998, d) * 4.0 + pow(d, 48.0) * 0.25;
    COLOUR = col + SUN_COLOUR * disc * sun_k * SUN_VISIBLE;
}
