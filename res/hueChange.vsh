// Standard sprite vertex stage for the hue-shifted skin: design-space position through the
// renderer's projection, vertex colour and texture coordinate passed on. The renderer's batched
// build (ZE_VERTEX_UNIFORMS) takes each skin's u_hue and u_alpha per vertex, so that skins of
// different opacities draw together.
precision highp float;

attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_MVPMatrix;

varying vec4 v_color;
varying vec2 v_texCoord;

#ifdef ZE_VERTEX_UNIFORMS
attribute mat3 a_hue;
attribute float a_alpha;
varying mat3 v_hue;
varying float v_alpha;
#endif

void main()
{
    gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
#ifdef ZE_VERTEX_UNIFORMS
    v_hue = a_hue;
    v_alpha = a_alpha;
#endif
}
