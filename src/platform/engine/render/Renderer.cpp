/*
 * Draws a world through its cameras with OpenGL, onto the screen, into render textures or into a
 * Picture read back from the GPU. For each camera, Gather collects the visible meshes, lights and
 * batches and hashes them into a signature; Draw then fills the shadow map, clears the target and
 * draws opaque meshes, transparent meshes and batches in that order. Render compares signatures to
 * skip pictures that have not changed. GPU copies of meshes, textures and targets are cached in
 * Impl by source address, and EnsureGl has to succeed before any of them is made.
 */
#include "Renderer.h"

#include <algorithm>
#include <utility>
#include <cstdint>
#include <type_traits>
#include <string>
#include <unordered_map>
#include <vector>

#include "../core/GameObject.h"
#include "../core/World.h"
#include "../log/Log.h"
#include "Camera.h"
#include "GlObjects.h"
#include "Light.h"
#include "MeshRenderer.h"
#include "OffscreenContext.h"
#include "Shaders.h"
#include "WorldDrawable.h"

namespace engine {
namespace {

// Texels along one side of the square map; its storage and the shadow viewport both use it and
// must agree. With a fitted radius of 5 m the map spans 10 m, so a texel covers about 5 mm.
constexpr int ShadowMapSize = 2048;

// Sets a uniform of the program in use, so `program` must already be bound. GL_FALSE hands the
// floats over as stored, and OpenGL reads them column by column.
void SetMatrix(GLuint program, const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.m.data());
}

// FNV-1a over the values that decide a frame's picture.
struct FrameHasher {
    std::uint64_t value = 14695981039346656037ull;
    void AddBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // The xor comes before the multiplication, as the 1a variant requires. The product is
        // meant to overflow: unsigned arithmetic wraps.
        for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    // Hashes the bytes of the object itself, so a type holding pointers to its data, such as a
    // string, is refused: it would hash addresses instead of contents. Values that are equal but
    // stored differently, such as 0 and -0, cost no more than a needless redraw.
    template <class T>
    void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&v, sizeof v);
    }
};

// Decides for mesh renderers and drawables alike: the component is enabled, its object is active
// together with its parents, and the camera's mask includes the object's layer.
bool Visible(const Component& c, const Camera& camera) {
    return c.Enabled() && c.GetGameObject()->ActiveInHierarchy() && camera.cullingMask.Contains(c.GetGameObject()->Layer());
}

/// Binds `framebuffer`, clears it as the camera asks and sets the state opaque meshes are drawn with.
void ClearTarget(const Camera& camera, GLuint framebuffer, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so with writing left off the old depth values would survive
    // the clear.
    glDepthMask(GL_TRUE);
    // Any other clear flag keeps both colour and depth, so the camera draws on top of what the
    // target already holds.
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Less-or-equal lets a surface at exactly the same depth as an earlier one draw over it. With
    // culling off, triangles show from both sides and their winding does not matter.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

}  // namespace

