#pragma once

#include <cstdint>

// The OpenGL entries the drawer calls, as one table: the library's own ones in a program, a
// recording table in the tests. The types and the values below are those of the OpenGL ABI (an
// enum is an unsigned int, a size an int, a boolean a byte), so the drawer needs no GL header.
namespace platform {

namespace gl {
using Enum = unsigned int;

// Primitives.
constexpr Enum kPoints = 0x0000;
constexpr Enum kLines = 0x0001;
constexpr Enum kLineLoop = 0x0002;
constexpr Enum kLineStrip = 0x0003;
constexpr Enum kTriangles = 0x0004;
constexpr Enum kTriangleStrip = 0x0005;
constexpr Enum kTriangleFan = 0x0006;
constexpr Enum kQuads = 0x0007;
constexpr Enum kPolygon = 0x0009;

// Blend factors.
constexpr Enum kZero = 0;
constexpr Enum kOne = 1;
constexpr Enum kSrcColor = 0x0300;
constexpr Enum kOneMinusSrcColor = 0x0301;
constexpr Enum kSrcAlpha = 0x0302;
constexpr Enum kOneMinusSrcAlpha = 0x0303;
constexpr Enum kOneMinusDstColor = 0x0307;

// Capabilities, hints and client states.
constexpr Enum kPointSmooth = 0x0B10;
constexpr Enum kLineSmooth = 0x0B20;
constexpr Enum kPolygonSmooth = 0x0B41;
constexpr Enum kDepthTest = 0x0B71;
constexpr Enum kStencilTest = 0x0B90;
constexpr Enum kBlend = 0x0BE2;
constexpr Enum kScissorTest = 0x0C11;
constexpr Enum kLineSmoothHint = 0x0C52;
constexpr Enum kPolygonSmoothHint = 0x0C53;
constexpr Enum kTexture2D = 0x0DE1;
constexpr Enum kNicest = 0x1102;
constexpr Enum kVertexArray = 0x8074;
constexpr Enum kColorArray = 0x8076;

// Matrices, buffers, pixel formats.
constexpr Enum kModelView = 0x1700;
constexpr Enum kProjection = 0x1701;
constexpr Enum kColorBufferBit = 0x4000;
constexpr Enum kUnsignedByte = 0x1401;
constexpr Enum kFloat = 0x1406;
constexpr Enum kAlpha = 0x1906;
constexpr Enum kRGB = 0x1907;
constexpr Enum kRGBA = 0x1908;
constexpr Enum kBGRA = 0x80E1;
constexpr Enum kUnpackRowLength = 0x0CF2;
constexpr Enum kUnpackSkipRows = 0x0CF3;
constexpr Enum kUnpackSkipPixels = 0x0CF4;
constexpr Enum kUnpackAlignment = 0x0CF5;
constexpr Enum kPackAlignment = 0x0D05;
constexpr Enum kPackRowLength = 0x0D02;
constexpr Enum kMaxTextureSize = 0x0D33;
constexpr Enum kExtensions = 0x1F03;
constexpr Enum kFront = 0x0404;
constexpr Enum kBack = 0x0405;

// Textures.
constexpr Enum kTextureEnv = 0x2300;
constexpr Enum kTextureEnvMode = 0x2200;
constexpr Enum kModulate = 0x2100;
constexpr Enum kReplace = 0x1E01;
constexpr Enum kTextureMagFilter = 0x2800;
constexpr Enum kTextureMinFilter = 0x2801;
constexpr Enum kTextureWrapS = 0x2802;
constexpr Enum kTextureWrapT = 0x2803;
constexpr Enum kNearest = 0x2600;
constexpr Enum kLinear = 0x2601;
constexpr Enum kRepeat = 0x2901;
constexpr Enum kClampToEdge = 0x812F;

// Errors.
constexpr Enum kNoError = 0;
constexpr Enum kInvalidValue = 0x0501;
constexpr Enum kOutOfMemory = 0x0505;

// Framebuffer objects.
constexpr Enum kFramebuffer = 0x8D40;
constexpr Enum kDrawFramebuffer = 0x8CA9;
constexpr Enum kReadFramebuffer = 0x8CA8;
constexpr Enum kColorAttachment0 = 0x8CE0;
constexpr Enum kFramebufferComplete = 0x8CD5;
}  // namespace gl

struct GLFunctions {
  using Enum = gl::Enum;

