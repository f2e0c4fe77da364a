/*
 * Holds GLSL source for surfaces, their shadow map, the sky and particles, each as a vertex and
 * fragment pair joined by varyings of the same name. Mesh attributes keep fixed locations, with
 * position at 0 and colour at 3, so a vertex layout must match these numbers. The shadow pair
 * leaves depth that the surface fragment stage compares against. Both surface stages must be built
 * with the same defines, since WORLD_LAYERS adds a varying to each.
 */
#include "engine/render/BuiltinShaders.h"

namespace dm::shaders {

const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec4 uTexST;        // xy scale, zw offset
uniform float uShadowNormalOffset;
uniform vec3 uCameraPos;
uniform vec3 uFogParams;      // start, end, on (0 or 1)
uniform vec3 uLightDir;       // the way the light travels
#ifdef WORLD_UV
uniform vec4 uStrokeFade;     // painted lines: the ground's colour over the material's, width (0: none)
uniform float uPixelSpan;     // metres a pixel spans at 1 m from the eye
#endif

out float vFog;
// The light of a face in two numbers (per vertex: the scenery is flat faces, where that is
// exact, and a pixel then needs no normal): the sun's cosine, signed so that the back of a
// two-sided face takes its negative, and the sky's share of the ambient on the front.
out float vDiffuse;
out float vSkyShare;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadowPos;
#ifdef WORLD_LAYERS
out float vLayer;
#endif

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 normal = normalize(mat3(uNormalMatrix) * aNormal);
  // Haze by distance, per vertex: a pixel's share of it is never worth its own square root.
  float distanceToEye = length(world.xyz - uCameraPos);
  vFog = uFogParams.z * clamp((distanceToEye - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
  vDiffuse = dot(normal, -uLightDir);
  vSkyShare = normal.y * 0.5 + 0.5;
#if defined(WORLD_UV) || defined(WORLD_LAYERS)
  // Ground, kerbs and walls repeat their grain per metre of the world, so a tile, a kerb or a
  // wall of any size shows the same grain: faces turned up take x and z, upright faces run
  // along their own side.
  vec2 planar = abs(normal.y) > 0.7 ? world.xz : vec2(abs(normal.x) > abs(normal.z) ? world.z : world.x, world.y);
  vUv = planar * uTexST.xy + uTexST.zw;
#else
  vUv = aUv * uTexST.xy + uTexST.zw;
#endif
  vColor = aColor;
#ifdef WORLD_UV
  // A painted line narrower than a pixel and a half on screen is hit by too few pixels and
  // breaks into dots: it turns toward the ground under it as it narrows, so far lines thin
  // out instead. Seen from above a line keeps its width; seen at a slant the width across
  // the view shortens (lines running away from the eye keep it, so take the middle).
  if (uStrokeFade.w > 0.0) {
    float across = uStrokeFade.w * (0.5 + 0.5 * abs(uCameraPos.y - world.y) / max(distanceToEye, 0.001));
    float cover = clamp(across / max(1.5 * distanceToEye * uPixelSpan, 1e-6), 0.0, 1.0);
    vColor.rgb = mix(uStrokeFade.rgb, vColor.rgb, cover);
  }
#endif
#ifdef WORLD_LAYERS
  // The vertex alpha names the surface of a part (1: plain, 7/8: asphalt, 6/8: paint ...).
  vLayer = floor((1.0 - aColor.a) * 8.0 + 0.5);
  vColor.a = 1.0;
#endif
  // Sampling the shadow a little off the surface keeps lit faces free of acne.
  // The sun's projection is orthographic (w stays 1), so no pixel divides by it.
  vShadowPos = (uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0)).xyz;
  gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map count as lit, and the fade covers the outer twelfth of it, so
// shadows don't pop at its border. Shadow dims only the sun term; ambient light stays. Back faces
// flip both the cosine and the sky share, which lights two-sided faces from their own side. The
// shoulder starts at 0.8 with slope 1 and approaches 1: a channel at 1.0 gives over = 1 and
// becomes 0.9. Fog is mixed in after it, so full haze matches uFogColor exactly.
const char* const kSurfaceFragment = R"(
in float vFog;
in float vDiffuse;
in float vSkyShare;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadowPos;
#ifdef WORLD_LAYERS
in float vLayer;
uniform sampler2DArray uMainTex;
#else
uniform sampler2D uMainTex;
#endif

uniform vec4 uColor;
uniform vec3 uLightColor;     // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFogColor;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowParams;   // strength (0: no shadow here), texel size in shadow uv

out vec4 fragColor;

float SunVisibility() {
  vec3 p = vShadowPos;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One lookup: the depth compare filters the four nearest texels, so the shadow's edge is
  // a texel-wide ramp (a few centimetres on the ground). A software GL pays for every
  // lookup on every pixel of the ground, whether the pixel is near a caster or not.
  float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
  // Fade out toward the edge of the shadowed square instead of ending in a hard line.
  vec2 edge = min(p.xy, vec2(1.0) - p.xy);
  float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
  return mix(1.0, lit, fade);
}

void main() {
#ifdef UNTEXTURED
  vec4 albedo = uColor * vColor;
#elif defined(WORLD_LAYERS)
  // One grain a surface kind, picked by the vertex: mid grey keeps the vertex colour.
  vec4 albedo = vec4(texture(uMainTex, vec3(vUv, vLayer)).rgb * 2.0, 1.0) * uColor * vColor;
#elif defined(WORLD_UV)
  // A grain texture: mid grey keeps the vertex colour, lighter and darker texels shade it.
  vec4 albedo = texture(uMainTex, vUv) * 2.0 * uColor * vColor;
#else
  vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
#endif
  vec3 color = albedo.rgb;
#ifdef LIT
  float diffuse = max(gl_FrontFacing ? vDiffuse : -vDiffuse, 0.0);
  float sun = 1.0;
  if (uShadowParams.x > 0.0 && diffuse > 0.0) sun = 1.0 - uShadowParams.x * (1.0 - SunVisibility());
  vec3 ambient = mix(uAmbientGround, uAmbientSky, gl_FrontFacing ? vSkyShare : 1.0 - vSkyShare);
  color = albedo.rgb * (ambient + uLightColor * (diffuse * sun));
  // A soft shoulder instead of a hard clip keeps sunlit bright colours from going flat
  // (a rational curve: the same bend as an exponential at a fraction of the cost).
  vec3 over = max(color - vec3(0.8), vec3(0.0)) * 5.0;
  color = min(color, vec3(0.8)) + 0.2 * over / (vec3(1.0) + over);
#endif
  color = mix(color, uFogColor.rgb, vFog);
#ifdef TRANSPARENT
  fragColor = vec4(color, albedo.a);
#else
  fragColor = vec4(color, 1.0);
#endif
}
)";

// Reads only the position, at the same location as the surface shader, so the same meshes can be
// drawn. uModel must equal the one used for the surface draw, or a shadow parts from its caster.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// The body is empty because the depth test stage writes depth by itself and no colour is wanted.
const char* const kShadowFragment = R"(
void main() {}
)";

