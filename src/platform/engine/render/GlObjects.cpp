/*
 * Creates OpenGL objects wrapped in owning handles and builds shader programs. The delete
 * functions are the template arguments that tell each Handle type how to free its name.
 * BuildProgram() compiles both shaders, links them and returns either an owned program or the
 * driver's log. All of it needs a current context.
 */
#include "GlObjects.h"

#include <fmt/format.h>

#include <vector>

namespace engine::gl {

// The glDelete* calls for these objects take a count and an array, while Handle expects a function
// of one name, hence the wrappers.
void DeleteBuffer(GLuint name) { glDeleteBuffers(1, &name); }
void DeleteVertexArray(GLuint name) { glDeleteVertexArrays(1, &name); }
void DeleteTexture(GLuint name) { glDeleteTextures(1, &name); }
void DeleteFramebuffer(GLuint name) { glDeleteFramebuffers(1, &name); }
void DeleteRenderbuffer(GLuint name) { glDeleteRenderbuffers(1, &name); }
void DeleteProgram(GLuint name) { glDeleteProgram(name); }

namespace {
// One name from a glGen* function.
template <class Name>
Name Generate(void (*generate)(GLsizei, GLuint*)) {
    // If the call writes no name, this 0 yields an empty handle, which deletes nothing.
    GLuint n = 0;
    generate(1, &n);
    return Name(n);
}
}  // namespace

Buffer MakeBuffer() { return Generate<Buffer>(glGenBuffers); }
VertexArray MakeVertexArray() { return Generate<VertexArray>(glGenVertexArrays); }
TextureName MakeTexture() { return Generate<TextureName>(glGenTextures); }
Framebuffer MakeFramebuffer() { return Generate<Framebuffer>(glGenFramebuffers); }
Renderbuffer MakeRenderbuffer() { return Generate<Renderbuffer>(glGenRenderbuffers); }

namespace {

// Returns a raw shader name that the caller must delete; on failure the shader is already deleted
// here.
Result<GLuint> Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so the text is terminated even when the driver reports a log
        // length of 0.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        return Result<GLuint>::Failure(fmt::format("BuildProgram(): shader does not compile: {0}", log.data()));
    }
    return shader;
}

}  // namespace

Result<Program> BuildProgram(const char* vertexSource, const char* fragmentSource) {
    auto vs = Compile(GL_VERTEX_SHADER, vertexSource);
    if (!vs) return Result<Program>::Failure(vs.error());
    auto fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!fs) {
        // The vertex shader has no owning handle, so it must be deleted by hand on this way out.
        glDeleteShader(*vs);
        return Result<Program>::Failure(fs.error());
    }
    // Owned from here on, so the early return after a failed link also deletes the program.
    Program program(glCreateProgram());
    glAttachShader(program.Get(), *vs);
    glAttachShader(program.Get(), *fs);
    glLinkProgram(program.Get());
    // A shader deleted while attached is only marked; OpenGL frees it once the program no longer
    // holds it.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program.Get(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program.Get(), length, nullptr, log.data());
        return Result<Program>::Failure(fmt::format("BuildProgram(): program does not link: {0}", log.data()));
    }
    return program;
}

}  // namespace engine::gl
