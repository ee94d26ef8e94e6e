/*
 * Fragment program that blends two premultiplied textures with overlay and writes an opaque pixel;
 * TwoInputFilter, the base, is handed the program and the context.
 */
#include "platform/gl/OverlayBlendFilter.h"

namespace platform {

namespace {
// With both inputs opaque, `outside` is 0: d = 0.25, s = 0.5 takes `dark` and gives 0.25, while d
// = 0.75 takes `light` and gives 0.75.
const char* const kOverlayShader = R"(
precision highp float;
varying vec2 textureCoordinate;
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
vec3 overlay(vec4 destination, vec4 source) {
    vec3 d = destination.rgb;
    vec3 s = source.rgb;
    vec3 outside = s * (1.0 - destination.a) + d * (1.0 - source.a);
    vec3 dark = 2.0 * s * d;
    vec3 light = vec3(source.a * destination.a) - 2.0 * (vec3(destination.a) - d) * (vec3(source.a) - s);
    return outside + mix(light, dark, step(2.0 * d, vec3(destination.a)));
}
void main() {
    vec4 destination = texture2D(inputImageTexture, textureCoordinate);
    vec4 source = texture2D(inputImageTexture2, textureCoordinate2);
    gl_FragColor = vec4(overlay(destination, source), 1.0);
}
)";
}  // namespace

OverlayBlendFilter::OverlayBlendFilter(std::shared_ptr<ProcessingContext> context)
    : TwoInputFilter(std::move(context), kOverlayShader) {}

}  // namespace platform
