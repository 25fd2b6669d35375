/*
 * Opens an OpenGL 3.3 core context that has no window and no surface. Create goes through display,
 * API, config and context in that order and returns a Failure naming the first step that stops it.
 * On success the new context is already current on the calling thread, and the destructor releases
 * it before destroying it.
 */
#include "OffscreenContext.h"

#include <epoxy/egl.h>

#include <fmt/format.h>

namespace engine {

Result<std::unique_ptr<OffscreenContext>> OffscreenContext::Create() {
    using Out = Result<std::unique_ptr<OffscreenContext>>;
    // This entry point belongs to an EGL extension, so it is looked up at run time and may be
    // absent.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return Out::Failure("OffscreenContext::Create(): no eglGetPlatformDisplayEXT");
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        return Out::Failure(fmt::format("OffscreenContext::Create(): no surfaceless EGL display (0x{0:x})",
                                        eglGetError()));
    }
    // eglCreateContext makes a context for whichever API is bound, and EGL starts out bound to
    // OpenGL ES, so this has to come first.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(display);
        return Out::Failure("OffscreenContext::Create(): EGL has no desktop OpenGL");
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &configCount);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    // With no matching config the context is asked for without one. That is workable because it is
    // only ever made current with EGL_NO_SURFACE, so there is no surface format to agree with.
    EGLContext context =
        eglCreateContext(display, configCount > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        // eglGetError reports on the latest EGL call, so the code is saved before eglTerminate
        // replaces it.
        const EGLint error = eglGetError();
        eglTerminate(display);
        return Out::Failure(fmt::format("OffscreenContext::Create(): no OpenGL 3.3 core context (0x{0:x})", error));
    }
    auto out = std::make_unique<OffscreenContext>(Key{});
    out->display = display;
    out->context = context;
    out->MakeCurrent();
    return Out(std::move(out));
}

OffscreenContext::~OffscreenContext() {
    if (!display) return;
    // EGL puts off destroying a context while it is current, so it is let go first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context) eglDestroyContext(display, context);
    // No eglTerminate: the display is shared by every off-screen context in the process, and
    // terminating it would pull the others down with this one.
}

void OffscreenContext::MakeCurrent() { eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context); }

}  // namespace engine