// Holds the GL objects, the caches and the state kept from frame to frame. GL names belong to one
// context, so whatever uses them needs that context to be current.
struct Renderer::Impl {
    // Vertex and index data of one Mesh on the GPU. The weak pointer neither keeps the mesh alive
    // nor mistakes a new mesh at a reused address for the old one.
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        gl::VertexArray vao;
        gl::Buffer vertices;
        gl::Buffer indices;
        GLsizei count = 0;
    };
    // The uploaded picture of one Texture; `version` is the Version() it was uploaded at, so a
    // differing number calls for a new upload.
    struct GpuTexture {
        std::weak_ptr<const Texture> source;
        gl::TextureName name;
        std::uint64_t version = 0;
    };
    // Framebuffer with colour and depth storage for one RenderTexture, rebuilt when the size
    // differs.
    struct GpuTarget {
        std::weak_ptr<const RenderTexture> source;
        gl::Framebuffer framebuffer;
        gl::TextureName color;
        gl::Renderbuffer depth;
        int width = 0;
        int height = 0;
        // Until this is set the signature means nothing and ReadPixels refuses the target.
        bool drawn = false;
        std::uint64_t signature = 0;  ///< of the frame last drawn into it
    };

    // The owned context is declared first so it is destroyed last, after every GL object.
    std::unique_ptr<OffscreenContext> ownedContext;
    // Points either at the caller's context, which is not owned here, or at ownedContext.
    GraphicsContext* context = nullptr;
    bool screen = false;
    bool glReady = false;
    // A failed start is remembered, so that later calls give up at once instead of trying again
    // and logging the same error each frame.
    bool glFailed = false;

    gl::Program lit;
    gl::Program depth;
    gl::Program stream;
    gl::VertexArray streamVao;
    gl::Buffer streamBuffer;
    gl::TextureName white;
    gl::TextureName shadowMap;
    gl::Framebuffer shadowFramebuffer;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::unordered_map<const RenderTexture*, GpuTarget> targets;
    // Kept between calls to Capture so that pictures of the same size reuse one target. Holding it
    // also stops Purge from dropping that target.
    std::shared_ptr<RenderTexture> captureTexture;
    /// The picture on screen, so that a frame that would draw it again is skipped.
    std::uint64_t screenSignature = 0;
    // Tells a first frame from one whose signature happens to equal the initial 0.
    bool screenDrawn = false;

    std::shared_ptr<const Font> font;
    std::unique_ptr<GlyphAtlas> atlas;
    FrameStats stats;

    // The body of a destructor runs before the members are destroyed, so the context is current by
    // the time the GL objects are released.
    ~Impl() {
        if (glReady && context) context->MakeCurrent();
    }

    bool EnsureGl();
    /// False (and a logged error) when a shader does not build.
    bool BuildPrograms();
    /// The vertex buffer that batches of text and sprites are streamed through.
    void MakeStreamBuffer();
    /// The texture of meshes without one.
    void MakeWhiteTexture();
    void MakeShadowMap();
    void Purge();
    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    GLuint TextureFor(const std::shared_ptr<const Texture>& texture);
    GpuTarget* TargetFor(const std::shared_ptr<RenderTexture>& texture);
    /// What one camera would draw this frame, gathered before any GL call.
    struct CameraFrame {
        Camera* camera = nullptr;
        int width = 0;
        int height = 0;
        std::vector<MeshRenderer*> renderers;
        const Light* light = nullptr;
        std::vector<const Light*> pointLights;
        DrawList list;
        /// Equal for two frames that would draw the same picture.
        std::uint64_t signature = 0;
    };
    CameraFrame Gather(World& world, Camera& camera, int width, int height, const Color& ambient, GlyphAtlas& glyphs);
    /// Equal for two frames that would draw the same picture.
    static std::uint64_t SignatureOf(const CameraFrame& frame, const Color& ambient);
    void Draw(CameraFrame& frame, GLuint framebuffer, const Color& ambient);
    /// The lit program's per-mesh uniforms.
    struct MeshUniforms {
        // OpenGL silently ignores a uniform set at location -1, so a name the shader does not have
        // does no harm.
        GLint model = -1;
        GLint normal = -1;
        GLint color = -1;
        GLint emission = -1;
        GLint lit = -1;
        GLint shadowed = -1;
        GLint edge = -1;
    };
    /// Binds the lit program with this frame's camera, lights and shadow map.
    MeshUniforms UseLitProgram(const CameraFrame& frame, const Matrix4x4& viewProjection,
                               const Matrix4x4& lightViewProjection, float shadowBias, const Color& ambient);
    /// Opaque meshes in order, then transparent ones from far to near.
    void DrawMeshes(const CameraFrame& frame, const MeshUniforms& uniforms, bool shadowed);
    void DrawMesh(const MeshRenderer& renderer, const MeshUniforms& uniforms, bool shadowed);
    // Gathers and draws without comparing signatures, for callers that want a picture now.
    void RenderCamera(World& world, Camera& camera, GLuint framebuffer, int width, int height,
                      const Color& ambient, GlyphAtlas& glyphs) {
        CameraFrame frame = Gather(world, camera, width, height, ambient, glyphs);
        Draw(frame, framebuffer, ambient);
    }
    /// Fills the shadow map; gives the light's view-projection and the depth bias (0..1 units).
    bool ShadowPass(const std::vector<MeshRenderer*>& renderers, const Light& light, Matrix4x4& lightViewProjection,
                    float& depthBias);
    void DrawBatches(const DrawList& list, const Matrix4x4& viewProjection);
};

// Makes the context current and, on the first call, creates the GL objects shared by all frames.
// Later calls return early, with success or with the remembered failure.
bool Renderer::Impl::EnsureGl() {
    if (glReady) {
        context->MakeCurrent();
        return true;
    }
    if (glFailed) return false;
    // An off-screen context is created only when the caller gave none, and not before something
    // has to be drawn.
    if (!context) {
        auto created = OffscreenContext::Create();
        if (!created) {
            LogError("Renderer: no off-screen OpenGL: {0}", created.error());
            glFailed = true;
            return false;
        }
        ownedContext = std::move(created).value();
        context = ownedContext.get();
    }
    context->MakeCurrent();
    if (!BuildPrograms()) {
        glFailed = true;
        return false;
    }
    MakeStreamBuffer();
    MakeWhiteTexture();
    MakeShadowMap();
    // Set last, once everything the drawing code relies on exists; the destructor and ReadPixels
    // test it too.
    glReady = true;
    return true;
}

