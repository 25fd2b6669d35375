#pragma once
// Owning handles of OpenGL objects; each deletes its object when it goes (the context must be current).

#include <epoxy/gl.h>

#include <string>
#include <utility>

#include "../io/Result.h"

namespace engine::gl {

template <void (*Delete)(GLuint)>
class Handle {
public:
    Handle() = default;
    explicit Handle(GLuint name) : name(name) {}
    ~Handle() { Reset(); }
    Handle(Handle&& o) noexcept : name(std::exchange(o.name, 0u)) {}
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            Reset();
            name = std::exchange(o.name, 0u);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    GLuint Get() const { return name; }
    explicit operator bool() const { return name != 0; }
    void Reset() {
        if (name) Delete(name);
        name = 0;
    }

private:
    GLuint name = 0;
};

void DeleteBuffer(GLuint name);
void DeleteVertexArray(GLuint name);
void DeleteTexture(GLuint name);
void DeleteFramebuffer(GLuint name);
void DeleteRenderbuffer(GLuint name);
void DeleteProgram(GLuint name);

using Buffer = Handle<DeleteBuffer>;
using VertexArray = Handle<DeleteVertexArray>;
using TextureName = Handle<DeleteTexture>;
using Framebuffer = Handle<DeleteFramebuffer>;
using Renderbuffer = Handle<DeleteRenderbuffer>;
using Program = Handle<DeleteProgram>;

Buffer MakeBuffer();
VertexArray MakeVertexArray();
TextureName MakeTexture();
Framebuffer MakeFramebuffer();
Renderbuffer MakeRenderbuffer();
/// Compiles and links a vertex + fragment shader pair; the error carries the driver's log.
Result<Program> BuildProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace engine::gl
