/*
 * Holds GLSL 3.30 sources to be compiled in vertex and fragment pairs: lit, depth and stream. The
 * depth pair projects a mesh by the same kind of light matrix the lit pair uses for its shadow
 * lookup, so both need equal model and light matrices for shadows to line up with their casters.
 */
#include "Shaders.h"

namespace engine::shaders {

// The normal matrix is cut to its 3x3 part, so translation never reaches a normal; the fragment
// stage restores unit length.
const char* const LitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPosition;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv;
    vLightPosition = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Position sits at location 0 as in the lit program, so one mesh vertex layout serves both.
const char* const DepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without any colour output.
const char* const DepthFragment = R"(#version 330 core
void main() {}
)";

// There is no model matrix, so positions must already be in the space uViewProjection starts from.
// Location 2 is colour here but UV in the lit layout.
const char* const StreamVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A white opaque texel leaves the vertex colour unchanged.
const char* const StreamFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uMainTexture, vUv); }
)";

// The #version line must come before the define. uPointCount must not exceed MaxPointLights, or
// the loop indexes past the arrays. uLightDirection points away from the light and must have unit
// length, as it is not normalized here. Shadow() averages nine depth comparisons, so six lit
// samples give 0.67, and positions outside the map count as lit. A point light with range 10 at
// distance 5 fades to 0.5 squared, 0.25.
std::string LitFragment() {
    // The point-light arrays are sized by the same limit the renderer collects lights up to.
    return "#version 330 core\n#define MAX_POINT_LIGHTS " + std::to_string(MaxPointLights) + "\n" + R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uMainTexture;
uniform sampler2DShadow uShadowMap;
uniform int uLit;
uniform int uShadowed;
uniform float uShadowBias;
uniform int uDither;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uEdgeDarkening;
uniform int uPointCount;
uniform vec3 uPointPosition[MAX_POINT_LIGHTS];
uniform vec3 uPointColor[MAX_POINT_LIGHTS];
uniform float uPointRange[MAX_POINT_LIGHTS];
out vec4 fragColor;
float Shadow() {
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - uShadowBias));
    return sum / 9.0;
}
void main() {
    vec4 base = uColor * texture(uMainTexture, vUv);
    vec3 color = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        float shadow = (uShadowed == 1 && diffuse > 0.0) ? Shadow() : 1.0;
        vec3 light = uAmbient + uLightColor * diffuse * shadow;
        for (int i = 0; i < uPointCount; ++i) {
            vec3 toLight = uPointPosition[i] - vWorld;
            float d = length(toLight);
            float fade = clamp(1.0 - d / uPointRange[i], 0.0, 1.0);
            light += uPointColor[i] * max(dot(n, toLight / max(d, 1e-4)), 0.0) * fade * fade;
        }
        color = base.rgb * light;
    }
    if (uEdgeDarkening > 0.0) {
        // A line about a pixel wide along the borders of the texture square (each face of a box).
        vec2 pixels = min(vUv, 1.0 - vUv) / max(fwidth(vUv), vec2(1e-6));
        float line = 1.0 - smoothstep(0.5, 1.5, min(pixels.x, pixels.y));
        color *= 1.0 - uEdgeDarkening * line;
    }
    // Half a step of an 8-bit channel of noise that changes from pixel to pixel: light that falls
    // off slowly across a wide surface (the floor) shows no bands.
    float noise = uDither == 1 ? fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) : 0.5;
    fragColor = vec4(color + uEmission + (noise - 0.5) / 255.0, base.a);
}
)";
}

}  // namespace engine::shaders