bool Renderer::Impl::BuildPrograms() {
    auto litProgram = gl::BuildProgram(shaders::LitVertex, shaders::LitFragment().c_str());
    auto depthProgram = gl::BuildProgram(shaders::DepthVertex, shaders::DepthFragment);
    auto streamProgram = gl::BuildProgram(shaders::StreamVertex, shaders::StreamFragment);
    // The three results are checked before any is moved into its member, so a failure leaves no
    // half-filled set. The loop goes over pointers because an initializer list would copy the
    // results.
    for (const auto* p : {&litProgram, &depthProgram, &streamProgram}) {
        if (!*p) {
            LogError("Renderer: {0}", p->error());
            return false;
        }
    }
    lit = std::move(litProgram).value();
    depth = std::move(depthProgram).value();
    stream = std::move(streamProgram).value();
    return true;
}

// The vertex array remembers the layout and the buffer it reads from. DrawBatches can therefore
// refill the buffer for each batch without describing the attributes again.
void Renderer::Impl::MakeStreamBuffer() {
    streamVao = gl::MakeVertexArray();
    streamBuffer = gl::MakeBuffer();
    glBindVertexArray(streamVao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer.Get());
    constexpr GLsizei stride = sizeof(DrawVertex);
    glEnableVertexAttribArray(0);
    // Locations 0, 1 and 2 take position, uv and colour as 3, 2 and 4 floats; these counts have to
    // follow the members of DrawVertex, while offsetof follows their places by itself.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
    glBindVertexArray(0);
}