  void (*Begin)(Enum mode);
  void (*End)();
  void (*Vertex2i)(int x, int y);
  void (*Vertex2f)(float x, float y);
  void (*TexCoord2f)(float s, float t);
  void (*Color4ub)(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha);
  void (*BlendFunc)(Enum source, Enum destination);
  void (*Scissor)(int x, int y, int width, int height);
  void (*Viewport)(int x, int y, int width, int height);
  void (*Enable)(Enum capability);
  void (*Disable)(Enum capability);
  void (*EnableClientState)(Enum array);
  void (*DisableClientState)(Enum array);
  void (*Hint)(Enum target, Enum mode);
  void (*TexEnvi)(Enum target, Enum name, int value);
  void (*MatrixMode)(Enum mode);
  void (*LoadIdentity)();
  void (*Ortho)(double left, double right, double bottom, double top, double zNear, double zFar);
  void (*Translatef)(float x, float y, float z);
  void (*ClearColor)(float red, float green, float blue, float alpha);
  void (*Clear)(unsigned int mask);
  void (*LineWidth)(float width);
  void (*GenTextures)(int count, unsigned int* names);
  void (*DeleteTextures)(int count, const unsigned int* names);
  void (*BindTexture)(Enum target, unsigned int name);
  void (*TexImage2D)(Enum target, int level, int internalFormat, int width, int height, int border, Enum format,
                     Enum type, const void* pixels);
  void (*TexSubImage2D)(Enum target, int level, int x, int y, int width, int height, Enum format, Enum type,
                        const void* pixels);
  void (*TexParameteri)(Enum target, Enum name, int value);
  unsigned char (*IsTexture)(unsigned int name);
  Enum (*GetError)();
  void (*GetIntegerv)(Enum name, int* values);
  const unsigned char* (*GetString)(Enum name);
  void (*PixelStorei)(Enum name, int value);
  void (*ReadPixels)(int x, int y, int width, int height, Enum format, Enum type, void* pixels);
  void (*ReadBuffer)(Enum buffer);
  void (*Flush)();
  // Waits until everything sent is drawn (benchmarks only).
  void (*Finish)();
  void (*VertexPointer)(int size, Enum type, int stride, const void* pointer);
  void (*ColorPointer)(int size, Enum type, int stride, const void* pointer);
  void (*DrawArrays)(Enum mode, int first, int count);

  // Framebuffer objects: null until the extensions are loaded with a context current.
  void (*GenFramebuffers)(int count, unsigned int* names);
  void (*DeleteFramebuffers)(int count, const unsigned int* names);
  void (*BindFramebuffer)(Enum target, unsigned int name);
  void (*FramebufferTexture2D)(Enum target, Enum attachment, Enum textureTarget, unsigned int texture, int level);
  Enum (*CheckFramebufferStatus)(Enum target);
  void (*DrawBuffers)(int count, const Enum* buffers);
  // Null also where the driver has framebuffer objects without it.
  void (*BlitFramebuffer)(int sourceX0, int sourceY0, int sourceX1, int sourceY1, int destinationX0,
                          int destinationY0, int destinationX1, int destinationY1, unsigned int mask, Enum filter);

  // The text of an error code (GLU's); null when there is none.
  const unsigned char* (*ErrorString)(Enum error);
};

// The table in use; every entry of the core part is set once a library or a test installed one.
const GLFunctions& GL();
bool HasGLFunctions();
// Installs a table (null: none); the table must outlive its use.
void SetGLFunctions(const GLFunctions* table);

}  // namespace platform
