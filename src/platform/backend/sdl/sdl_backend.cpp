// The windowed backend; filled in with the renderer.
namespace engine {}