// One opaque white pixel, so that sampling gives 1 in every channel wherever it is read. Materials
// and batches without a texture can then use the same shaders as the others.
void Renderer::Impl::MakeWhiteTexture() {
    white = gl::MakeTexture();
    glBindTexture(GL_TEXTURE_2D, white.Get());
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void Renderer::Impl::MakeShadowMap() {
    shadowMap = gl::MakeTexture();
    glBindTexture(GL_TEXTURE_2D, shadowMap.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    // The default minifying filter expects mipmaps; with just this one level the texture would be
    // incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns the result of a depth comparison instead of the depth: 1 where the
    // reference is no farther than the stored value. With linear filtering, neighbouring results
    // may be blended, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    shadowFramebuffer = gl::MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.Get(), 0);
    // This framebuffer has no colour attachment, so colour drawing and reading are switched off;
    // otherwise it would count as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Drops the cache entries whose source object is gone. Its callers run it after EnsureGl, when the
// context is current and GL names can be released.
void Renderer::Impl::Purge() {
    std::erase_if(meshes, [](const auto& kv) { return kv.second.source.expired(); });
    std::erase_if(textures, [](const auto& kv) { return kv.second.source.expired(); });
    std::erase_if(targets, [](const auto& kv) { return kv.second.source.expired(); });
}

// Returns the GPU copy of `mesh`, uploading it on first use. A copy is reused for as long as the
// mesh lives, so changes to its arrays after that are not picked up. The pointer stays valid until
// the entry is erased, since an unordered_map does not move its elements when it grows.
Renderer::Impl::GpuMesh* Renderer::Impl::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes.find(mesh.get());
    // A matching address is not enough: a new mesh may sit where a dead one was. The lock then
    // yields null, and the stale entry is replaced below.
    if (it != meshes.end() && it->second.source.lock() == mesh) return &it->second;
    GpuMesh gpu;
    gpu.source = mesh;
    gpu.vao = gl::MakeVertexArray();
    gpu.vertices = gl::MakeBuffer();
    gpu.indices = gl::MakeBuffer();
    std::vector<float> data;
    data.reserve(mesh->positions.size() * 8);
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const Vector3 p = mesh->positions[i];
        // Missing normals become straight up and missing uvs zero, so the arrays may be shorter
        // than positions without shifting the layout of the vertices.
        const Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3::up();
        const Vector2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vector2::zero();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(gpu.vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so the array has to be bound first.
    // It is unbound at the end so that later index buffer bindings do not change it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes a vertex: position at byte 0, normal at 12, uv at 24.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    gpu.count = static_cast<GLsizei>(mesh->indices.size());
    auto& slot = meshes[mesh.get()];
    slot = std::move(gpu);
    return &slot;
}

// Returns the GL name for `texture`, uploading when it is new or its version changed. An upload
// leaves the texture bound on the active unit, so callers keep unit 0 active; unit 1 holds the
// shadow map.
GLuint Renderer::Impl::TextureFor(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return white.Get();
    auto it = textures.find(texture.get());
    if (it != textures.end() && it->second.source.lock() == texture && it->second.version == texture->Version()) {
        return it->second.name.Get();
    }
    GpuTexture& gpu = textures[texture.get()];
    // For a mere change of version the GL name is kept and its image replaced; a new name is made
    // for a new source.
    if (gpu.source.lock() != texture || !gpu.name) {
        gpu.source = texture;
        gpu.name = gl::MakeTexture();
    }
    gpu.version = texture->Version();
    // OpenGL takes the first row as the bottom one, while a Picture starts at the top. The flip
    // works on a copy, so the source picture stays as it is.
    Picture flipped = texture->GetPicture();
    flipped.FlipVertically();
    glBindTexture(GL_TEXTURE_2D, gpu.name.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, flipped.width, flipped.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.pixels.data());
    // Filter and wrap modes are read here, during the upload, so a change to them takes effect
    // with the next one.
    const bool point = texture->filterMode == FilterMode::Point;
    const GLint wrap = texture->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    if (!point) glGenerateMipmap(GL_TEXTURE_2D);  // small text and far pictures stay smooth
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gpu.name.Get();
}

Renderer::Impl::GpuTarget* Renderer::Impl::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
    // A new entry starts with an expired source and size 0, which fails the test below and gets
    // built like one of the wrong size.
    GpuTarget& gpu = targets[texture.get()];
    if (gpu.source.lock() == texture && gpu.width == texture->Width() && gpu.height == texture->Height()) return &gpu;
    // Starting from an empty target also resets `drawn`, so the fresh storage is neither read back
    // nor taken for an unchanged picture.
    gpu = GpuTarget{};
    gpu.source = texture;
    gpu.width = texture->Width();
    gpu.height = texture->Height();
    gpu.color = gl::MakeTexture();
    glBindTexture(GL_TEXTURE_2D, gpu.color.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gpu.depth = gl::MakeRenderbuffer();
    // Depth is needed for testing but not sampled later, so a renderbuffer does instead of a
    // texture.
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, gpu.width, gpu.height);
    gpu.framebuffer = gl::MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color.Get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth.Get());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        LogError("Renderer: render texture {0}x{1} is incomplete", gpu.width, gpu.height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return &gpu;
}

// Fits an orthographic view along the light round all casters and draws their depth. Returns false
// with both outputs untouched when nothing casts, and the frame is then drawn unshadowed.
bool Renderer::Impl::ShadowPass(const std::vector<MeshRenderer*>& renderers, const Light& light,
                                Matrix4x4& lightViewProjection, float& depthBias) {
    bool any = false;
    Bounds bounds;
    for (const MeshRenderer* r : renderers) {
        // Renderer and material must both allow casting, and transparent surfaces cast nothing.
        // The drawing loop below repeats this test; the two have to stay alike, or meshes would be
        // drawn that the fit did not count.
        if (!r->castShadows || !r->SharedMaterial()->castShadows || r->SharedMaterial()->blendMode != BlendMode::Opaque)
            continue;
        const Bounds b = r->WorldBounds();
        // The first box is taken as it is, since growing a default Bounds would pull that default
        // into the fit.
        if (!any) {
            bounds = b;
            any = true;
        } else {
            bounds.Encapsulate(b);
        }
    }
    if (!any) return false;
    // The length of the extents is the radius of a sphere round the box, so the fit holds
    // whichever way the light is turned. Extents of 3, 4 and 12 give 13.
    float radius = bounds.extents.magnitude();
    if (light.shadowDistance > 0.0f) radius = std::min(radius, light.shadowDistance);
    // Keeps the projection from collapsing when the casters have no size.
    radius = std::max(radius, 0.01f);
    const Quaternion rotation = light.GetTransform()->Rotation();
    const Vector3 direction = rotation * Vector3::forward();
    // The eye sits two radii before the centre, so the sphere lies between one and three radii
    // away. With radius 5 the casters are 5 to 15 m from it, between a near plane at 2.5 and a far
    // plane at 35.
    const Vector3 eye = bounds.center - direction * (radius * 2.0f);
    // Depth reaches well past the casters: the ground their shadows fall on lies beyond them.
    const float nearPlane = radius * 0.5f, farPlane = radius * 3.0f + 20.0f;
    lightViewProjection = Matrix4x4::Orthographic(-radius, radius, -radius, radius, nearPlane, farPlane) *
                          Camera::ViewMatrixOf(eye, rotation);
    // Orthographic depth runs evenly from near to far, so dividing by their distance turns metres
    // into depth units: 0.001 / 32.5 is about 0.00003.
    depthBias = 0.001f / (farPlane - nearPlane);  // a millimetre

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer.Get());
    glViewport(0, 0, ShadowMapSize, ShadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Pushes the stored depth slightly away from the light, so that lit surfaces do not shade
    // themselves through rounding. It is switched off after the loop, as it would shift the
    // visible meshes too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth.Get());
    SetMatrix(depth.Get(), "uLightViewProjection", lightViewProjection);
    const GLint modelLocation = glGetUniformLocation(depth.Get(), "uModel");
    for (const MeshRenderer* r : renderers) {
        if (!r->castShadows || !r->SharedMaterial()->castShadows || r->SharedMaterial()->blendMode != BlendMode::Opaque)
            continue;
        // MeshFor may upload and then leaves no vertex array bound, so the bind has to come after
        // it.
        GpuMesh* mesh = MeshFor(r->GetMesh());
        glUniformMatrix4fv(modelLocation, 1, GL_FALSE, r->GetTransform()->LocalToWorldMatrix().m.data());
        glBindVertexArray(mesh->vao.Get());
        glDrawElements(GL_TRIANGLES, mesh->count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

// Draws the batches in list order. It relies on DrawMeshes having left blending on and depth
// writing off: batches are hidden by nearer opaque meshes but do not hide one another.
void Renderer::Impl::DrawBatches(const DrawList& list, const Matrix4x4& viewProjection) {
    if (list.Batches().empty()) return;
    glUseProgram(stream.Get());
    SetMatrix(stream.Get(), "uViewProjection", viewProjection);
    glUniform1i(glGetUniformLocation(stream.Get(), "uMainTexture"), 0);
    glBindVertexArray(streamVao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer.Get());
    for (const DrawBatch& batch : list.Batches()) {
        if (batch.vertices.empty()) continue;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        glBindBuffer(GL_ARRAY_BUFFER, streamBuffer.Get());
        // Giving the buffer new data for each batch lets the driver hand out fresh storage while
        // earlier draws may still be reading the old.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(DrawVertex)),
                     batch.vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.vertices.size()));
        ++stats.batchDraws;
    }
    glBindVertexArray(0);
}

// Whatever can change the picture has to be added here, or Render will take a changed frame for
// the old one and skip it.
std::uint64_t Renderer::Impl::SignatureOf(const CameraFrame& frame, const Color& ambient) {
    FrameHasher hash;
    hash.Add(frame.width);
    hash.Add(frame.height);
    hash.Add(frame.camera->ProjectionMatrix() * frame.camera->ViewMatrix());
    hash.Add(frame.camera->clearFlags);
    hash.Add(frame.camera->backgroundColor);
    hash.Add(ambient);
    if (frame.light) {
        hash.Add(frame.light->GetTransform()->Forward());
        // The product is what reaches the shader, so twice the colour at half the intensity counts
        // as the same picture.
        hash.Add(frame.light->color * frame.light->intensity);
        hash.Add(frame.light->shadows);
        hash.Add(frame.light->shadowDistance);
        hash.Add(frame.light->GetTransform()->Rotation());
    }
    for (const Light* l : frame.pointLights) {
        hash.Add(l->GetTransform()->Position());
        hash.Add(l->color * l->intensity);
        hash.Add(l->range);
    }
    for (const MeshRenderer* r : frame.renderers) {
        const Material& m = *r->SharedMaterial();
        // Meshes and textures enter by address. For textures the version is added as well, so a
        // new picture in the same texture is noticed.
        hash.Add(r->GetMesh().get());
        hash.Add(r->GetTransform()->LocalToWorldMatrix());
        hash.Add(r->castShadows);
        hash.Add(r->receiveShadows);
        hash.Add(m.GetMainColor());
        hash.Add(m.EffectiveEmission());
        hash.Add(m.GetFloat("_EdgeDarkening"));
        hash.Add(m.blendMode);
        hash.Add(m.lit);
        hash.Add(m.castShadows);
        hash.Add(m.mainTexture.get());
        hash.Add(m.mainTexture ? m.mainTexture->Version() : 0);
    }
    for (const DrawBatch& batch : frame.list.Batches()) {
        hash.Add(batch.texture.get());
        hash.Add(batch.texture ? batch.texture->Version() : 0);
        // Text, sprites, lines and particles have already become vertices, so hashing these bytes
        // covers them without knowing the kinds of drawable.
        hash.AddBytes(batch.vertices.data(), batch.vertices.size() * sizeof(DrawVertex));
    }
    return hash.value;
}

// Collects one camera's frame in the order the drawing needs. The result holds plain pointers into
// the world, so it must be used before those objects can go away.
Renderer::Impl::CameraFrame Renderer::Impl::Gather(World& world, Camera& camera, int width, int height,
                                                   const Color& ambient, GlyphAtlas& glyphs) {
    CameraFrame frame{&camera, width, height, {}, nullptr, {}, DrawList(&glyphs), 0};
    // Set before the drawables and the signature use the camera, so that they work with the size
    // of this target.
    camera.SetPixelSize(width, height);
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        // Later steps dereference mesh and material without testing them; this is the check they
        // rely on.
        if (Visible(*r, camera) && r->GetMesh() && r->SharedMaterial()) frame.renderers.push_back(r);
    }
    for (const Light* l : world.FindObjectsOfType<Light>()) {
        if (!l->Enabled()) continue;
        // The first enabled directional light found is used and further ones are ignored, as are
        // point lights beyond MaxPointLights.
        if (l->type == LightType::Directional && !frame.light) frame.light = l;
        if (l->type == LightType::Point && frame.pointLights.size() < shaders::MaxPointLights) {
            frame.pointLights.push_back(l);
        }
    }
    const Vector3 eye = camera.GetTransform()->Position();
    // Each drawable's distance is found once: a canvas finds the middle of what it draws.
    std::vector<std::pair<WorldDrawable*, float>> drawables;
    for (WorldDrawable* d : world.FindObjectsOfType<WorldDrawable>()) {
        if (Visible(*d, camera)) drawables.emplace_back(d, Vector3::Distance(d->SortPosition(), eye));
    }
    // Lower sortingOrder is drawn first, and within one order the farthest, so nearer drawables
    // blend over it. Orders 0, 0 and 1 at 2, 5 and 9 m are drawn as 5, 2, 9. The stable sort keeps
    // equal ones from swapping places between frames, which would flicker and change the
    // signature.
    std::stable_sort(drawables.begin(), drawables.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second > b.second;
    });
    for (const auto& [d, distance] : drawables) d->Draw(frame.list, camera);

    // Taken last, since it covers the vertices that the drawables have just added.
    frame.signature = SignatureOf(frame, ambient);
    return frame;
}

void Renderer::Impl::Draw(CameraFrame& frame, GLuint framebuffer, const Color& ambient) {
    ++stats.cameras;
    Matrix4x4 lightViewProjection;
    float shadowBias = 0.0f;
    // The shadow pass binds its own framebuffer and viewport, so it has to finish before
    // ClearTarget sets up the real ones. Without a light, shadows or casters, `shadowed` is false
    // and the map is not used.
    const bool shadowed = frame.light && frame.light->shadows != LightShadows::None &&
                          ShadowPass(frame.renderers, *frame.light, lightViewProjection, shadowBias);
    ClearTarget(*frame.camera, framebuffer, frame.width, frame.height);
    const Matrix4x4 viewProjection = frame.camera->ProjectionMatrix() * frame.camera->ViewMatrix();
    const MeshUniforms uniforms = UseLitProgram(frame, viewProjection, lightViewProjection, shadowBias, ambient);
    DrawMeshes(frame, uniforms, shadowed);
    // Batches come last, over the finished meshes, and use the blending state that DrawMeshes
    // leaves behind.
    DrawBatches(frame.list, viewProjection);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Sets what is the same for all meshes of a camera and looks up the per-mesh locations once, so
// DrawMesh needs no lookup by name.
Renderer::Impl::MeshUniforms Renderer::Impl::UseLitProgram(const CameraFrame& frame, const Matrix4x4& viewProjection,
                                                           const Matrix4x4& lightViewProjection, float shadowBias,
                                                           const Color& ambient) {
    const GLuint program = lit.Get();
    glUseProgram(program);
    SetMatrix(program, "uViewProjection", viewProjection);
    SetMatrix(program, "uLightViewProjection", lightViewProjection);
    glUniform1i(glGetUniformLocation(program, "uMainTexture"), 0);
    glUniform1i(glGetUniformLocation(program, "uShadowMap"), 1);
    glUniform1f(glGetUniformLocation(program, "uShadowBias"), shadowBias);
    // The views a player looks at are dithered; pictures a camera takes into its own texture
    // (the levels' photos) stay exact.
    glUniform1i(glGetUniformLocation(program, "uDither"), frame.camera->targetTexture ? 0 : 1);
    // Unit 0 is made active again after the shadow map is bound, because DrawMesh binds its
    // texture on the active unit and would otherwise replace the map.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap.Get());
    glActiveTexture(GL_TEXTURE0);
    const Light* light = frame.light;
    // Without a directional light the shader still gets a proper direction, paired with black.
    const Vector3 lightDirection = light ? light->GetTransform()->Forward() : Vector3::down();
    const Color lightColor = light ? light->color * light->intensity : Color::black();
    glUniform3f(glGetUniformLocation(program, "uLightDirection"), lightDirection.x, lightDirection.y, lightDirection.z);
    glUniform3f(glGetUniformLocation(program, "uLightColor"), lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(glGetUniformLocation(program, "uAmbient"), ambient.r, ambient.g, ambient.b);
    const std::vector<const Light*>& pointLights = frame.pointLights;
    glUniform1i(glGetUniformLocation(program, "uPointCount"), static_cast<GLint>(pointLights.size()));
    for (size_t i = 0; i < pointLights.size(); ++i) {
        // Elements of a uniform array are looked up one by one, under names such as
        // "uPointRange[0]".
        const std::string index = "[" + std::to_string(i) + "]";
        const Vector3 p = pointLights[i]->GetTransform()->Position();
        const Color pc = pointLights[i]->color * pointLights[i]->intensity;
        glUniform3f(glGetUniformLocation(program, ("uPointPosition" + index).c_str()), p.x, p.y, p.z);
        glUniform3f(glGetUniformLocation(program, ("uPointColor" + index).c_str()), pc.r, pc.g, pc.b);
        // The lower limit keeps a range of zero or less from reaching the shader.
        glUniform1f(glGetUniformLocation(program, ("uPointRange" + index).c_str()), std::max(pointLights[i]->range, 0.001f));
    }
    MeshUniforms uniforms;
    uniforms.model = glGetUniformLocation(program, "uModel");
    uniforms.normal = glGetUniformLocation(program, "uNormalMatrix");
    uniforms.color = glGetUniformLocation(program, "uColor");
    uniforms.emission = glGetUniformLocation(program, "uEmission");
    uniforms.lit = glGetUniformLocation(program, "uLit");
    uniforms.shadowed = glGetUniformLocation(program, "uShadowed");
    uniforms.edge = glGetUniformLocation(program, "uEdgeDarkening");
    return uniforms;
}

void Renderer::Impl::DrawMeshes(const CameraFrame& frame, const MeshUniforms& uniforms, bool shadowed) {
    const Vector3 eye = frame.camera->GetTransform()->Position();
    std::vector<const MeshRenderer*> transparent;
    for (const MeshRenderer* r : frame.renderers) {
        if (r->SharedMaterial()->blendMode == BlendMode::Transparent) {
            transparent.push_back(r);
        } else {
            DrawMesh(*r, uniforms, shadowed);
        }
    }
    // Set even when nothing is transparent, because DrawBatches depends on it. Depth is still
    // tested but no longer written, so a transparent surface does not cut out what is drawn after
    // it.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up properly in the target: 0.5 over 0.5
    // gives 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Sorts by the distance of whole objects, measured to their positions; triangles within one
    // mesh keep their index order.
    std::sort(transparent.begin(), transparent.end(), [&](const MeshRenderer* a, const MeshRenderer* b) {
        return Vector3::Distance(a->GetTransform()->Position(), eye) > Vector3::Distance(b->GetTransform()->Position(), eye);
    });
    for (const MeshRenderer* r : transparent) DrawMesh(*r, uniforms, shadowed);
}

void Renderer::Impl::DrawMesh(const MeshRenderer& renderer, const MeshUniforms& uniforms, bool shadowed) {
    const Material& m = *renderer.SharedMaterial();
    const Matrix4x4 model = renderer.GetTransform()->LocalToWorldMatrix();
    glUniformMatrix4fv(uniforms.model, 1, GL_FALSE, model.m.data());
    // The inverse transpose keeps normals at right angles to stretched surfaces: with a scale of 2
    // along x, their x part is halved, not doubled.
    glUniformMatrix4fv(uniforms.normal, 1, GL_FALSE, model.inverse().transpose().m.data());
    const Color c = m.GetMainColor();
    const Color e = m.EffectiveEmission();
    glUniform4f(uniforms.color, c.r, c.g, c.b, c.a);
    glUniform3f(uniforms.emission, e.r, e.g, e.b);
    glUniform1i(uniforms.lit, m.lit ? 1 : 0);
    glUniform1f(uniforms.edge, Mathf::Clamp01(m.GetFloat("_EdgeDarkening")));
    // A mesh is shaded by the map when this frame has one and the renderer accepts shadows.
    glUniform1i(uniforms.shadowed, shadowed && renderer.receiveShadows ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(m.mainTexture));
    GpuMesh* mesh = MeshFor(renderer.GetMesh());
    glBindVertexArray(mesh->vao.Get());
    glDrawElements(GL_TRIANGLES, mesh->count, GL_UNSIGNED_INT, nullptr);
    ++stats.meshDraws;
}

// Without a given context Render does nothing, while RenderToTexture and Capture create an
// off-screen one when first called.
Renderer::Renderer() : impl(std::make_unique<Impl>()) {}

// Keeps the address of `screen`, which must outlive this renderer: the destructor still makes it
// current.
Renderer::Renderer(GraphicsContext& screen) : impl(std::make_unique<Impl>()) {
    impl->context = &screen;
    impl->screen = screen.HasScreen();
}

// Defined here because destroying the unique_ptr needs the complete Impl.
Renderer::~Renderer() = default;

bool Renderer::HasScreen() const { return impl->screen; }

// The font and its atlas are made on first use, so a caller that sets a font beforehand avoids
// loading the default one.
GlyphAtlas& Renderer::Glyphs() {
    if (!impl->atlas) {
        if (!impl->font) impl->font = Font::LoadDefault();
        impl->atlas = std::make_unique<GlyphAtlas>(impl->font);
    }
    return *impl->atlas;
}

// Dropping the atlas makes the next Glyphs() build one for the new font, so references from
// earlier calls must not be kept. A null font brings back the default.
void Renderer::SetFont(std::shared_ptr<const Font> font) {
    impl->font = std::move(font);
    impl->atlas.reset();
}

Renderer::FrameStats Renderer::LastFrame() const { return impl->stats; }

// Updates the cameras with a target texture first, one by one, then treats all screen cameras as a
// single picture that is either redrawn whole or left alone.
void Renderer::Render(World& world) {
    if (!impl->screen) return;
    if (!impl->EnsureGl()) return;
    impl->stats = {};
    impl->Purge();
    std::vector<Camera*> cameras;
    for (Camera* c : world.FindObjectsOfType<Camera>()) {
        if (c->Enabled()) cameras.push_back(c);
    }
    // Lower depth is drawn first, so higher cameras end up on top; equal ones keep the order in
    // which they were found.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras) {
        if (!c->targetTexture) continue;
        Impl::GpuTarget* target = impl->TargetFor(c->targetTexture);
        Impl::CameraFrame frame = impl->Gather(world, *c, target->width, target->height, ambientLight, Glyphs());
        // An unchanged target keeps its picture; gathering is still needed to find that out.
        if (target->drawn && target->signature == frame.signature) continue;
        impl->Draw(frame, target->framebuffer.Get(), ambientLight);
        target->drawn = true;
        target->signature = frame.signature;
    }
    int width = 0, height = 0;
    impl->context->FramebufferSize(width, height);
    // A window without area has nothing to show, but the render textures above are already up to
    // date.
    if (width <= 0 || height <= 0) return;
    std::vector<Impl::CameraFrame> frames;
    FrameHasher screen;
    for (Camera* c : cameras) {
        if (c->targetTexture) continue;
        frames.push_back(impl->Gather(world, *c, width, height, ambientLight, Glyphs()));
        // Signatures are combined in drawing order, so adding, removing or reordering cameras also
        // counts as a change.
        screen.Add(frames.back().signature);
    }
    // A picture the same as the one on screen is not drawn again: an idle menu costs no drawing.
    const bool exposed = impl->context->TakeExposed();
    // An exposed window is redrawn even when the signature matches, because its contents may be
    // lost.
    if (impl->screenDrawn && screen.value == impl->screenSignature && !exposed) {
        ++impl->stats.skippedFrames;
        return;
    }
    // Framebuffer 0 is the window itself. The cameras share it, so each one's clear flags decide
    // what remains of those before it.
    for (Impl::CameraFrame& frame : frames) impl->Draw(frame, 0, ambientLight);
    impl->screenSignature = screen.value;
    impl->screenDrawn = true;
    impl->context->Present();
}

// Draws the camera into its own target texture at once and returns the pixels. This works without
// a screen; a missing texture or context is reported as a failure.
Result<Picture> Renderer::RenderToTexture(World& world, Camera& camera) {
    if (!camera.targetTexture) return Result<Picture>::Failure("Renderer::RenderToTexture(): camera has no target texture");
    if (!impl->EnsureGl()) return Result<Picture>::Failure("Renderer::RenderToTexture(): no OpenGL context");
    impl->stats = {};
    impl->Purge();
    Impl::GpuTarget* target = impl->TargetFor(camera.targetTexture);
    impl->RenderCamera(world, camera, target->framebuffer.Get(), target->width, target->height, ambientLight, Glyphs());
    target->drawn = true;
    return ReadPixels(*camera.targetTexture);
}

Result<Picture> Renderer::Capture(World& world, Camera& camera, int width, int height) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        return Result<Picture>::Failure(fmt::format("Renderer::Capture(): bad size {0}x{1}", width, height));
    }
    if (!impl->EnsureGl()) return Result<Picture>::Failure("Renderer::Capture(): no OpenGL context");
    impl->stats = {};
    impl->Purge();
    // When the size changes, the old texture is released here, and its target is dropped by the
    // next Purge.
    if (!impl->captureTexture || impl->captureTexture->Width() != width || impl->captureTexture->Height() != height) {
        impl->captureTexture = RenderTexture::Create(width, height);
    }
    // Gathering sets the camera's pixel size to that of the picture, so the previous size is put
    // back afterwards. The camera's own target texture is not touched.
    const int oldWidth = camera.PixelWidth(), oldHeight = camera.PixelHeight();
    Impl::GpuTarget* target = impl->TargetFor(impl->captureTexture);
    impl->RenderCamera(world, camera, target->framebuffer.Get(), width, height, ambientLight, Glyphs());
    target->drawn = true;
    camera.SetPixelSize(oldWidth, oldHeight);
    return ReadPixels(*impl->captureTexture);
}

// Copies a target's pixels back from the GPU. It fails for a texture this renderer has not drawn
// into, or whose target was rebuilt and not drawn since.
Result<Picture> Renderer::ReadPixels(const RenderTexture& texture) {
    const auto it = impl->targets.find(&texture);
    if (it == impl->targets.end() || !it->second.drawn || !impl->glReady) {
        return Result<Picture>::Failure("Renderer::ReadPixels(): nothing has been drawn into this render texture");
    }
    // Callers may come here directly, without passing through EnsureGl.
    impl->context->MakeCurrent();
    Picture picture(it->second.width, it->second.height);
    glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer.Get());
    // Rows are written without padding, matching the tightly packed pixels of a Picture.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // OpenGL returns the bottom row first, so the rows are turned over to begin at the top.
    picture.FlipVertically();
    return picture;
}

}  // namespace engine