// A triangle that covers the screen at the far plane (depth 1, so a depth test of less or
// equal keeps it behind everything drawn); each pixel looks up the sky in its view direction.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Interpolating the scaled right and up vectors over the screen gives the view ray without
// inverting a matrix. Both branches meet at uSkyHorizon when h is 0, so no seam shows, and the
// split keeps pow away from a negative base. The ground colour is complete at h = -0.2, while the
// power below 1 makes the sky change fastest just above the horizon.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform vec3 uViewForward;  // camera forward
uniform vec3 uViewRight;    // camera right times the half-width of the view at distance 1
uniform vec3 uViewUp;       // camera up times the half-height
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(uViewForward + uViewRight * vNdc.x + uViewUp * vNdc.y);
  float h = dir.y;
  vec3 color;
  if (h >= 0.0) {
    color = mix(uSkyHorizon, uSkyTop, pow(h, 0.55));
  } else {
    color = mix(uSkyHorizon, uSkyGround, clamp(-h * 5.0, 0.0, 1.0));
  }
  fragColor = vec4(color, 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec3 aCornerSize;  // corner x, y in -1..1, size
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
  float half_size = aCornerSize.z * 0.5;
  vec3 world = aCenter + (uCameraRight * aCornerSize.x + uCameraUp * aCornerSize.y) * half_size;
  vCorner = aCornerSize.xy;
  vColor = aColor;
  vWorldPos = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The untextured dot is solid out to radius 0.6 and gone at 1; at 0.8 its alpha is halved. The
// quad's corners lie beyond radius 1 and are discarded, as is anything too faint to see. Additive
// colour is darkened by fog because mixing in the fog colour would add light to the haze already
// behind it.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorldPos;
uniform sampler2D uMainTex;
uniform float uUseTexture;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec3 uFogParams;
uniform float uAdditive;
out vec4 fragColor;
void main() {
  vec4 color = vColor;
  if (uUseTexture > 0.5) {
    color *= texture(uMainTex, vCorner * 0.5 + vec2(0.5));
  } else {
    // A soft round dot.
    float r = length(vCorner);
    color.a *= clamp((1.0 - r) * 2.5, 0.0, 1.0);
  }
  if (color.a <= 0.004) discard;
  float distanceToEye = length(vWorldPos - uCameraPos);
  float fog = uFogParams.z * clamp((distanceToEye - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
  // Additive particles fade to nothing in fog; blended ones to the fog colour.
  if (uAdditive > 0.5) {
    color.rgb *= (1.0 - fog);
  } else {
    color.rgb = mix(color.rgb, uFogColor.rgb, fog);
  }
  fragColor = color;
}
)";

}  // namespace dm::shaders
