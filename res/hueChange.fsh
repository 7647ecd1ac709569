// Hue-shifted skin: rotates the texture colour about the grey axis.
// u_hue is the 3 x 3 hue matrix already multiplied by the opacity, uploaded row-major without
// transposition, so GLSL sees its transpose and `rgb * u_hue` applies the matrix as laid out.
// u_alpha is the opacity (0..1). Textures and the result are premultiplied by alpha.
// In the renderer's batched build (ZE_VERTEX_UNIFORMS) the same two values arrive per vertex.
precision highp float;

varying vec4 v_color;
varying vec2 v_texCoord;

uniform sampler2D u_texture;

#ifdef ZE_VERTEX_UNIFORMS
varying mat3 v_hue;
varying float v_alpha;
#define HUE v_hue
#define ALPHA v_alpha
#else
uniform mat3 u_hue;
uniform float u_alpha;
#define HUE u_hue
#define ALPHA u_alpha
#endif

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    // The vertex colour carries the tint premultiplied by the opacity; the opacity is already
    // in the hue matrix, so only the tint is taken from it.
    vec3 tint = v_color.a > 0.0 ? v_color.rgb / v_color.a : vec3(1.0);
    vec3 rgb = clamp(texel.rgb * HUE, 0.0, 1.0) * tint;
    gl_FragColor = vec4(rgb, texel.a * ALPHA);
}
