#pragma once
// The renderer's shader bodies, written in the subset GLSL 3.30 core and GLSL ES 3.00 share
// (Shader prepends the version line and precisions).
//
// The surface shader is built three ways by defines: LIT (opaque, lit), UNLIT (opaque,
// colour only) and LIT + TRANSPARENT (lit, blended by alpha).
namespace dm::shaders {

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace dm::shaders
